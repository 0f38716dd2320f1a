// Plays the web build in Debian's headless chromium and prints one line per case.
//
//   node run.js [BUILD_DIR] [--only NAME,NAME] [--shots DIR] [--query KEY=VALUE]...
//
// BUILD_DIR defaults to build-web at the repository's root. Exits 0 when every case passed,
// 1 when one failed, 2 when the run could not start.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { CASES } from './cases/index.js';
import { runSuite } from './lib/runner.js';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const USAGE = 'usage: node run.js [BUILD_DIR] [--only NAME,NAME] [--shots DIR] [--query KEY=VALUE]...';

function parseArgs(argv) {
  const options = {
    root: path.resolve(HERE, '../../build-web'),
    only: [],
    shotsDir: path.resolve(HERE, 'artifacts'),
    query: {},
  };
  let rootGiven = false;
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    if (arg === '--only') options.only.push(...value().split(',').filter(Boolean));
    else if (arg === '--shots') options.shotsDir = path.resolve(value());
    else if (arg === '--query') {
      const pair = value();
      const eq = pair.indexOf('=');
      if (eq <= 0) throw new Error(`--query wants KEY=VALUE, got "${pair}"`);
      options.query[pair.slice(0, eq)] = pair.slice(eq + 1);
    } else if (arg === '--help' || arg === '-h') {
      console.log(USAGE);
      console.log(`cases: ${CASES.map((c) => c.name).join(', ')}`);
      process.exit(0);
    } else if (arg.startsWith('-') || rootGiven) throw new Error(`unknown argument "${arg}"`);
    else {
      options.root = path.resolve(arg);
      rootGiven = true;
    }
  }
  return options;
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (error) {
    console.error(`${error.message}\n${USAGE}`);
    return 2;
  }
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!existsSync(path.join(options.root, 'index.html'))) {
    console.error(`no web build in ${options.root} (no index.html): build it first (make web)`);
    return 2;
  }
  if (!existsSync(executablePath)) {
    console.error(`no chromium at ${executablePath}: install Debian's chromium or set CHROMIUM`);
    return 2;
  }
  const start = Date.now();
  console.log(`web tests of ${options.root} in ${executablePath}`);
  let results;
  try {
    results = await runSuite({ ...options, cases: CASES, executablePath });
  } catch (error) {
    console.error(`the run stopped: ${error.message}`);
    return 2;
  }
  const failed = results.filter((r) => !r.ok);
  const wall = ((Date.now() - start) / 1000).toFixed(1);
  console.log(`${results.length - failed.length} passed, ${failed.length} failed, wall time ${wall} s`);
  if (failed.length) console.log(`screenshots and logs of the failures: ${options.shotsDir}`);
  return failed.length ? 1 : 0;
}

process.exitCode = await main();
