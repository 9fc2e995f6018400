// The page in Firefox (Debian's ESR, on its own Xvfb and sound server):
// the suite every engine besides Chromium runs (engine_suite.mjs).
import { openFirefoxPage } from './engines/firefox.mjs';
import { describeEngine } from './engine_suite.mjs';
import { checkKeyboard } from './control_checks.mjs';

describeEngine('Firefox', openFirefoxPage, {
  cannot: new Map([[checkKeyboard,
    // Keys sent over WebDriver BiDi reach the focused button, trusted and
    // not prevented, but Firefox's window on a virtual display without a
    // window manager never has the focus (document.hasFocus() is false),
    // and no button is pressed by them; Chromium and WebKit run this check.
    'keys from the driver press no button in an unfocused Firefox window']]),
});
