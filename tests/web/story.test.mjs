// A player in a phone's browser. First visit: the page loads, the tutorial closes, picture 1 opens
// and is painted with touches, Done rates it, it is shared, the next picture opens, and after a
// reload the menu shows picture 2 open and picture 1's painted thumbnail. Then: a pinch zooms, a
// dropper mixes paint, the sound runs and the back gesture goes back to the menu.
// Needs the web build (scripts/web --build-only).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { centre, findObject, gameState, isVisible, launch, nextFrame, objects, serveSite, siteDir, stroke, tap, waitFor } from './lib.mjs';

const shots = process.env.HB_WEB_SHOTS;  // a folder to keep the story's screenshots in
let server, browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'huebrush.wasm')), `no web build in ${siteDir}: run scripts/web --build-only`);
  server = await serveSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function shot(name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await browser.page.screenshot({ path: path.join(shots, name) });
}

// The menu answers once its title card (the loading panel) has gone.
const inMenu = (s) => s.scene.name === 'Main' && s.components.MainUiHandler?.gridBuilt && !isVisible(s, 'loadingPanel');
const menuTile = (s, name) => s.components.MainUiHandler.tiles.find((t) => t.tag === 'Normal' && t.name === name);

// A control that has come to rest (the result card's buttons grow in one after the other): the
// same rectangle and scale a few frames apart.
async function settled(page, name) {
  let last = '';
  for (let i = 0; i < 100; i++) {
    const state = await gameState(page);
    const o = [...objects(state)].find((x) => x.name === name && x.activeInHierarchy);
    const now = o ? JSON.stringify([o.rect, o.scale]) : '';
    if (now && now === last) return state;
    last = now;
    await nextFrame(page, 5);
  }
  throw new Error(`${name} never came to rest`);
}

// The tutorial follows the title card at every start of the game, a reload included.
async function closeTutorial(page, ratio) {
  await waitFor(page, 'the menu', inMenu, 30000);
  const state = await waitFor(page, 'the tutorial', (s) => isVisible(s, 'CloseTutorial'), 5000);
  await tap(page, ratio, state, 'CloseTutorial');
  await waitFor(page, 'the tutorial to close', (s) => !isVisible(s, 'CloseTutorial'));
}

