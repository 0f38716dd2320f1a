// A setting changed on the game's own settings screen is still set after the page reloads, and
// after the browser dies without a chance to unload the page: the data folder reaches
// IndexedDB within moments of the change, not only when the page goes away.
import { check } from '../lib/check.js';
import { centreOf } from '../lib/game.js';
import { LOAD_TIMEOUT_MS, MAIN_MENU, clickButton, waitForScene } from '../lib/flow.js';
import { DESKTOP } from '../lib/runner.js';

export const name = 'prefs';
export const title = 'a setting changed in the settings screen survives a reload and a browser crash';

const KEY = 'Captions';
/// [ms] Stored at most a second after the write; twice that to be fair.
const SYNC_WAIT_MS = 2000;

/// The captions switch: the top on/off button of the right-hand column of the settings page.
function captionsSwitch(state) {
  const middle = state.canvas.width / 2;
  const switches = (state.buttons ?? [])
    .filter((b) => (b.label === 'On' || b.label === 'Off') && b.x > middle)
    .sort((a, b) => a.y - b.y);
  return switches[0];
}

async function openMenu(t, game) {
  await game.goto(t.url({ seed: 1, scene: MAIN_MENU }));
  return waitForScene(game, MAIN_MENU, LOAD_TIMEOUT_MS);
}

async function openSettings(game) {
  await clickButton(game, 'Settings');
  return game.waitFor('the settings page with its on/off switches', (s) => captionsSwitch(s) !== undefined, 20000);
}

/// Flips the captions switch, checks the stored value follows, and leaves the settings by
/// "Back" as a player would. Returns the value now stored.
async function flipCaptions(game) {
  let state = await openSettings(game);
  const wanted = captionsSwitch(state).label === 'On' ? 0 : 1;
  const { x, y } = centreOf(captionsSwitch(state));
  await game.click(x, y);
  state = await game.waitFor(`prefs.${KEY} = ${wanted} after the click`, (s) => Number(s.prefs?.[KEY]) === wanted, 10000);
  check(captionsSwitch(state).label === (wanted ? 'On' : 'Off'),
    `the switch reads "${captionsSwitch(state).label}" after the click, prefs.${KEY} = ${state.prefs[KEY]}`);
  await clickButton(game, 'Back');
  await game.waitFor('the menu again, the settings closed', (s) => s.scene === MAIN_MENU && (s.buttons ?? []).some((b) => b.label === 'Start'), 10000);
  await new Promise((resolve) => setTimeout(resolve, SYNC_WAIT_MS));
  return wanted;
}

async function checkStored(game, wanted, after) {
  const state = await game.waitFor('the menu', (s) => s.ready === true && s.scene === MAIN_MENU, LOAD_TIMEOUT_MS);
  check(Number(state.prefs?.[KEY]) === wanted,
    `after ${after} prefs.${KEY} is ${JSON.stringify(state.prefs?.[KEY])}, was set to ${wanted}; prefs: ${JSON.stringify(state.prefs)}`);
  const settings = await openSettings(game);
  check(captionsSwitch(settings).label === (wanted ? 'On' : 'Off'),
    `after ${after} the captions switch reads "${captionsSwitch(settings).label}", stored ${wanted}`);
  await clickButton(game, 'Back');
}

export async function run(t) {
  let game = await t.launch(DESKTOP);
  const first = await openMenu(t, game);
  t.info(`stored captions value at first: ${JSON.stringify(first.prefs?.[KEY])}`);

  const afterReload = await flipCaptions(game);
  await game.reload();
  await checkStored(game, afterReload, 'a reload');

  const afterCrash = await flipCaptions(game);
  await t.killBrowser();
  game = await t.launch(DESKTOP);
  await openMenu(t, game);
  await checkStored(game, afterCrash, 'the browser was killed and started again');
}
