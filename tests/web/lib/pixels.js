// Measures on decoded screenshots: how many colours a region holds and how much of it is light
// or dark, enough to tell a drawn screen from a blank one without comparing to a picture.

/// Rounds a rectangle in image pixels and clips it to the image.
function clip(image, rect) {
  const x0 = Math.max(0, Math.floor(rect.x));
  const y0 = Math.max(0, Math.floor(rect.y));
  const x1 = Math.min(image.width, Math.ceil(rect.x + rect.w));
  const y1 = Math.min(image.height, Math.ceil(rect.y + rect.h));
  if (x1 <= x0 || y1 <= y0) throw new Error(`region ${JSON.stringify(rect)} lies outside the ${image.width}x${image.height} screenshot`);
  return { x0, y0, x1, y1 };
}

function wholeImage(image) {
  return { x: 0, y: 0, w: image.width, h: image.height };
}

/// Number of distinct RGB colours in `rect` (the whole image by default).
export function distinctColours(image, rect = wholeImage(image)) {
  const { x0, y0, x1, y1 } = clip(image, rect);
  const seen = new Set();
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * image.width + x) * 4;
      seen.add((image.rgba[i] << 16) | (image.rgba[i + 1] << 8) | image.rgba[i + 2]);
    }
  }
  return seen.size;
}

/// Fractions of `rect` that are light (luma >= `light`) and dark (luma <= `dark`), luma 0..255.
export function lightAndDark(image, rect = wholeImage(image), { light = 180, dark = 70 } = {}) {
  const { x0, y0, x1, y1 } = clip(image, rect);
  let lightCount = 0, darkCount = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * image.width + x) * 4;
      const luma = 0.2126 * image.rgba[i] + 0.7152 * image.rgba[i + 1] + 0.0722 * image.rgba[i + 2];
      if (luma >= light) ++lightCount;
      else if (luma <= dark) ++darkCount;
    }
  }
  const total = (x1 - x0) * (y1 - y0);
  return { light: lightCount / total, dark: darkCount / total };
}
