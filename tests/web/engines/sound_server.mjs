// A private sound server for a browser under test: PulseAudio with one
// null sink (the sound goes nowhere, yet the audio clock runs as on a
// desktop), its runtime and state in a temp folder, reached only through
// its own socket. Without a sound server Firefox and WebKit leave an
// AudioContext suspended. The machine's user may be root: PulseAudio then
// warns yet runs as a per-user daemon, since -n loads no default.pa and
// nothing here needs the system instance.
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const START_MS = 90_000;

function answers(socket) {
  return new Promise((resolve) => execFile('pactl', ['-s', socket, 'info'], { timeout: 10_000 },
    (error, stdout) => resolve(!error && /Default Sink: null/.test(stdout))));
}

// Resolves with { server: 'unix:<socket>', env, stop() } once pactl gets
// an answer; env is what a browser's environment needs to use it.
export async function startSoundServer() {
  const folder = mkdtempSync(join(tmpdir(), 'dentoplex-pulse-'));
  const socket = join(folder, 'socket');
  for (const sub of ['runtime', 'state', 'home']) mkdirSync(join(folder, sub));
  const env = {
    ...process.env,
    HOME: join(folder, 'home'),
    XDG_RUNTIME_DIR: join(folder, 'runtime'),
    PULSE_RUNTIME_PATH: join(folder, 'runtime'),
    PULSE_STATE_PATH: join(folder, 'state'),
    DBUS_SESSION_BUS_ADDRESS: 'disabled:',
  };
  delete env.DISPLAY;
  const pulse = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=false',
    '--disable-shm=true', '--log-target=stderr', '-L', 'module-null-sink sink_name=null',
    '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  pulse.stderr.on('data', (chunk) => { stderr = (stderr + chunk).slice(-4000); });
  const exited = new Promise((resolve) => pulse.once('exit', (code, signal) => resolve(signal || code)));
  let spawnError = null;
  pulse.on('error', (error) => { spawnError = error; });
  const stop = async () => {
    if (pulse.exitCode === null && pulse.signalCode === null && !spawnError) pulse.kill('SIGTERM');
    if (!spawnError) await exited;
    rmSync(folder, { recursive: true, force: true });
  };
  const started = Date.now();
  let last = 'not asked yet';
  while (!(await answers(socket))) {
    last = pulse.exitCode !== null || pulse.signalCode !== null ? `exited (${pulse.signalCode || pulse.exitCode})`
      : spawnError ? spawnError.message : `no answer from pactl -s ${socket} info`;
    if (spawnError || pulse.exitCode !== null || pulse.signalCode !== null || Date.now() - started > START_MS) {
      await stop();
      throw new Error(`the sound server did not start: ${last}\n${stderr}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const server = `unix:${socket}`;
  return { server, socket, pid: pulse.pid, env: { PULSE_SERVER: server }, stop };
}
