// A private virtual X display for a browser that needs one (WebGL in
// Firefox and WebKit wants a real window). Xvfb picks a free display
// number and writes it on a pipe (-displayfd), so side-by-side suites
// never race for one; the flags are those tools/wine/with-xvfb.sh gives.
import { spawn } from 'node:child_process';

const START_MS = 90_000;

// Resolves with { display: ':N', pid, stop() } once the server listens.
export function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let stderr = '';
  xvfb.stderr.on('data', (chunk) => { stderr = (stderr + chunk).slice(-2000); });
  const exited = new Promise((resolve) => xvfb.once('exit', (code, signal) => resolve({ code, signal })));
  const stop = async () => {
    if (xvfb.exitCode === null && xvfb.signalCode === null) xvfb.kill('SIGTERM');
    await exited;
  };
  return new Promise((resolve, reject) => {
    let number = '';
    const fail = async (why) => {
      clearTimeout(timer);
      await stop();
      reject(new Error(`Xvfb did not start: ${why}\n${stderr}`));
    };
    const timer = setTimeout(() => fail(`no display number after ${START_MS / 1000} s`), START_MS);
    xvfb.on('error', (error) => fail(error.message));
    exited.then(({ code, signal }) => fail(`exited (${signal || code})`));
    xvfb.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (!number.includes('\n')) return;
      clearTimeout(timer);
      xvfb.stdio[3].destroy();
      resolve({ display: `:${number.trim()}`, pid: xvfb.pid, stop });
    });
  });
}
