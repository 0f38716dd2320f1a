// Runs test cases one after another, each in its own chromium with a fresh profile, against a
// folder served on 127.0.0.1. Prints one line per case; a failing case leaves its screenshot,
// its last state and the page's console in the shots folder.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { GamePage, describeState } from './game.js';
import { serveFolder } from './server.js';

export const DESKTOP = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false, isLandscape: true };

/// [ms] A case that runs longer than this is stopped and failed.
const CASE_TIMEOUT_MS = 300000;

function chromiumArgs(viewport) {
  return [
    '--no-sandbox',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    `--window-size=${viewport.width},${viewport.height}`,
  ];
}

/// A phone's user agent for a mobile viewport (pages tell phones apart by it as well as by
/// touch), the desktop one otherwise; both name this chromium's version.
function userAgentFor(viewport, version) {
  const chrome = version.replace(/^[^/]*\//, '');
  return viewport.isMobile
    ? `Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/${chrome} Mobile Safari/537.36`
    : `Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/${chrome} Safari/537.36`;
}

/// What a case is handed: where the page is, a way to open it in a browser, a way to report.
class CaseContext {
  constructor({ baseUrl, query, profileDir, executablePath, notes }) {
    this.baseUrl = baseUrl;
    this.query = query;
    this.profileDir = profileDir;
    this.executablePath = executablePath;
    this.notes = notes;
    this.browser = null;
    /// The tab the case plays in; its screenshot is taken if the case fails.
    this.game = null;
  }

  /// The page's address with `params` and the run's extra query parameters.
  url(params = {}) {
    const url = new URL(this.baseUrl);
    for (const [key, value] of Object.entries({ ...params, ...this.query })) url.searchParams.set(key, String(value));
    return url.href;
  }

  /// Starts chromium on this case's profile (closing one started before, so the profile with
  /// its IndexedDB carries over) and returns its first tab set to `viewport`.
  async launch(viewport = DESKTOP) {
    await this.closeBrowser();
    this.browser = await puppeteer.launch({
      executablePath: this.executablePath,
      headless: true,
      userDataDir: this.profileDir,
      args: chromiumArgs(viewport),
      defaultViewport: null,
      protocolTimeout: 120000,
    });
    const [page] = await this.browser.pages();
    await page.emulate({ viewport, userAgent: userAgentFor(viewport, await this.browser.version()) });
    this.game = await GamePage.attach(page);
    return this.game;
  }

  /// Ends chromium at once, as a crash or a phone closing it would: no page is unloaded, no
  /// storage is flushed on the way out. The profile stays for the next `launch`.
  async killBrowser() {
    const browser = this.browser;
    this.browser = null;
    this.game = null;
    const child = browser?.process();
    if (!child || child.exitCode !== null) return;
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGKILL');
    await exited;
    await browser.disconnect().catch(() => {});
  }

  async closeBrowser() {
    if (this.browser) await this.browser.close().catch(() => {});
    this.browser = null;
  }

  /// A line printed under the case's result: a measured figure or something worth knowing.
  info(text) {
    this.notes.push(text);
  }
}

function seconds(ms) {
  return `${(ms / 1000).toFixed(1)} s`;
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not finish within ${seconds(ms)}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

async function keepEvidence(context, shotsDir, name, error) {
  await mkdir(shotsDir, { recursive: true });
  const saved = [];
  const game = context.game;
  if (game) {
    try {
      const png = await withTimeout(game.page.screenshot({ type: 'png' }), 30000, 'the failure screenshot');
      const file = path.join(shotsDir, `${name}.png`);
      await writeFile(file, png);
      saved.push(file);
    } catch (shotError) {
      saved.push(`(no screenshot: ${shotError.message})`);
    }
  }
  const log = [
    `case: ${name}`,
    `failure: ${error.stack ?? error.message}`,
    `last state: ${game ? describeState(game.lastState) : 'no page'}`,
    `full last state: ${game ? JSON.stringify(game.lastState, null, 1) : ''}`,
    'page errors:',
    ...(game ? game.errors : []),
    'console:',
    ...(game ? game.console : []),
  ].join('\n');
  const logFile = path.join(shotsDir, `${name}.log`);
  await writeFile(logFile, log + '\n');
  saved.push(logFile);
  return saved;
}

/// Runs `cases` ({name, title, run(context)}) against `root`. `only` limits them by name;
/// `query` adds parameters to every page address; `print` receives each output line.
/// Resolves to [{name, ok, message, notes, ms}].
export async function runSuite({ root, cases, only = [], query = {}, shotsDir, executablePath = '/usr/bin/chromium', print = console.log }) {
  const server = await serveFolder(root);
  const results = [];
  try {
    const chosen = only.length ? cases.filter((c) => only.includes(c.name)) : cases;
    const unknown = only.filter((n) => !cases.some((c) => c.name === n));
    if (unknown.length) throw new Error(`no such case: ${unknown.join(', ')} (there are: ${cases.map((c) => c.name).join(', ')})`);
    for (const testCase of chosen) {
      const notes = [];
      const profileDir = await mkdtemp(path.join(os.tmpdir(), 'orbel-web-profile-'));
      const context = new CaseContext({ baseUrl: server.url, query, profileDir, executablePath, notes });
      const missingBefore = server.missing.length;
      const start = Date.now();
      let error = null;
      try {
        await withTimeout(testCase.run(context), CASE_TIMEOUT_MS, `case ${testCase.name}`);
        const thrown = context.game ? context.game.errors.filter((e) => e.startsWith('uncaught')) : [];
        if (thrown.length) throw new Error(`the page threw: ${thrown.join(' | ')}`);
      } catch (caught) {
        error = caught instanceof Error ? caught : new Error(String(caught));
      }
      const ms = Date.now() - start;
      const missing = server.missing.slice(missingBefore);
      if (missing.length) notes.push(`not found on the server: ${[...new Set(missing)].join(', ')}`);
      if (error) {
        const saved = await keepEvidence(context, shotsDir, testCase.name, error);
        print(`FAIL ${testCase.name}: ${testCase.title} (${seconds(ms)}): ${error.message}`);
        notes.push(`kept: ${saved.join(', ')}`);
      } else {
        print(`ok   ${testCase.name}: ${testCase.title} (${seconds(ms)})`);
      }
      for (const note of notes) print(`     ${note}`);
      await context.closeBrowser();
      await rm(profileDir, { recursive: true, force: true, maxRetries: 3 });
      results.push({ name: testCase.name, ok: !error, message: error?.message ?? '', notes, ms });
    }
  } finally {
    await server.close();
  }
  return results;
}
