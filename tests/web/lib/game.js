// One browser tab with the game in it, seen through the page's test hook `window.orbel`: reads
// the game's state, waits for it to reach a condition, and plays it with touches, keys and the
// mouse the way a player would (a finger rests a few frames, a key is held for a while).
import { decodePng } from './png.js';

const POLL_MS = 100;
/// [ms] How long the page's own load event may take.
const LOAD_MS = 120000;

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/// A short form of a state for messages: the fields that say where the game is.
export function describeState(state) {
  if (state === undefined) return 'none read yet';
  if (state === null) return 'window.orbel.state() not there';
  if (state.error) return `reading it threw: ${state.error}`;
  const brief = { ...state };
  if (Array.isArray(state.buttons)) brief.buttons = state.buttons.map((b) => b.label);
  const text = JSON.stringify(brief);
  return text.length > 900 ? text.slice(0, 900) + '...' : text;
}

export class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    /// The last state read, whatever it was: failures quote it.
    this.lastState = undefined;
    /// Uncaught exceptions and console errors of the page, in order.
    this.errors = [];
    this.console = [];
    page.on('pageerror', (error) => this.errors.push(`uncaught: ${error.message}`));
    page.on('console', (message) => {
      const line = `${message.type()}: ${message.text()}`;
      this.console.push(line);
      if (this.console.length > 200) this.console.shift();
    });
    page.on('crash', () => this.errors.push('the page crashed'));
  }

  static async attach(page) {
    return new GamePage(page, await page.createCDPSession());
  }

  /// Opens `url` and waits for the page's load event (not for the game: readiness is waited
  /// for separately, as the program and its data may take long to arrive).
  async goto(url) {
    await this.loading(`loading ${url}`, () => this.page.goto(url, { waitUntil: 'load', timeout: LOAD_MS }));
  }

  async reload() {
    await this.loading('reloading the page', () => this.page.reload({ waitUntil: 'load', timeout: LOAD_MS }));
  }

  async loading(what, load) {
    try {
      const response = await load();
      if (response && !response.ok()) throw new Error(`HTTP ${response.status()}`);
    } catch (error) {
      throw new Error(`${what} failed: ${error.message}; last state: ${describeState(await this.state())}`);
    }
    // The page script sets its test hook as it runs, before the load event.
    if ((await this.page.evaluate(() => typeof window.orbel?.state)) !== 'function')
      throw new Error(`after ${what} the page has no test hook window.orbel.state()`);
  }

  /// The game's state, or null before the page has its hook. Never throws: a page in the middle
  /// of a reload reads as null, a hook that throws as {error}. Also notes any fault the page
  /// shows the player (an element with role "alert" on screen) in `alert`.
  async state() {
    let read;
    try {
      read = await this.page.evaluate(() => {
        const shown = [...document.querySelectorAll('[role=alert]')].filter((e) => !e.hidden && e.getClientRects().length > 0);
        const alert = shown.map((e) => e.textContent.trim()).join(' | ');
        const hook = window.orbel;
        if (!hook || typeof hook.state !== 'function') return { state: null, alert };
        try {
          return { state: hook.state(), alert };
        } catch (error) {
          return { state: { error: String(error && error.message ? error.message : error) }, alert };
        }
      });
    } catch {
      read = { state: null, alert: '' };
    }
    this.lastState = read.state;
    this.alert = read.alert;
    return read.state;
  }

  /// Polls until `predicate(state)` holds and returns that state; otherwise fails naming
  /// `what` and the last state seen. A fault the page shows ends the wait at once.
  async waitFor(what, predicate, timeoutMs = 30000) {
    const start = Date.now();
    for (;;) {
      const state = await this.state();
      let held = false;
      if (state && !state.error) {
        try {
          held = predicate(state);
        } catch {
          held = false;
        }
      }
      if (held) return state;
      if (this.alert)
        throw new Error(`the page shows a fault while waiting for ${what}: "${this.alert}"; last state: ${describeState(state)}`);
      if (this.errors.some((e) => e === 'the page crashed'))
        throw new Error(`the page crashed while waiting for ${what}; last state: ${describeState(state)}`);
      if (Date.now() - start > timeoutMs)
        throw new Error(`waited ${(timeoutMs / 1000).toFixed(0)} s for ${what}; last state: ${describeState(state)}`);
      await sleep(POLL_MS);
    }
  }

  /// Polls `pageFn` in the page until its result passes `accept`; returns that result.
  async waitForValue(what, pageFn, accept, timeoutMs = 30000) {
    const start = Date.now();
    let value;
    for (;;) {
      try {
        value = await this.page.evaluate(pageFn);
      } catch (error) {
        value = `(threw: ${error.message})`;
      }
      if (accept(value)) return value;
      if (Date.now() - start > timeoutMs)
        throw new Error(`waited ${(timeoutMs / 1000).toFixed(0)} s for ${what}; last value: ${JSON.stringify(value)}`);
      await sleep(POLL_MS);
    }
  }

  /// Waits until the game has presented `count` more frames.
  async waitFrames(count, timeoutMs = 30000) {
    const from = (await this.waitFor('a state with a frame number', (s) => Number.isFinite(s.frame), timeoutMs)).frame;
    return this.waitFor(`${count} frames after frame ${from}`, (s) => s.frame >= from + count, timeoutMs);
  }

  /// Reads a value of the page's script.
  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  /// The canvas' rectangle on the page in CSS pixels (the largest canvas, if there are more).
  async canvasRect() {
    const rect = await this.page.evaluate(() => {
      let best = null;
      for (const canvas of document.querySelectorAll('canvas')) {
        const r = canvas.getBoundingClientRect();
        if (!best || r.width * r.height > best.w * best.h)
          best = { x: r.left, y: r.top, w: r.width, h: r.height, bufferWidth: canvas.width, bufferHeight: canvas.height };
      }
      return best;
    });
    if (!rect) throw new Error('the page has no canvas');
    return rect;
  }

  /// A screenshot of the viewport: the PNG bytes, the decoded pixels, and image pixels per CSS
  /// pixel.
  async screenshot() {
    const png = Buffer.from(await this.page.screenshot({ type: 'png' }));
    const image = decodePng(png);
    const viewportWidth = await this.page.evaluate(() => window.innerWidth);
    return { png, image, scale: image.width / viewportWidth };
  }

  // ---- touch: CDP touch events, in CSS pixels of the page ----

  /// Sends one touch event; `points` are the fingers on the screen after it, {x, y, id}.
  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  /// A finger down on (x, y) for a few frames, then up.
  async tap(x, y, what = `a tap at (${Math.round(x)}, ${Math.round(y)})`) {
    await this.touch('touchStart', [{ x, y, id: 0 }]);
    await this.waitFrames(3).catch((error) => {
      throw new Error(`frames stopped during ${what}: ${error.message}`);
    });
    await this.touch('touchEnd', []);
    await this.waitFrames(2);
  }

  // ---- mouse and keys ----

  async click(x, y) {
    await this.page.mouse.move(x, y);
    await this.page.mouse.down();
    await this.waitFrames(3);
    await this.page.mouse.up();
    await this.waitFrames(2);
  }

  /// Holds `key` (a KeyboardEvent code or key name puppeteer knows) until at least `ms` have
  /// passed and at least `frames` frames were drawn, then lets go.
  async holdKey(key, { ms = 500, frames = 10 } = {}) {
    await this.page.keyboard.down(key);
    try {
      const start = Date.now();
      const from = (await this.waitFor('a state with a frame number', (s) => Number.isFinite(s.frame))).frame;
      await this.waitFor(`${frames} frames with ${key} held`, (s) => s.frame >= from + frames && Date.now() - start >= ms);
    } finally {
      await this.page.keyboard.up(key);
    }
  }
}

/// The button of `state` whose label is `label`, or a failure listing what there is.
export function findButton(state, label) {
  const buttons = state.buttons ?? [];
  const found = buttons.filter((b) => b.label === label);
  if (found.length === 0)
    throw new Error(`no button "${label}" on scene ${state.scene}; buttons: ${JSON.stringify(buttons.map((b) => b.label))}`);
  return found[0];
}

export function centreOf(rect) {
  return { x: rect.x + rect.w / 2, y: rect.y + rect.h / 2 };
}
