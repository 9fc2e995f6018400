// The page in Firefox (Debian's ESR, on its own Xvfb and sound server):
// the suite every engine besides Chromium runs (engine_suite.mjs).
import { openFirefoxPage } from './engines/firefox.mjs';
import { describeEngine } from './engine_suite.mjs';

describeEngine('Firefox', openFirefoxPage);
