// The one assertion the cases need: a condition and the message that says what went wrong.
export function check(condition, message) {
  if (!condition) throw new Error(typeof message === 'function' ? message() : message);
}

/// Distance on the floor (x, z) between two player placements.
export function floorDistance(a, b) {
  return Math.hypot(a.x - b.x, a.z - b.z);
}

/// The smallest turn between two yaw angles [degrees].
export function yawDifference(a, b) {
  const d = (((a - b) % 360) + 540) % 360 - 180;
  return Math.abs(d);
}
