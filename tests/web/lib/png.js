// Decodes the PNG screenshots chromium hands back (8-bit grey, grey+alpha, RGB, RGBA or
// palette; not interlaced) into RGBA pixels, so the tests can look at what was drawn.
import { inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// Colour type -> samples per pixel.
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

/// Returns {width, height, rgba} with rgba a Uint8Array of width*height*4 bytes.
export function decodePng(buffer) {
  if (!buffer.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  let palette = null, alphas = null;
  const idat = [];
  let ended = false;
  for (let at = 8; at + 8 <= buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (data.length !== length) throw new Error(`PNG chunk ${kind} is cut short`);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      type = data[9];
      interlace = data[12];
    } else if (kind === 'PLTE') palette = data;
    else if (kind === 'tRNS') alphas = data;
    else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') {
      ended = true;
      break;
    }
    at += 12 + length;
  }
  if (!ended) throw new Error('PNG file is cut short (no IEND chunk)');
  const channels = CHANNELS[type];
  if (!width || !height || depth !== 8 || channels === undefined || interlace !== 0)
    throw new Error(`unsupported PNG: ${width}x${height}, depth ${depth}, colour type ${type}, interlace ${interlace}`);
  if (type === 3 && !palette) throw new Error('palette PNG without a palette');

  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) throw new Error('PNG image data is cut short');
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = y * (stride + 1) + 1;
    const out = y * stride;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[out + x - channels] : 0;
      const b = y > 0 ? rows[out + x - stride] : 0;
      const c = x >= channels && y > 0 ? rows[out + x - stride - channels] : 0;
      const v = raw[src + x];
      let predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) >> 1; break;
        case 4: predicted = paeth(a, b, c); break;
        default: throw new Error(`PNG row ${y} has unknown filter ${filter}`);
      }
      rows[out + x] = (v + predicted) & 0xff;
    }
  }

  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0, n = width * height; i < n; ++i) {
    const s = i * channels;
    let r, g, b, alpha = 255;
    if (type === 3) {
      const k = rows[s];
      r = palette[k * 3]; g = palette[k * 3 + 1]; b = palette[k * 3 + 2];
      if (alphas && k < alphas.length) alpha = alphas[k];
    } else if (type === 0 || type === 4) {
      r = g = b = rows[s];
      if (type === 4) alpha = rows[s + 1];
    } else {
      r = rows[s]; g = rows[s + 1]; b = rows[s + 2];
      if (type === 6) alpha = rows[s + 3];
    }
    rgba.set([r, g, b, alpha], i * 4);
  }
  return { width, height, rgba };
}
