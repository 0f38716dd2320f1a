// The cases in the order they run: the quick load first, so a broken build fails fast.
import * as loads from './loads.js';
import * as phone from './phone.js';
import * as prefs from './prefs.js';
import * as hidden from './hidden.js';
import * as desktop from './desktop.js';

export const CASES = [loads, phone, prefs, hidden, desktop];
