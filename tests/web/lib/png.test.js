// The PNG reader against chromium's own decoder: the same bytes give the same pixels. The
// files are a chromium screenshot and PNGs written here with every colour type the reader
// takes and every row filter, so each decoding path meets an independent reading.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { deflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { decodePng } from './png.js';

let browser;
let page;
before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  page = await browser.newPage();
});
after(() => browser?.close());

/// Chromium's decoding of `png`: [width, height, rgba as a plain array].
async function chromiumDecode(png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
    const context = canvas.getContext('2d', { colorSpace: 'srgb' });
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    return [canvas.width, canvas.height, Array.from(data)];
  }, png.toString('base64'));
}

/// Compares alpha everywhere and colour where opaque: the canvas keeps colours premultiplied,
/// so a translucent pixel's colour comes back rounded.
function assertSamePixels(ours, [width, height, theirs], what) {
  assert.equal(ours.width, width, `${what}: width`);
  assert.equal(ours.height, height, `${what}: height`);
  let opaque = 0;
  for (let i = 0; i < width * height; ++i) {
    const where = `${what}: pixel ${i % width},${Math.floor(i / width)}`;
    const a = ours.rgba[i * 4 + 3];
    assert.equal(a, theirs[i * 4 + 3], `${where} alpha`);
    if (a !== 255) continue;
    ++opaque;
    for (let c = 0; c < 3; ++c) assert.equal(ours.rgba[i * 4 + c], theirs[i * 4 + c], `${where} channel ${c}`);
  }
  assert.ok(opaque > 0, `${what}: no opaque pixel to compare`);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(kind, data) {
  const body = Buffer.concat([Buffer.from(kind, 'latin1'), data]);
  const out = Buffer.alloc(body.length + 8);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), body.length + 4);
  return out;
}

/// A PNG of `rows` (unfiltered samples) whose row y uses filter y % 5.
function writePng(width, type, channels, rows, extraChunks = []) {
  const stride = width * channels;
  const predictor = [
    () => 0,
    (a) => a,
    (a, b) => b,
    (a, b) => (a + b) >> 1,
    (a, b, c) => {
      const p = a + b - c;
      const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
      return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    },
  ];
  const filtered = Buffer.alloc((stride + 1) * rows.length);
  rows.forEach((row, y) => {
    const filter = y % 5;
    filtered[y * (stride + 1)] = filter;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? row[x - channels] : 0;
      const b = y > 0 ? rows[y - 1][x] : 0;
      const c = x >= channels && y > 0 ? rows[y - 1][x - channels] : 0;
      filtered[y * (stride + 1) + 1 + x] = (row[x] - predictor[filter](a, b, c)) & 0xff;
    }
  });
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(rows.length, 4);
  header.set([8, type, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    ...extraChunks,
    // Split in two so the reader has to join image data chunks.
    ...(() => {
      const data = deflateSync(filtered);
      const half = data.length >> 1;
      return [chunk('IDAT', data.subarray(0, half)), chunk('IDAT', data.subarray(half))];
    })(),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/// Gradients, noise and both, so neighbouring samples differ in every direction.
function samples(width, height, channels, limit = 256) {
  let seed = 12345;
  return Array.from({ length: height }, (_, y) => {
    const row = new Uint8Array(width * channels);
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < channels; ++c) {
        seed = (seed * 1103515245 + 12345) & 0x7fffffff;
        // Rows of small noise make the Paeth predictor's ties common.
        const gradient = x * 7 + y * 3 * (c + 1);
        const value = [gradient + (seed & 63), (seed >> 4) & 15, gradient][y % 3] % limit;
        // The last sample of grey+alpha and RGBA is alpha: mostly opaque, some translucent.
        row[x * channels + c] = (channels === 2 || channels === 4) && c === channels - 1 ? (x % 4 ? 255 : value) : value;
      }
    }
    return row;
  });
}

test('PNGs of each colour type with every row filter decode as chromium decodes them', async () => {
  const width = 101;
  const height = 30; // each filter on rows of each kind of samples, twice
  const palette = Buffer.from(Array.from({ length: 40 * 3 }, (_, i) => (i * 37) % 256));
  const paletteAlpha = Buffer.from(Array.from({ length: 40 }, (_, i) => (i % 5 ? 255 : i * 6)));
  const cases = [
    { what: 'grey', type: 0, channels: 1 },
    { what: 'RGB', type: 2, channels: 3 },
    { what: 'palette with transparency', type: 3, channels: 1, limit: 40, extra: [chunk('PLTE', palette), chunk('tRNS', paletteAlpha)] },
    { what: 'grey with alpha', type: 4, channels: 2 },
    { what: 'RGBA', type: 6, channels: 4 },
  ];
  for (const { what, type, channels, limit, extra = [] } of cases) {
    const png = writePng(width, type, channels, samples(width, height, channels, limit), extra);
    assertSamePixels(decodePng(png), await chromiumDecode(png), what);
  }
});

test('a chromium screenshot decodes as chromium decodes it', async () => {
  await page.setViewport({ width: 160, height: 90 });
  await page.setContent(`<canvas id=c width=160 height=90 style="position:fixed;left:0;top:0"></canvas><script>
    const g = document.getElementById('c').getContext('2d');
    const data = g.createImageData(160, 90);
    let seed = 7;
    for (let i = 0; i < data.data.length; i += 4) {
      seed = (seed * 1103515245 + 12345) & 0x7fffffff;
      const x = (i / 4) % 160, y = Math.floor(i / 4 / 160);
      data.data.set([x * 1.5, y * 2.8, y < 45 ? seed & 255 : (x ^ y) & 255, 255], i);
    }
    g.putImageData(data, 0, 0);
  </script>`);
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  assertSamePixels(decodePng(png), await chromiumDecode(png), 'screenshot');
});

test('damaged and unsupported files are refused with a reason', () => {
  const good = writePng(8, 2, 3, samples(8, 4, 3));
  const sixteenBit = Buffer.from(good);
  sixteenBit[8 + 8 + 8] = 16; // IHDR's bit depth
  const cases = [
    { what: 'not a PNG', bytes: Buffer.from('GIF89a not at all'), message: /not a PNG/ },
    { what: 'cut inside a chunk', bytes: good.subarray(0, 40), message: /cut short/ },
    { what: '16 bits per sample', bytes: sixteenBit, message: /unsupported PNG.*depth 16/ },
  ];
  for (const { what, bytes, message } of cases) assert.throws(() => decodePng(bytes), message, what);
});
