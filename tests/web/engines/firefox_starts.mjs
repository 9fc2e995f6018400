// Run by hand: starts the page in Firefox again and again, as the Firefox
// suite does (private Xvfb and sound server, panel running), clicks the
// start overlay away (the music starts), then asks the page something
// every half second for a few seconds; a tab that does not answer within
// 10 s counts as frozen. On a freeze, the threads of Firefox's content
// processes are written out with gdb (if there), to see where they wait.
//
//   DENTOPLEX_ROOT=/work/dev node tests/web/engines/firefox_starts.mjs [starts] [folder for backtraces]
//
// Prints one line a start and the count at the end; exits 1 if any froze.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { openFirefoxPage } from './firefox.mjs';

const starts = Number(process.argv[2] || 15);
const traces = process.argv[3] || null;
const ANSWER_MS = 10_000;
const WATCH_MS = 6_000;

const later = (ms, value) => new Promise((resolve) => setTimeout(resolve, ms, value));

// Firefox's processes under the browser's (content processes hang under
// its fork server), by their names: 'Web Content', 'Utility Process'...
function childProcesses(browserPid) {
  const rows = execFileSync('ps', ['-eo', 'pid=,ppid=,comm='], { encoding: 'utf8' }).trim().split('\n')
    .map((line) => line.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean)
    .map(([, pid, ppid, name]) => ({ pid, ppid, name }));
  const found = [];
  const walk = (pid) => {
    for (const row of rows.filter((r) => r.ppid === String(pid))) {
      found.push(row);
      walk(row.pid);
    }
  };
  walk(browserPid);
  return found.filter((row) => /Web Content|Isolated|Utility|RDD/.test(row.name));
}

function backtraces(browserPid, folder, start) {
  mkdirSync(folder, { recursive: true });
  for (const { pid, name } of childProcesses(browserPid)) {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8').split(' ');
    let text = `${name} ${pid}, utime ${stat[13]} stime ${stat[14]}\n`;
    try {
      text += execFileSync('gdb', ['-p', pid, '-batch', '-ex', 'thread apply all bt 30'],
        { encoding: 'utf8', timeout: 120_000, maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
      text += `gdb: ${error.message}\n${error.stdout || ''}`;
    }
    writeFileSync(join(folder, `start-${start}-${pid}-${name.replace(/\W+/g, '-')}.txt`), text);
  }
}

let frozen = 0;
for (let start = 1; start <= starts; start++) {
  const page = await openFirefoxPage();
  let verdict = 'answered';
  try {
    await page.evaluate(() => dentoplex.panel.running).then((running) => {
      if (!running) throw new Error('the panel did not start');
    });
    await page.click('#start-overlay');
    const until = Date.now() + WATCH_MS;
    while (Date.now() < until) {
      const answer = await Promise.race([
        page.evaluate(() => [dentoplex.panel.frames, dentoplex.music.context && dentoplex.music.context.state,
          dentoplex.cores.beatsHeard()]),
        later(ANSWER_MS, null),
      ]);
      if (!answer) {
        verdict = 'FROZEN';
        break;
      }
      verdict = `answered: ${answer[0]} frames, music ${answer[1]}, ${answer[2]} beats heard`;
      await later(500);
    }
    if (verdict === 'FROZEN') {
      frozen++;
      if (traces) backtraces(page.processes.browser, traces, start);
    }
  } catch (error) {
    verdict = `failed: ${error.message.split('\n')[0]}`;
  } finally {
    await Promise.race([page.close(), later(60_000)]).catch(() => {});
  }
  console.log(`start ${start}/${starts}: ${verdict}`);
}
console.log(`${frozen} of ${starts} starts froze`);
process.exit(frozen ? 1 : 0);
