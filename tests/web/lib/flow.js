// Steps several cases share: waiting for the game to be up in a scene, and the way from the
// launch warning through the menu into the school.
import { check } from './check.js';
import { centreOf, findButton } from './game.js';

/// The scenes' names as the game reports them.
export const LAUNCH = 'Launch';
export const MAIN_MENU = 'MainMenu';
export const SCHOOL = 'School';

/// [ms] How long a first page load may take: the wasm and the data package are large and
/// software WebGL on a small machine is slow.
export const LOAD_TIMEOUT_MS = 120000;
/// [ms] How long a scene change may take (the school bakes its navigation mesh).
export const SCENE_TIMEOUT_MS = 90000;

export function waitForScene(game, scene, timeoutMs = SCENE_TIMEOUT_MS) {
  return game.waitFor(`the game ready in scene "${scene}"`, (s) => s.ready === true && s.scene === scene, timeoutMs);
}

/// Waits for the school with a player in it, drawn for a few frames.
export async function waitForSchool(game, timeoutMs = SCENE_TIMEOUT_MS) {
  await game.waitFor('the school with its player', (s) => s.ready === true && s.scene === SCHOOL && s.player != null, timeoutMs);
  return game.waitFrames(5);
}

/// Taps the button labelled `label` in its centre.
export async function tapButton(game, label) {
  const state = await game.waitFor(`a button "${label}"`, (s) => (s.buttons ?? []).some((b) => b.label === label), 20000);
  const { x, y } = centreOf(findButton(state, label));
  await game.tap(x, y, `the tap on "${label}"`);
}

/// Clicks the button labelled `label` in its centre with the mouse.
export async function clickButton(game, label) {
  const state = await game.waitFor(`a button "${label}"`, (s) => (s.buttons ?? []).some((b) => b.label === label), 20000);
  const { x, y } = centreOf(findButton(state, label));
  await game.click(x, y);
}

/// From a fresh page load to the school, by touch: a tap on the warning, "Start" on the menu.
export async function tapIntoSchool(game, url) {
  await game.goto(url);
  await waitForScene(game, LAUNCH, LOAD_TIMEOUT_MS);
  const canvas = await game.canvasRect();
  await game.tap(canvas.x + canvas.w / 2, canvas.y + canvas.h / 2, 'the tap on the launch warning');
  await waitForScene(game, MAIN_MENU);
  await tapButton(game, 'Start');
  return waitForSchool(game);
}

/// The canvas size the state reports matches the page's viewport.
export function checkCanvasFills(state, width, height) {
  const c = state.canvas ?? {};
  check(Math.abs(c.width - width) <= 1 && Math.abs(c.height - height) <= 1,
    `state().canvas is ${c.width}x${c.height} CSS px, the viewport ${width}x${height}`);
}
