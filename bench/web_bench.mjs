// The browser build against its budgets, in Debian's headless chromium on localhost: how soon the
// menu answers after navigation, what is downloaded until then, the painting screen's frame
// times while a finger paints, and the memory the page holds. Reports; asserts nothing.
//   node bench/web_bench.mjs            (after scripts/web --build-only and npm ci in tests/web)
import { isVisible, launch, nextFrame, serveSite, stroke, tap, waitFor } from '../tests/web/lib.mjs';

const MiB = 1024 * 1024;
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

const server = await serveSite();
const browser = await launch();
const { page, ratio } = browser;
try {
  const start = Date.now();
  await page.goto(server.url, { waitUntil: 'domcontentloaded' });
  // The menu runs once its grid is built, under the title card the game shows for its first
  // three seconds; it takes taps once the card has gone.
  let state = await waitFor(page, 'the menu', (s) => s.scene.name === 'Main' && s.components.MainUiHandler?.gridBuilt, 30000);
  const menuMs = Date.now() - start;
  const firstBytes = server.stats.sent;
  const firstFiles = server.stats.requests.slice();
  state = await waitFor(page, 'the tutorial', (s) => isVisible(s, 'CloseTutorial'), 30000);
  const tapsMs = Date.now() - start;

  await tap(page, ratio, state, 'CloseTutorial');
  state = await waitFor(page, 'the menu without the tutorial', (s) => !isVisible(s, 'CloseTutorial'));
  await tap(page, ratio, state, '0', 'Normal');
  state = await waitFor(page, 'the painting screen', (s) => s.scene.name === 'Painter' && s.components.MobilePaint?.usable, 30000);
  await nextFrame(page, 30);
  await page.evaluate(() => { Module.hbPage.frameTimes = []; });
  const picture = state.objects.find((o) => o.name === 'Picture' && o.components.includes('MobilePaint'));
  const [px, py, pw, ph] = picture.rect.map((v) => v / ratio);
  for (let i = 0; i < 30; i++) {
    const y = py + ph * (0.15 + 0.7 * (i / 30));
    await stroke(page, { x: px + pw * 0.1, y }, { x: px + pw * 0.9, y }, 8);
  }
  const frames = await page.evaluate(() => Module.hbPage.frameTimes.slice());
  const memory = await page.evaluate(() => ({ wasm: Module.HEAPU8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
  const metrics = await page.metrics();

  const rows = [
    ['menu running after navigation', `${menuMs} ms`, 'at most 3000 ms'],
    ['menu taking taps (title card gone)', `${tapsMs} ms`, 'the card itself lasts 3 s'],
    ['downloaded until then', `${(firstBytes / MiB).toFixed(2)} MiB (${firstFiles.length} files)`, 'at most 12 MB'],
    ['painting frames', `${frames.length} frames, p50 ${quantile(frames, 0.5).toFixed(2)} ms, p99 ${quantile(frames, 0.99).toFixed(2)} ms, max ${Math.max(...frames).toFixed(2)} ms`, 'p99 under 16 ms'],
    ['memory', `wasm heap ${(memory.wasm / MiB).toFixed(0)} MiB + JS heap ${((memory.js || metrics.JSHeapUsedSize) / MiB).toFixed(1)} MiB`, 'under 256 MiB'],
  ];
  for (const [what, figure, budget] of rows) console.log(`${what.padEnd(36)} ${figure.padEnd(64)} (${budget})`);
  console.log(`files until the menu: ${firstFiles.map((r) => `${r.path} ${(r.bytes / 1024).toFixed(0)} KiB`).join(', ')}`);
} finally {
  await browser.close();
  await server.close();
}