// The reference colouring as the page itself fetches it, sampled every `step` texels.
async function sampleReference(page, picture, step) {
  return page.evaluate(async (n, every) => {
    const blob = await (await fetch(`assets/Mixer/${n}Org.png`)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const data = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const rows = [];
    for (let v = every / 2; v < bitmap.height; v += every) {
      const row = [];
      for (let u = every / 2; u < bitmap.width; u += every) {
        const i = (Math.floor(v) * bitmap.width + Math.floor(u)) * 4;
        row.push([data[i], data[i + 1], data[i + 2]]);
      }
      rows.push({ v, row });
    }
    return { width: bitmap.width, height: bitmap.height, rows };
  }, picture, step);
}

// Paints the picture as a careful child would: each stretch of a row in the colour button closest
// to what the picture should be there, one colour at a time.
async function paintLikeTheReference(page, ratio, state) {
  const picture = [...objects(state)].find((o) => o.components.includes('MobilePaint'));
  const [px, py, pw, ph] = picture.rect;
  const buttons = [...Array(8).keys()].map((i) => findObject(state, `ColorButton${i}`));
  const colours = buttons.map((b) => b.color.slice(0, 3).map((c) => Math.floor(c * 255)));

  // Where the paint lands relative to the finger: read off the marker with a finger down.
  const finger = { x: (px + pw / 2) / ratio, y: (py + ph / 2) / ratio };
  await page.touchscreen.touchStart(finger.x, finger.y);
  await nextFrame(page, 2);
  const marker = centre(findObject(await gameState(page), 'pointer'), ratio);
  await page.touchscreen.touchEnd();
  await nextFrame(page);
  const offset = { x: marker.x - finger.x, y: marker.y - finger.y };
  if (process.env.HB_WEB_DEBUG) console.log("paint offset", offset, "picture", picture.rect);

  const step = 8;
  const ref = await sampleReference(page, 1, step);
  const radius = state.components.MobilePaint.brushSize;
  const rowEvery = Math.max(1, Math.round((1.5 * radius) / step));
  const nearest = ([r, g, b]) => {
    if (Math.max(r, g, b) < 70) return -1;  // an outline: paint stops there anyway
    let best = 0, bestD = Infinity;
    colours.forEach(([cr, cg, cb], i) => {
      const d = (r - cr) ** 2 + (g - cg) ** 2 + (b - cb) ** 2;
      if (d < bestD) [best, bestD] = [i, d];
    });
    return best;
  };
  const toFinger = (u, v) => ({ x: (px + (u / ref.width) * pw) / ratio - offset.x, y: (py + (v / ref.height) * ph) / ratio - offset.y });
  const runs = new Map();
  ref.rows.forEach(({ v, row }, r) => {
    if (r % rowEvery) return;
    let start = 0;
    for (let i = 1; i <= row.length; i++) {
      if (i < row.length && nearest(row[i]) === nearest(row[start])) continue;
      const colour = nearest(row[start]);
      if (colour >= 0) {
        if (!runs.has(colour)) runs.set(colour, []);
        runs.get(colour).push([toFinger(start * step + step / 2, v), toFinger((i - 1) * step + step / 2, v)]);
      }
      start = i;
    }
  });
  for (const [colour, strokes] of runs) {
    await tap(page, ratio, await gameState(page), `ColorButton${colour}`);
    if (process.env.HB_WEB_DEBUG) console.log("colour", colour, strokes.length, "strokes", strokes[0], (await gameState(page)).scene.name);
    for (const [from, to] of strokes) await stroke(page, from, to, 2);
  }
}

test('a first visit paints picture 1, earns its stars, shares it and finds picture 2 open after a reload', async () => {
  const { page, ratio, errors } = browser;
  await page.goto(server.url, { waitUntil: 'load' });
  await closeTutorial(page, ratio);
  let state = await gameState(page);
  assert.equal(menuTile(state, '1').locked, true, 'picture 2 starts locked');
  await shot('1-menu.png');

  await tap(page, ratio, state, '0', 'Normal');
  state = await waitFor(page, 'the painting screen', (s) => s.scene.name === 'Painter' && s.components.MobilePaint?.usable, 30000);
  await shot('2-painting.png');
  const before = state.components.MobilePaint.coloredPixelsCount;
  await paintLikeTheReference(page, ratio, state);
  state = await gameState(page);
  assert.ok(state.components.MobilePaint.coloredPixelsCount > before + 100000, 'the touches painted the picture');
  await shot('3-painted.png');

  await tap(page, ratio, state, 'DoneeButton');
  state = await waitFor(page, 'the rating', (s) => s.preferences.CurrentPuzzle === 2, 10000);
  await page.waitForFunction(() => {
    try { return Module.FS.stat('/data/Mixer/TargetTexture/1.png').size > 0 && Module.hbPage.idle(); } catch { return false; }
  }, { timeout: 10000 });
  await nextFrame(page, 30);
  await shot('4-result.png');

  // Sharing asks a grown-up first (press and hold), then hands the picture and the invitation to
  // the browser: its share sheet, or where it has none a download and the clipboard.
  state = await settled(page, 'ShareButton');
  await tap(page, ratio, state, 'ShareButton');
  state = await waitFor(page, 'the grown-up check', (s) => isVisible(s, 'GrownUpHold'), 5000);
  const hold = centre(findObject(state, 'GrownUpHold'), ratio);
  await page.touchscreen.touchStart(hold.x, hold.y);
  await new Promise((r) => setTimeout(r, 3500));
  await page.touchscreen.touchEnd();
  await page.waitForFunction(() => Module.hbPage.lastShare, { timeout: 10000 });
  const shared = await page.evaluate(() => ({ ...Module.hbPage.lastShare, downloads: Module.hbPage.downloads || [],
                                              copied: Module.hbPage.copied || '', webShare: !!navigator.share }));
  assert.equal(shared.files.length, 1, 'the picture goes with the share');
  assert.match(shared.text, /store\/apps\/details\?id=/, 'the invitation carries the store link');
  if (!shared.webShare) {
    assert.deepEqual(shared.downloads, shared.files, 'without a share sheet the picture is downloaded');
    assert.equal(shared.copied, shared.text, 'and the invitation copied');
  }
  await tap(page, ratio, await gameState(page), 'NextPuzzleButton');
  state = await waitFor(page, 'picture 2', (s) => s.scene.name === 'Painter' && s.GameConfig.regionNumber === 2 &&
                                              s.components.MobilePaint?.usable, 30000);

  await page.reload({ waitUntil: 'load' });
  await closeTutorial(page, ratio);
  state = await waitFor(page, 'the thumbnails', (s) => menuTile(s, '0').thumbnail === 'Mixer/TargetTexture/1.png', 10000);
  assert.equal(menuTile(state, '1').locked, false, 'picture 2 is open after the reload');
  await shot('5-menu-after-reload.png');
  assert.deepEqual(errors, []);
});

// Two fingers at once, as the browser reports them (the page must not zoom itself).
async function pinch(page, centreAt, from, to, steps = 8) {
  const client = await page.createCDPSession();
  const points = (d) => [{ x: centreAt.x - d / 2, y: centreAt.y, id: 0 }, { x: centreAt.x + d / 2, y: centreAt.y, id: 1 }];
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
  await nextFrame(page);
  for (let i = 1; i <= steps; i++) {
    await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(from + ((to - from) * i) / steps) });
    await nextFrame(page);
  }
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page, 2);
  await client.detach();
}

