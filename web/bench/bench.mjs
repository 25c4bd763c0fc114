// Figures of the browser program (not tests), in headless Chromium and Firefox ESR, in
// WebKitGTK (on the display it is given) and in WPE WebKit: the site's sizes; page load ->
// first board frame beside a bare page with one canvas served the same way; click -> painted
// disc, at device pixel ratios 1 and 3 where the browser can be given a ratio; the computer's
// reply delay; the page's memory. Each load is cold: a fresh browser context (in WebKit a
// fresh WebDriver session), nothing cached, no service worker yet.
//
//   node bench.mjs --site SITE --modules NODE_MODULES --out FOLDER [--loads N] [--moves N]
import {readdirSync, readFileSync, statSync, writeFileSync, appendFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {createRequire} from 'node:module';
import {extname, join, normalize, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import * as launchSettings from '../e2e/browsers.mjs';
import {legalMoves} from './legal_moves.mjs';
import {launch as launchWebDriver, WEBKITGTK, WPE} from '../e2e/webdriver.mjs';

const HERE = new URL('.', import.meta.url).pathname;
const options = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, words) => {
  if (word.startsWith('--')) pairs.push([word.slice(2), words[i + 1]]);
  return pairs;
}, []));
const require = createRequire(join(resolve(options.modules), 'noop.js'));
const puppeteer = require('puppeteer-core');
const LOADS = Number(options.loads || 15);
const MOVES = Number(options.moves || 20);
const site = resolve(options.site);
const figuresFile = join(resolve(options.out), 'figures.txt');
writeFileSync(figuresFile, '');
const report = (line) => {
  console.log(line);
  appendFileSync(figuresFile, `${line}\n`);
};

const BROWSERS = {
  chromium: launchSettings.chromium(),
  firefox: launchSettings.firefox(),
  // Safari's engine, started as the end-to-end suite starts it: WebKitGTK on the display the
  // bench is given, WPE WebKit headless.
  webkit: {webdriver: WEBKITGTK},
  wpe: {webdriver: WPE},
};
// The device pixel ratios the moves are played at, where the browser can be given one.
const MOVE_RATIOS = [1, 3];
const MIME_TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json'};
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// ---- sizes ----

function siteSizes() {
  let total = 0;
  let compressed = 0;
  for (const name of readdirSync(site)) {
    const bytes = readFileSync(join(site, name));
    total += bytes.length;
    compressed += gzipSync(bytes, {level: 9}).length;
  }
  const wasm = statSync(join(site, 'sorakusu.wasm')).size;
  report(`sizes: sorakusu.wasm ${wasm} bytes (budget 40960); the site ${total} bytes in ` +
         `${readdirSync(site).length} files (budget 122880), ${compressed} gzipped`);
}

// ---- serving: the site at /, the bare page at /bare/ ----

const documentScripts = [];

