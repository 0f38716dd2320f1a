// Checks the browser tests themselves against the stand-in page: they pass on it as it is, and
// each case fails when the stand-in breaks the thing that case is about.
//
//   node selftest.js
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { CASES } from './cases/index.js';
import { runSuite } from './lib/runner.js';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const STAND_IN = path.join(HERE, 'fixtures', 'stand-in');
const SHOTS = path.join(HERE, 'artifacts', 'selftest');

// A fault of the stand-in and the case that must catch it.
const FAULTS = [
  { fault: 'blank', caughtBy: 'loads' },
  { fault: 'nostick', caughtBy: 'phone' },
  { fault: 'noresize', caughtBy: 'phone' },
  { fault: 'nosave', caughtBy: 'prefs' },
  { fault: 'saveonhide', caughtBy: 'prefs' },
  { fault: 'nopause', caughtBy: 'hidden' },
  { fault: 'stuckpause', caughtBy: 'hidden' },
  { fault: 'nokeys', caughtBy: 'desktop' },
];

const quiet = () => {};
const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
const start = Date.now();
let failures = 0;

const clean = await runSuite({ root: STAND_IN, cases: CASES, shotsDir: SHOTS, executablePath, print: quiet });
for (const result of clean) {
  if (!result.ok) ++failures;
  console.log(`${result.ok ? 'ok  ' : 'FAIL'} ${result.name} passes on the stand-in${result.ok ? '' : `: ${result.message}`}`);
}

for (const { fault, caughtBy } of FAULTS) {
  const [result] = await runSuite({
    root: STAND_IN, cases: CASES, only: [caughtBy], query: { fault }, shotsDir: SHOTS, executablePath, print: quiet,
  });
  if (result.ok) ++failures;
  console.log(result.ok
    ? `FAIL ${caughtBy} passed with the stand-in's fault "${fault}"`
    : `ok   ${caughtBy} catches fault "${fault}": ${result.message}`);
}

console.log(`${failures ? `${failures} self-checks failed` : 'all self-checks passed'}, wall time ${((Date.now() - start) / 1000).toFixed(1)} s`);
process.exitCode = failures ? 1 : 0;
