// The game pauses while its page is hidden (another tab in front, the window minimised) and
// comes back to life when it shows again, by itself or through its pause menu; then the keys
// work again.
import { check, floorDistance } from '../lib/check.js';
import { LOAD_TIMEOUT_MS, SCHOOL, clickButton, waitForSchool } from '../lib/flow.js';
import { DESKTOP } from '../lib/runner.js';

export const name = 'hidden';
export const title = 'a hidden page pauses the game, showing it again resumes';

/// The pause menu's way back into the game.
const RESUME = 'Resume';

async function windowState(game, windowState) {
  const { windowId } = await game.cdp.send('Browser.getWindowForTarget');
  await game.cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState } });
}

// Each way hides the game's tab, then shows it again.
const WAYS = [
  {
    what: 'another tab in front',
    async hide(t, game) {
      const other = await t.browser.newPage();
      await other.bringToFront();
      return async () => {
        await game.page.bringToFront();
        await other.close();
      };
    },
  },
  {
    what: 'the window minimised',
    async hide(t, game) {
      await windowState(game, 'minimized');
      return () => windowState(game, 'normal');
    },
  },
];

export async function run(t) {
  const game = await t.launch(DESKTOP);
  await game.goto(t.url({ seed: 1, scene: SCHOOL }));
  let state = await waitForSchool(game, LOAD_TIMEOUT_MS);
  check(state.paused === false, `the school starts paused (paused ${state.paused})`);
  for (const way of WAYS) {
    const show = await way.hide(t, game);
    const visibility = await game.evaluate(() => document.visibilityState);
    check(visibility === 'hidden', `with ${way.what} the page's visibilityState is "${visibility}"; the browser did not hide it`);
    state = await game.waitFor(`the game paused with ${way.what}`, (s) => s.paused === true || s.focused === false, 10000);
    t.info(`${way.what}: paused ${state.paused}, focused ${state.focused}`);
    const hiddenFrame = state.frame;

    await show();
    state = await game.waitFor(`the game focused again after ${way.what}`, (s) => s.focused === true, 10000);
    state = await game.waitFor(`frames drawn again after ${way.what}`, (s) => s.frame >= hiddenFrame + 5, 20000);
    if (state.paused) {
      // Coming back to the pause menu is fine, as long as it leads back into the game.
      t.info(`back from ${way.what}: paused, buttons ${JSON.stringify((state.buttons ?? []).map((b) => b.label))}`);
      await clickButton(game, RESUME);
    }
    state = await game.waitFor(`the game running again after ${way.what}`, (s) => s.paused === false, 10000);
    const from = state.player;
    await game.holdKey('KeyW', { ms: 300, frames: 10 });
    const to = (await game.waitFrames(2)).player;
    check(floorDistance(from, to) > 0.1, `after ${way.what} the game runs but W does not move the player (${JSON.stringify(from)} to ${JSON.stringify(to)})`);
  }
}
