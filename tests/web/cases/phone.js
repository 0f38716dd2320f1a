// A phone in landscape: taps lead from the launch warning through the menu into the school,
// where the on-screen controls show; one thumb on the stick and the other swiping at the same
// time walk and turn the player; turning the phone to portrait and back resizes the game.
import { check, floorDistance, yawDifference } from '../lib/check.js';
import { checkCanvasFills, tapIntoSchool } from '../lib/flow.js';
import { distinctColours } from '../lib/pixels.js';

export const name = 'phone';
export const title = 'phone: taps into the school, walks and looks with two fingers, rotates';

const LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { ...LANDSCAPE, width: 390, height: 844, isLandscape: false };

// Where the controls sit, in units of a canvas 1280 wide: the stick's rest centre in the lower
// left, and a point in the swipe zone right of the stick and above the item bar.
const STICK = { x: 170, fromBottom: 190 };
const KNOB_TRAVEL = 90;
const LOOK = { x: 560, fromBottom: 330 };
const SWIPE = 260; // [canvas units] rightwards

export async function run(t) {
  const game = await t.launch(LANDSCAPE);
  let state = await tapIntoSchool(game, t.url({ seed: 1 }));
  check(state.audioUnlocked === true, 'after the taps into the school the audio is still locked (audioUnlocked false)');
  state = await game.waitFor('the on-screen controls (touchControls true)', (s) => s.touchControls === true, 15000);
  checkCanvasFills(state, LANDSCAPE.width, LANDSCAPE.height);
  const { image } = await game.screenshot();
  const colours = distinctColours(image);
  check(colours > 64, `the school on the phone has only ${colours} distinct colours: blank or nearly so`);

  // Both thumbs: the left one pushes the stick forward and holds it, the right one swipes
  // rightwards; every event carries both fingers.
  const canvas = await game.canvasRect();
  const unit = canvas.w / 1280;
  const at = (p) => ({ x: canvas.x + p.x * unit, y: canvas.y + canvas.h - p.fromBottom * unit });
  const stick = { ...at(STICK), id: 0 };
  const look = { ...at(LOOK), id: 1 };
  const before = state.player;
  await game.touch('touchStart', [stick]);
  await game.touch('touchStart', [stick, look]);
  await game.waitFrames(2);
  const steps = 12;
  for (let i = 1; i <= steps; ++i) {
    const f = i / steps;
    await game.touch('touchMove', [
      { ...stick, y: stick.y - KNOB_TRAVEL * unit * f },
      { ...look, x: look.x + SWIPE * unit * f },
    ]);
    await game.waitFrames(1);
  }
  // The stick held forward keeps walking while the look finger rests.
  const held = { ...stick, y: stick.y - KNOB_TRAVEL * unit };
  const heldLook = { ...look, x: look.x + SWIPE * unit };
  for (let i = 0; i < 10; ++i) {
    await game.touch('touchMove', [held, heldLook]);
    await game.waitFrames(1);
  }
  await game.touch('touchEnd', []);
  const settled = await game.waitFrames(3);
  t.info(`school on the phone: ${settled.fps} fps, ${Number(settled.frameMs).toFixed(1)} ms engine+draw per frame`);
  const after = settled.player;
  check(after, 'the player is gone after the two-finger drag');
  const walked = floorDistance(before, after);
  const turned = yawDifference(before.yaw, after.yaw);
  t.info(`two thumbs: walked ${walked.toFixed(2)} units, turned ${turned.toFixed(1)} degrees`);
  check(walked > 0.5, `the stick held forward moved the player only ${walked.toFixed(3)} units (from ${JSON.stringify(before)} to ${JSON.stringify(after)})`);
  check(turned > 5, `the swipe turned the player only ${turned.toFixed(2)} degrees (yaw ${before.yaw} to ${after.yaw})`);

  // Turning the phone: the game follows to portrait and back.
  for (const viewport of [PORTRAIT, LANDSCAPE]) {
    await game.page.setViewport(viewport);
    const turnedState = await game.waitFor(`state().canvas to follow the ${viewport.width}x${viewport.height} viewport`,
      (s) => Math.abs(s.canvas.width - viewport.width) <= 1 && Math.abs(s.canvas.height - viewport.height) <= 1, 15000);
    check(turnedState.canvas.pixelRatio === viewport.deviceScaleFactor,
      `state().canvas.pixelRatio is ${turnedState.canvas.pixelRatio}, the phone's ${viewport.deviceScaleFactor}`);
    const drawn = await game.waitFrames(3);
    checkCanvasFills(drawn, viewport.width, viewport.height);
    const element = await game.canvasRect();
    t.info(`${viewport.isLandscape ? 'landscape' : 'portrait'}: canvas ${element.w}x${element.h} CSS px, drawing buffer ${element.bufferWidth}x${element.bufferHeight}`);
  }
}
