// The test server: the content types the browser insists on, no caching, and nothing served
// from outside its folder however the path is spelled.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { resolveUnder, serveFolder } from './server.js';

let parent;
let root;
let server;
before(async () => {
  parent = await mkdtemp(path.join(os.tmpdir(), 'orbel-web-server-'));
  root = path.join(parent, 'site');
  await mkdir(path.join(root, 'fonts'), { recursive: true });
  await writeFile(path.join(parent, 'secret.txt'), 'outside');
  for (const name of ['index.html', 'orbel.js', 'orbel.wasm', 'orbel.data', 'manifest.webmanifest', 'fonts/a b.ttf'])
    await writeFile(path.join(root, name), `contents of ${name}`);
  server = await serveFolder(root);
});
after(async () => {
  await server?.close();
  await rm(parent, { recursive: true, force: true });
});

test('files come with their content type and without caching', async () => {
  const cases = [
    ['', 'text/html; charset=utf-8', 'index.html'],
    ['orbel.js', 'text/javascript; charset=utf-8', 'orbel.js'],
    ['orbel.wasm', 'application/wasm', 'orbel.wasm'],
    ['orbel.data', 'application/octet-stream', 'orbel.data'],
    ['manifest.webmanifest', 'application/manifest+json', 'manifest.webmanifest'],
    ['fonts/a%20b.ttf?v=2', 'font/ttf', 'fonts/a b.ttf'],
  ];
  for (const [url, type, file] of cases) {
    const response = await fetch(server.url + url);
    assert.equal(response.status, 200, url);
    assert.equal(response.headers.get('content-type'), type, url);
    assert.equal(response.headers.get('cache-control'), 'no-store', url);
    assert.equal(await response.text(), `contents of ${file}`, url);
  }
});

test('a missing file is a 404 and is listed; other methods are refused', async () => {
  assert.equal((await fetch(server.url + 'nothing.js')).status, 404);
  assert.ok(server.missing.includes('/nothing.js'));
  assert.equal((await fetch(server.url + 'orbel.js', { method: 'POST', body: 'x' })).status, 405);
});

test('paths that climb out of the folder are refused', async () => {
  for (const spelled of ['../secret.txt', '..%2fsecret.txt', '%2e%2e/secret.txt', 'fonts/..%2f..%2fsecret.txt', '%00', '%E0%A4%A']) {
    const file = resolveUnder(root, '/' + spelled);
    assert.ok(file === null || file === root || file.startsWith(root + path.sep), `${spelled} maps to ${file}`);
  }
  // Whatever the spelling, the server never hands out the file beside its folder.
  for (const spelled of ['..%2fsecret.txt', '%2e%2e%2fsecret.txt', 'fonts/..%2f..%2fsecret.txt']) {
    const response = await fetch(server.url + spelled);
    assert.notEqual(await response.text(), 'outside', spelled);
  }
});