const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const root = path.startsWith('/bare/') ? HERE : site;
  let file = join(root, path.startsWith('/bare/') ? path.slice('/bare/'.length) : path);
  if (file.endsWith('/')) file = join(file, path.startsWith('/bare/') ? 'bare.html' : 'index.html');
  try {
    let body = readFileSync(file);
    response.writeHead(200, {'Content-Type': MIME_TYPES[extname(file)] || 'application/octet-stream'});
    // Where the browser cannot run a script before the page's own, the page is given it first.
    if (extname(file) === '.html' && documentScripts.length > 0) {
      body = body.toString('utf8').replace('<head>', `<head><script>${documentScripts.join('\n')}</script>`);
    }
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}/`;

// What the bench watches in a page: each picture put on the canvas with the frame that first
// shows it, each press, and the module's memory.
const watch = () => {
  const bench = window.__bench = {pictures: [], presses: [], memory: null};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    const picture = {put: performance.now(), frame: null};
    bench.pictures.push(picture);
    requestAnimationFrame(() => { picture.frame = performance.now(); });
    return put.apply(this, args);
  };
  addEventListener('pointerdown', (event) => bench.presses.push(event.timeStamp), true);
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const result = await instantiate.apply(WebAssembly, args);
    bench.memory = (result.instance || result).exports.memory;
    return result;
  };
  bench.memoryBytes = () => (bench.memory ? bench.memory.buffer.byteLength : 0);
};

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
  return {n: sorted.length, min: sorted[0], median: at(0.5), p90: at(0.9), max: sorted.at(-1)};
}
const ms = (value) => value.toFixed(1);
const line = (s) => `median ${ms(s.median)} ms (min ${ms(s.min)}, 90% ${ms(s.p90)}, max ${ms(s.max)}, n ${s.n})`;

async function newPage(browser, ratio = 1) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: ratio});
  } catch (error) {
    await context.close();
    throw error;
  }
  await page.evaluateOnNewDocument(watch);
  return {context, page};
}

// The first picture: when it was put on the canvas (from the start of the navigation), and
// the frame after it.
async function firstPicture(browser, url) {
  const {context, page} = await newPage(browser);
  await page.goto(url, {waitUntil: 'load'});
  let first = null;
  for (let i = 0; i < 500 && (first === null || first.frame === null); ++i) {
    first = await page.evaluate(() => window.__bench.pictures[0] || null);
    if (first === null || first.frame === null) await sleep(10);
  }
  await context.close();
  return first;
}

// ---- a game, for the moves ----

async function cellWords(page) {
  return page.evaluate(() => [...document.querySelectorAll('#board [role="gridcell"]')]
      .map((cell) => cell.textContent.split(' ')[1]));
}

async function clickSquare(page, [column, row]) {
  const box = await page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, `square-${column}-${row}`);
  await page.mouse.click(box[0], box[1]);
}

async function pictureCount(page) {
  return page.evaluate(() => window.__bench.pictures.length);
}

async function waitForPicture(page, count) {
  for (let i = 0; i < 3000; ++i) {
    if (await pictureCount(page) > count) return true;
    await sleep(2);
  }
  return false;
}

async function playMoves(browser, kind, ratio) {
  const {context, page} = await newPage(browser, ratio);
  await page.goto(base, {waitUntil: 'load'});
  await page.waitForFunction(() => window.__bench && window.__bench.pictures.length > 0);
  await page.click('#menu-game');
  await page.click('#menu-game-start');
  await page.waitForFunction(() => document.getElementById('settings').open);
  await page.click('#ok');
  await page.waitForFunction(() => !document.getElementById('settings').open);
  const clicks = [];
  const replies = [];
  for (let move = 0; move < MOVES; ++move) {
    const moves = legalMoves(await cellWords(page), '黒');
    if (moves.length === 0) break;
    const before = await pictureCount(page);
    await clickSquare(page, moves[0]);
    if (!(await waitForPicture(page, before))) break;
    // The computer's answer, unless the game is over or it must pass.
    const answered = await waitForPicture(page, before + 1);
    await sleep(30);
    const seen = await page.evaluate(() => ({pictures: window.__bench.pictures,
      press: window.__bench.presses.at(-1)}));
    const human = seen.pictures[before];
    clicks.push(human.frame - seen.press);
    if (answered) replies.push(seen.pictures[before + 1].put - human.put);
    if (await page.evaluate(() => document.querySelector('dialog[open]') !== null)) break;
  }
  await sleep(1000);
  const memory = await pageMemory(browser, page, kind);
  await context.close();
  return {clicks, replies, memory};
}

// ---- memory ----

function residentKilobytes(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    return Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
  } catch {
    return 0;
  }
}

function childrenOf(pid) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === pid) found.push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  return found;
}

// The resident memory of the whole browser, all its processes: the difference between the
// game's page and the bare page open alone is what the game costs.
function browserKilobytes(browser) {
  const all = [];
  const visit = (pid) => {
    all.push(pid);
    for (const child of childrenOf(pid)) visit(child);
  };
  visit(browser.process().pid);
  return all.reduce((sum, pid) => sum + residentKilobytes(pid), 0);
}

async function pageMemory(browser, page, kind) {
  const wasm = await page.evaluate(() => window.__bench.memoryBytes());
  const heap = kind === 'chromium' ? (await page.metrics()).JSHeapUsedSize : null;
  return {wasm, heap, resident: browserKilobytes(browser)};
}

async function bareMemory(browser, kind) {
  const {context, page} = await newPage(browser);
  await page.goto(`${base}bare/`, {waitUntil: 'load'});
  await sleep(1000);
  const memory = await pageMemory(browser, page, kind);
  await context.close();
  return memory;
}

// ---- the run ----

siteSizes();
for (const kind of Object.keys(BROWSERS)) {
  const settings = BROWSERS[kind];
  const browser = settings.webdriver ?
    await launchWebDriver({...settings.webdriver, scripts: documentScripts, log: () => {}}) :
    await puppeteer.launch(settings);
  report(`${kind} (${await browser.version()}):`);
  const game = [];
  const bare = [];
  // Alternating, so that a change of the machine's load falls on both alike.
  for (let i = 0; i < LOADS; ++i) {
    game.push(await firstPicture(browser, base));
    bare.push(await firstPicture(browser, `${base}bare/`));
  }
  for (const [what, key] of [['put on the canvas', 'put'], ['the frame after it', 'frame']]) {
    const gameStats = stats(game.filter(Boolean).map((first) => first[key]));
    const bareStats = stats(bare.filter(Boolean).map((first) => first[key]));
    report(`  load -> first board picture, ${what}: ${line(gameStats)}`);
    report(`    a bare page with one canvas, the same: ${line(bareStats)}; ratio of the ` +
           `medians ${(gameStats.median / bareStats.median).toFixed(2)}`);
  }
  let played = null;
  for (const ratio of MOVE_RATIOS) {
    try {
      played = await playMoves(browser, kind, ratio);
    } catch (error) {
      report(`  at device pixel ratio ${ratio}: not measured (${error.message})`);
      continue;
    }
    report(`  click -> the frame that shows the disc, at device pixel ratio ${ratio}: ` +
           `${line(stats(played.clicks))}`);
    report(`  the computer's reply, from the human's picture to its own: ${line(stats(played.replies))}`);
  }
  if (played === null) {
    await browser.close();
    continue;
  }
  const bareUse = await bareMemory(browser, kind);
  const heap = (bytes) => (bytes === null ? 'not given by this browser' : `${(bytes / 1024).toFixed(0)} KB`);
  report(`  memory after ${played.clicks.length} moves: the module's ${played.memory.wasm / 1024} KB, ` +
         `JS heap ${heap(played.memory.heap)}, the browser resident ${played.memory.resident} KB; ` +
         `the bare page: JS heap ${heap(bareUse.heap)}, the browser ${bareUse.resident} KB; ` +
         `difference ${played.memory.resident - bareUse.resident} KB`);
  await browser.close();
}
server.close();