test('two fingers zoom, a dropper mixes, sound starts on the first touch and the back gesture is the back key', async () => {
  const { page, ratio, errors } = browser;
  await page.goto(server.url, { waitUntil: 'load' });
  await closeTutorial(page, ratio);
  assert.equal(await page.evaluate(() => Module.SDL2?.audioContext?.state), 'running', 'sound plays after the first touch');
  await tap(page, ratio, await gameState(page), '0', 'Normal');
  let state = await waitFor(page, 'the painting screen', (s) => s.scene.name === 'Painter' && s.components.MobilePaint?.usable, 30000);
  const picture = [...objects(state)].find((o) => o.components.includes('MobilePaint'));
  const mid = centre(picture, ratio);
  const zoomBefore = state.components.CameraPan.orthographicSize;
  await pinch(page, mid, 60, 260);
  state = await gameState(page);
  assert.ok(state.components.CameraPan.orthographicSize < zoomBefore * 0.9,
            `the pinch zoomed in (${zoomBefore} -> ${state.components.CameraPan.orthographicSize})`);
  assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'the page itself did not zoom');
  await shot('6-zoomed.png');

  // A drop of red into the bowl makes the mix red, and red is what the brush then paints.
  // The dropper is held by its body and lets go of its drop where its tip meets the bowl.
  const dropperObject = findObject(state, 'Dropper0');
  const dropper = centre(dropperObject, ratio);
  const tip = centre(dropperObject.children.find((c) => c.name === 'Tip'), ratio);
  const bowl = centre(findObject(state, 'Mixer'), ratio);
  await stroke(page, dropper, { x: dropper.x + bowl.x - tip.x, y: dropper.y + bowl.y - tip.y }, 12);
  const red = findObject(state, 'ColorButton0').color.slice(0, 3).map((c) => Math.floor(c * 255));
  const isRed = (paint) => red.every((c, i) => Math.abs(c - paint[i]) <= 40);
  state = await waitFor(page, 'the red drop to reach the brush', (s) => s.components.ColorMixer.allColors.length === 1 &&
                                                                     isRed(s.components.MobilePaint.paintColor), 5000);
  await shot('7-mixed.png');

  // The browser's back gesture is the game's back key: the painting screen goes back to the menu
  // and the page stays where it is.
  const address = page.url();
  await page.evaluate(() => history.back());
  await waitFor(page, 'the menu after going back', (s) => s.scene.name === 'Main', 15000);
  assert.equal(page.url(), address);
  assert.deepEqual(errors, []);
});
