// Keyboard and mouse on a desktop window: a walking key held for half a second of frames moves
// the player in the school, and with the pointer locked the mouse turns it.
import { check, floorDistance, yawDifference } from '../lib/check.js';
import { LOAD_TIMEOUT_MS, SCHOOL, waitForSchool } from '../lib/flow.js';
import { DESKTOP } from '../lib/runner.js';

export const name = 'desktop';
export const title = 'desktop: walking keys move the player, the mouse turns it';

const WALK_KEYS = ['KeyW', 'ArrowUp', 'KeyS'];

export async function run(t) {
  const game = await t.launch(DESKTOP);
  await game.goto(t.url({ seed: 1, scene: SCHOOL }));
  await waitForSchool(game, LOAD_TIMEOUT_MS);
  const canvas = await game.canvasRect();
  // A player's first click on the game gives it the keyboard and locks the pointer.
  await game.click(canvas.x + canvas.w / 2, canvas.y + canvas.h / 2);

  for (const key of WALK_KEYS) {
    const before = (await game.waitFrames(2)).player;
    await game.holdKey(key, { ms: 500, frames: 30 });
    const after = (await game.waitFrames(2)).player;
    const walked = floorDistance(before, after);
    t.info(`${key} held: walked ${walked.toFixed(2)} units`);
    check(walked > 0.3, `holding ${key} moved the player only ${walked.toFixed(3)} units (from ${JSON.stringify(before)} to ${JSON.stringify(after)})`);
  }

  const locked = await game.evaluate(() => document.pointerLockElement !== null);
  const before = (await game.waitFrames(2)).player;
  let x = canvas.x + canvas.w / 2;
  const y = canvas.y + canvas.h / 2;
  for (let i = 0; i < 10; ++i) {
    x += 30;
    await game.page.mouse.move(x, y);
    await game.waitFrames(1);
  }
  const settled = await game.waitFrames(3);
  t.info(`school at 1280x720: ${settled.fps} fps, ${Number(settled.frameMs).toFixed(1)} ms engine+draw per frame`);
  const after = settled.player;
  const turned = yawDifference(before.yaw, after.yaw);
  t.info(`mouse moved 300 px right with the pointer ${locked ? 'locked' : 'not locked'}: turned ${turned.toFixed(1)} degrees`);
  check(turned > 5, `moving the mouse 300 px turned the player only ${turned.toFixed(2)} degrees (pointer ${locked ? 'locked' : 'not locked'}, yaw ${before.yaw} to ${after.yaw})`);
}
