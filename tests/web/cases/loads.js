// A fresh page loads, shows the launch warning and draws it: a real picture, with the
// warning's light text over the dark screen. The page can also be put on a home screen: its
// manifest reads without errors and its icons are there at the sizes it gives.
import { check } from '../lib/check.js';
import { decodePng } from '../lib/png.js';
import { LAUNCH, LOAD_TIMEOUT_MS, checkCanvasFills, waitForScene } from '../lib/flow.js';
import { distinctColours, lightAndDark } from '../lib/pixels.js';
import { DESKTOP } from '../lib/runner.js';

export const name = 'loads';
export const title = 'loads and draws the launch warning';

/// [ms] The first frame should come within 2 s of the page script; far beyond is a fault.
const FIRST_FRAME_LIMIT_MS = 10000;

export async function run(t) {
  const game = await t.launch(DESKTOP);
  await game.goto(t.url({ seed: 1 }));
  const state = await waitForScene(game, LAUNCH, LOAD_TIMEOUT_MS);
  const times = await game.waitForValue('window.orbel.loadedAt and firstFrameAt as numbers',
    () => ({ loadedAt: window.orbel.loadedAt, firstFrameAt: window.orbel.firstFrameAt }),
    (v) => Number.isFinite(v.loadedAt) && Number.isFinite(v.firstFrameAt), 10000);
  const firstFrameMs = times.firstFrameAt - times.loadedAt;
  t.info(`first frame ${(firstFrameMs / 1000).toFixed(2)} s after the page script ran (goal: under 2 s)`);
  check(firstFrameMs >= 0 && firstFrameMs < FIRST_FRAME_LIMIT_MS,
    `the first frame came ${(firstFrameMs / 1000).toFixed(1)} s after the page script (limit ${FIRST_FRAME_LIMIT_MS / 1000} s)`);

  // Let the warning settle (fonts, pictures) before looking at it.
  const settled = await game.waitFrames(30);
  check(settled.scene === LAUNCH, `the launch warning left by itself for "${settled.scene}"`);
  t.info(`frame ${settled.frame}: ${settled.fps} fps, ${Number(settled.frameMs).toFixed(1)} ms engine+draw per frame`);

  const { image, scale } = await game.screenshot();
  const canvas = await game.canvasRect();
  const whole = { x: canvas.x * scale, y: canvas.y * scale, w: canvas.w * scale, h: canvas.h * scale };
  const colours = distinctColours(image, whole);
  check(colours > 64, `the launch screen has only ${colours} distinct colours: blank or nearly so`);

  // The warning's message sits in the middle band of the screen, light on dark.
  const message = { x: whole.x + whole.w * 0.15, y: whole.y + whole.h * 0.35, w: whole.w * 0.7, h: whole.h * 0.27 };
  const { light, dark } = lightAndDark(image, message);
  t.info(`warning text region: ${(light * 100).toFixed(1)} % light, ${(dark * 100).toFixed(1)} % dark, ${colours} colours on screen`);
  check(light > 0.01, `the warning's text region has ${(light * 100).toFixed(2)} % light pixels: no text drawn`);
  check(dark > 0.5, `the warning's text region is only ${(dark * 100).toFixed(1)} % dark: not light text on a dark screen`);
  checkCanvasFills(state, canvas.w, canvas.h);
  await checkManifest(t, game);
}

/// The manifest as chromium reads it, and each icon fetched and measured.
async function checkManifest(t, game) {
  const manifest = await game.cdp.send('Page.getAppManifest');
  check(manifest.url, 'the page links no manifest');
  check(manifest.errors.length === 0, () => `chromium reads the manifest with errors: ${JSON.stringify(manifest.errors)}`);
  const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, () => `chromium would not install the page: ${JSON.stringify(installabilityErrors)}`);
  const icons = JSON.parse(manifest.data).icons ?? [];
  check(icons.length > 0, 'the manifest lists no icons');
  for (const icon of icons) {
    const url = new URL(icon.src, manifest.url);
    const response = await fetch(url);
    check(response.ok, `icon ${icon.src}: HTTP ${response.status}`);
    const image = decodePng(Buffer.from(await response.arrayBuffer()));
    const size = `${image.width}x${image.height}`;
    check(String(icon.sizes).split(/\s+/).includes(size), `icon ${icon.src} is ${size}, the manifest says ${icon.sizes}`);
  }
  t.info(`manifest: no errors, installable, ${icons.length} icon(s) at their stated sizes`);
}
