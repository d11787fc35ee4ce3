// What the browser story and the web benchmark share: a static server for build/web that counts
// what it sends, Debian's chromium driven through puppeteer-core, and the game's own state read
// from the page (the same JSON dump the headless program writes).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.HB_WEB_SITE || path.resolve(here, '../../build/web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Serves the site on 127.0.0.1 (a free port); `sent` adds up the bytes of every response.
export async function serveSite(dir = siteDir) {
  const stats = { sent: 0, requests: [] };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const rel = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(dir, rel);
    if (!file.startsWith(path.resolve(dir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const body = fs.readFileSync(file);
    stats.sent += body.length;
    stats.requests.push({ path: rel, bytes: body.length });
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, stats, close: () => new Promise((r) => server.close(r)) };
}

function findChromium() {
  if (process.env.HB_CHROMIUM) return process.env.HB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set HB_CHROMIUM)');
}

// A phone by default: 390 x 844 CSS pixels at ratio 3, touch.
export async function launch({ width = 390, height = 844, ratio = 3, mobile = true } = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'huebrush-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required',
           // Chromium refuses to start as root with its sandbox; players are never root.
           ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  const close = async () => {
    await browser.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, page, errors, ratio, close };
}

// The game's state dump, or null while the program is not running yet.
export async function gameState(page) {
  const text = await page.evaluate(() => {
    const M = window.Module;
    if (!M || !M.calledRun || !M.ccall) return null;
    return M.ccall('hb_state_json', 'string', [], []);
  });
  return text ? JSON.parse(text) : null;
}

export async function waitFor(page, what, predicate, timeoutMs = 20000) {
  const start = Date.now();
  for (;;) {
    const state = await gameState(page);
    if (state && predicate(state)) return state;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export function* objects(state) {
  const stack = [...state.objects];
  while (stack.length) {
    const o = stack.pop();
    yield o;
    stack.push(...(o.children || []));
  }
}

// The one active object of that name (and tag), as the script runner's `tap` finds it.
export function findObject(state, name, tag) {
  const found = [...objects(state)].filter((o) => o.name === name && o.activeInHierarchy && (!tag || o.tag === tag));
  if (found.length !== 1) throw new Error(`${found.length} active objects named ${name}${tag ? ' tagged ' + tag : ''}`);
  return found[0];
}

// Whether an active object of that name is in the scene.
export const isVisible = (state, name) => [...objects(state)].some((o) => o.name === name && o.activeInHierarchy);

// Canvas pixels (the dump's) to CSS pixels (what touches use).
export function centre(object, ratio) {
  const [x, y, w, h] = object.rect;
  return { x: (x + w / 2) / ratio, y: (y + h / 2) / ratio };
}

export const nextFrame = (page, n = 1) =>
  page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const tick = () => (--left <= 0 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);

export async function tap(page, ratio, state, name, tag) {
  const c = centre(findObject(state, name, tag), ratio);
  await page.touchscreen.touchStart(c.x, c.y);
  await nextFrame(page, 2);
  await page.touchscreen.touchEnd();
  await nextFrame(page, 2);
}

// One finger from `from` to `to` (CSS pixels), a frame between moves so every frame sees it.
export async function stroke(page, from, to, steps = 3) {
  await page.touchscreen.touchStart(from.x, from.y);
  await nextFrame(page);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await nextFrame(page);
  }
  await page.touchscreen.touchEnd();
  await nextFrame(page);
}
