// The page in WebKit (Debian's WebKitGTK through WebKitWebDriver, under a
// private Xvfb and sound server): the suite every engine runs.
import { describeEngine } from './engine_suite.mjs';
import { openWebKitPage } from './engines/webkit.mjs';

describeEngine('WebKit', openWebKitPage);
