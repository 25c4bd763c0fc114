#!/usr/bin/env node
// The browser program's driver for the end-to-end suite: answers the suite's verbs
// (e2e/protocol.md) on its standard input and output, one JSON line each way, and carries each
// verb out in a real browser: Debian's Chromium or Firefox ESR, headless, through
// puppeteer-core; Debian's WebKitGTK (on the display it is given) or WPE WebKit (headless)
// through W3C WebDriver (webdriver.mjs, shaped as the part of puppeteer-core used here). It
// serves the site itself, from a copy of its own, on 127.0.0.1, so that it can go offline and
// change the site's files. Besides, it has the browser's own verbs for the checks only a
// browser makes (e2e/platform/web.py).
//
//   web/e2e/agent.mjs --front-end web-chromium|web-firefox|web-webkit|web-wpe --program SITE
//       --out FOLDER [--modules NODE_MODULES]   (default build/web-e2e/node_modules) [--orca]
//
// Input is real input: mouse clicks, taps and keys as the browser's own input events. Pixels
// are read from the page: the board's from its canvas, the rest from screenshots.
//
// --orca: the screen reader Orca runs beside the browser (tools/orca/session), which then shows
// its window on the display it is given (Orca reads the browser's own accessibility tree, which
// a headless one does not give), and the keys are X keys (xdotool), as a keyboard gives them:
// Orca hears the keys the browser gets from the display, not those its protocol puts into the
// page. The verb speech gives what Orca said (tools/orca/speech.py reads its log).
import {cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync}
  from 'node:fs';
import {createServer} from 'node:http';
import {createRequire} from 'node:module';
import {extname, join, normalize, resolve} from 'node:path';
import {createInterface} from 'node:readline';
import {execFile, execFileSync, spawn} from 'node:child_process';
import * as launchSettings from './browsers.mjs';
import {readPng} from './png.mjs';
import {launch as launchWebDriver, Unsupported, WEBKITGTK, WPE} from './webdriver.mjs';

const HERE = new URL('.', import.meta.url).pathname;
const REPO = resolve(HERE, '..', '..');
const options = {
  modules: join(REPO, 'build', 'web-e2e', 'node_modules'),
  ...Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, words) => {
    if (word.startsWith('--')) pairs.push([word.slice(2), words[i + 1]]);
    return pairs;
  }, [])),
};
// What the agent writes besides its replies goes to a folder of its own.
const OUT = join(resolve(options.out), 'agent');
mkdirSync(OUT, {recursive: true});
const SERVICE_WORKER_SCRIPT = join(REPO, 'web', 'make_service_worker.cmake');
const SERVICE_WORKER_TEMPLATE = join(REPO, 'web', 'page', 'sw.js.in');
const require = createRequire(join(resolve(options.modules), 'noop.js'));
const puppeteer = require('puppeteer-core');
const orca = 'orca' in options;

const BROWSERS = {
  chromium: {
    front_end: 'web-chromium',
    launch: launchSettings.chromium({headless: !orca, args: ['--font-render-hinting=none',
      // Chromium gives assistive technology its pages' trees only when asked.
      ...(orca ? ['--force-renderer-accessibility'] : [])]}),
  },
  firefox: {
    front_end: 'web-firefox',
    launch: launchSettings.firefox({headless: !orca}),
  },
  // Safari's engine, through the W3C WebDriver protocol.
  webkit: {front_end: 'web-webkit', webdriver: WEBKITGTK},
  wpe: {front_end: 'web-wpe', webdriver: WPE},
};
const browserName = options['front-end'].replace(/^web-/, '');
const browserKind = BROWSERS[browserName];
if (orca && browserKind.webdriver) {
  process.stderr.write(`web agent: no Orca beside ${options['front-end']}\n`);
  process.exit(2);
}
// A page wide and tall enough for the board area at its own size under the menu bar, as large
// as cog's headless platform, which keeps its size.
const DEFAULT_VIEWPORT = {width: 800, height: 600};
const READY_TIMEOUT_MS = 60000;
const POLL_MS = 2;
const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// X keysym names, as the suite names keys, and the browser's.
const KEYS = {Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
  space: ' ', Return: 'Enter', Escape: 'Escape', Tab: 'Tab', F10: 'F10'};
const MODIFIERS = {alt: 'Alt', shift: 'Shift', control: 'Control'};

const now = () => performance.now();
const runFile = (file, args) => new Promise((done, failed) => execFile(file, args,
    (error) => error ? failed(error) : done()));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const say = (text) => process.stderr.write(`web agent: ${text}\n`);
const probe = readFileSync(join(HERE, 'page_probe.js'), 'utf8');

// ---- the site, served from a copy ----

const siteCopy = join(OUT, 'site');
rmSync(siteCopy, {recursive: true, force: true});
mkdirSync(siteCopy, {recursive: true});
cpSync(resolve(options.program), siteCopy, {recursive: true});

let serving = true;
let startOptions = {};
const sockets = new Set();
const documentScripts = [];
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  let file = join(siteCopy, path);
  if (path.endsWith('/')) file = join(file, 'index.html');
  const failing = (startOptions.fail || {})[path.slice(1)];
  if (!file.startsWith(siteCopy) || !existsSync(file) || failing) {
    response.writeHead(failing || 404).end();
    return;
  }
  response.writeHead(200, {'Content-Type': MIME_TYPES[extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache'});
  let body = readFileSync(file);
  // A file cut short in transit, as a broken upload leaves it.
  if (startOptions.truncate === path.slice(1)) body = body.subarray(0, body.length >> 1);
  // Where the browser cannot run a script before the page's own, the page is given it first.
  if (extname(file) === '.html' && documentScripts.length > 0) {
    body = body.toString('utf8').replace('<head>',
        `<head><script>${documentScripts.join('\n')}</script>`);
  }
  response.end(body);
});
server.on('connection', (socket) => {
  sockets.add(socket);
  socket.on('close', () => sockets.delete(socket));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const port = server.address().port;
const siteUrl = `http://127.0.0.1:${port}/`;

// Offline is no server at all: connections to the port are refused.
async function goOffline() {
  if (!serving) return;
  serving = false;
  await new Promise((done) => {
    server.close(done);
    for (const socket of sockets) socket.destroy();
  });
}

async function goOnline() {
  if (serving) return;
  await new Promise((done) => server.listen(port, '127.0.0.1', done));
  serving = true;
}

// ---- the browser ----

// Chromium with its window shown offers to translate the page (its own words being English
// here), and the offer takes Orca's focus: a profile of the run's own turns it off.
function chromiumProfile() {
  const folder = join(options.out, 'chromium-profile');
  mkdirSync(join(folder, 'Default'), {recursive: true});
  writeFileSync(join(folder, 'Default', 'Preferences'), JSON.stringify({translate: {enabled: false}}));
  return folder;
}

const browser = browserKind.webdriver ?
  await launchWebDriver({...browserKind.webdriver, scripts: documentScripts}) :
  await puppeteer.launch(orca && browserName === 'chromium' ?
    {...browserKind.launch, userDataDir: chromiumProfile()} : browserKind.launch);
let context = null;
let page = null;
let picture = null;  // {hash, start} of the board picture the board verb returned last
let clockOffset = 0;  // the page's epoch milliseconds less the agent's clock

async function inPage(name, ...args) {
  return page.evaluate((name, args) => window.__e2e[name](...args), name, args);
}

// The agent's one wait: fetch() again and again, pause milliseconds apart, until done(value)
// or timeout milliseconds have passed; returns the last value fetched.
async function waitFor(fetch, done, timeout, pause = 10) {
  const deadline = now() + timeout;
  while (true) {
    const value = await fetch();
    if (done(value) || now() >= deadline) return value;
    await sleep(pause);
  }
}

async function waitUntilReady(timeout = READY_TIMEOUT_MS) {
  // A page still loading has no probe yet.
  return waitFor(() => inPage('ready').catch(() => false), Boolean, timeout);
}

async function measureClock() {
  const before = now();
  const pageEpoch = await page.evaluate(() => performance.timeOrigin + performance.now());
  const after = now();
  clockOffset = pageEpoch - (before + after) / 2;
}

// A page in a context of its own, as a fresh visit; or, with {"profile": true}, in the
// browser's own profile, where a browser installs apps (it never does from a private one).
async function openPage(settings) {
  context = settings.profile ? null : await browser.createBrowserContext();
  page = await (context || browser.defaultBrowserContext()).newPage();
  // Keys from the display go to the window that has the focus.
  if (orca) await page.bringToFront();
  page.on('pageerror', (error) => say(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (['error', 'warn'].includes(message.type())) say(`console ${message.type()}: ${message.text()}`);
  });
  await page.setViewport({
    width: (settings.viewport || [])[0] || DEFAULT_VIEWPORT.width,
    height: (settings.viewport || [])[1] || DEFAULT_VIEWPORT.height,
    deviceScaleFactor: settings.scale || 1,
    isMobile: Boolean(settings.touch),
    hasTouch: Boolean(settings.touch),
  });
  // A browser that cannot run the game: none has WebAssembly where it is switched off (as
  // Safari's Lockdown Mode does).
  if (settings.without_webassembly) {
    await page.evaluateOnNewDocument(() => {
      delete window.WebAssembly;
    });
  }
  if (settings.javascript === false) {
    if (browserKind.webdriver) throw new Unsupported('WebDriver cannot switch scripts off');
    try {
      await page.setJavaScriptEnabled(false);
    } catch {
      throw new Unsupported('the browser\'s WebDriver BiDi cannot switch scripts off');
    }
  }
  await page.evaluateOnNewDocument(probe);
}

async function closePage() {
  if (context) await context.close().catch(() => {});
  else if (page) await page.close().catch(() => {});
  context = null;
  page = null;
  picture = null;
}

// Board-area pixels to the page's CSS pixels, from the board area's top-left corner (the client
// area's, unless the board area is scaled to fit a small client area), scaled as the board is.
async function toPage(x, y) {
  const layout = await inPage('layout');
  const fit = layout.area[2] / layout.boardPixels[0];
  return [layout.area[0] + x * fit, layout.area[1] + y * fit];
}

async function handledAfter(reply) {
  // An X key reaches the page by its own way, which the page's protocol does not wait for.
  if (orca) return reply;
  await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
  reply.handled = now();
  return reply;
}

async function pressKey(name, modifiers) {
  if (orca) return runFile('xdotool', ['key', '--clearmodifiers', [...modifiers, name].join('+')]);
  const key = KEYS[name] || (name.length === 1 ? `Key${name.toUpperCase()}` : name);
  const held = modifiers.map((modifier) => MODIFIERS[modifier]);
  for (const modifier of held) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of held.reverse()) await page.keyboard.up(modifier);
}

async function pointAt(x, y) {
  if (startOptions.touch) {
    await page.touchscreen.tap(x, y);
  } else {
    await page.mouse.click(x, y);
  }
}

async function screenshotPixels(clip) {
  if (!browserKind.webdriver) {
    const png = await page.screenshot({type: 'png', clip, captureBeyondViewport: false});
    return readPng(Buffer.from(png));
  }
  // WebDriver gives the whole viewport: the clip is cut out of it.
  const whole = readPng(await page.screenshot({type: 'png'}));
  const [left, top] = [Math.round(clip.x), Math.round(clip.y)];
  const [width, height] = [Math.min(Math.round(clip.width), whole.width - left),
    Math.min(Math.round(clip.height), whole.height - top)];
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    whole.rgb.copy(rgb, y * width * 3, ((top + y) * whole.width + left) * 3,
        ((top + y) * whole.width + left + width) * 3);
  }
  return {width, height, rgb};
}

// ---- what Orca says ----

// Every utterance so far, its time on the agent's clock.
const speech = [];
const follower = orca ? spawn('/usr/bin/python3', [join(REPO, 'tools', 'orca', 'speech.py'),
    process.env.SORAKUSU_ORCA_LOG], {stdio: ['ignore', 'pipe', 'inherit']}) : null;
if (follower) {
  createInterface({input: follower.stdout}).on('line', (line) => {
    const said = JSON.parse(line);
    speech.push({text: said.text, time: said.at * 1000 - performance.timeOrigin});
  });
}

// ---- the verbs ----

const verbs = {
  hello: async () => ({front_end: browserKind.front_end,
    verbs: Object.keys(verbs).filter((verb) => verb !== (orca ? 'announcements' : 'speech')),
    browser: await browser.version(), site: siteUrl}),

  async start(settings = {}) {
    await closePage();
    startOptions = settings;
    try {
      await openPage(settings);
    } catch (error) {
      if (error instanceof Unsupported) return {unsupported: error.message};
      throw error;
    }
    const started = now();
    await page.goto(settings.from_file ? `file://${siteCopy}/index.html` : siteUrl,
        {waitUntil: 'load'});
    // Scripts come back for the agent's own questions; the page has loaded without them.
    if (settings.javascript === false) await page.setJavaScriptEnabled(true);
    await measureClock();
    const cannotStart = ['without_webassembly', 'javascript', 'from_file', 'fail', 'truncate'];
    if (cannotStart.some((name) => name in settings)) {
      return {started, title: await page.title(), board_area: null};
    }
    if (!(await waitUntilReady())) return {error: 'the board never showed'};
    const layout = await inPage('layout');
    const fit = layout.area[2] / layout.boardPixels[0];
    const known = ['scale', 'viewport', 'touch', 'profile', ...cannotStart];
    return {started, title: layout.title,
      board_area: [Math.round(layout.client[2] / fit), Math.round(layout.client[3] / fit)],
      ignored: Object.keys(settings).filter((name) => !known.includes(name))};
  },

  async exit_status(wait) {
    return {ended: await waitFor(() => inPage('shown', 'ended'), Boolean, wait), code: null};
  },

  async stop() {
    await closePage();
    await goOnline();
    return {stopped: true};
  },

  now: async () => ({now: now()}),

  async screenshot(name) {
    const png = Buffer.from(await page.screenshot({type: 'png'}));
    const path = join(OUT, `${name}.png`);
    writeFileSync(path, png);
    return {saved: path, png: png.toString('base64')};
  },

  async board(width, height, wait) {
    const capture = async () => {
      const start = now();
      const seen = await inPage('capture', width, height, picture ? picture.hash : null);
      return {...seen, start, end: now()};
    };
    const seen = await waitFor(capture, (seen) => {
      if (!seen.pixels) picture.start = seen.start;
      return seen.pixels;
    }, wait, POLL_MS);
    if (!seen.pixels) return {same: true, checked: seen.start};
    const before = picture ? picture.start : null;
    picture = {hash: seen.hash, start: seen.start};
    return {width, height, pixels: seen.pixels, before, start: seen.start, end: seen.end};
  },

  async board_area() {
    const layout = await inPage('layout');
    const [left, top, width, height] = layout.client;
    const shot = await screenshotPixels({x: left, y: top, width, height});
    return {width: shot.width, height: shot.height, pixels: shot.rgb.toString('base64')};
  },

  async click(x, y, wait) {
    const [pageX, pageY] = await toPage(x, y);
    const reply = {sent: now(), handled: null};
    await pointAt(pageX, pageY);
    return wait ? handledAfter(reply) : reply;
  },

  async resize(width, height) {
    const layout = await inPage('layout');
    const viewport = page.viewport();
    try {
      await page.setViewport({...viewport, width: viewport.width + Math.max(0, width - layout.client[2]),
        height: viewport.height + Math.max(0, height - layout.client[3])});
    } catch (error) {
      if (error instanceof Unsupported) return {unsupported: error.message};
      throw error;
    }
    const after = await waitFor(() => inPage('layout'),
        (after) => after.client[2] >= width && after.client[3] >= height, READY_TIMEOUT_MS);
    if (after.client[2] < width || after.client[3] < height) return {error: 'the page did not grow'};
    return {board_area: [after.client[2], after.client[3]]};
  },

  async key(name, modifiers = [], wait = false) {
    const reply = {sent: now(), handled: null};
    await pressKey(name, modifiers);
    return wait ? handledAfter(reply) : reply;
  },

  boxes: async () => ({boxes: await inPage('boxes')}),

  async controls(box) {
    const controls = await inPage('controls', box);
    return controls ? {controls} : {error: `no open box ${box}`};
  },

  async click_control(box, control) {
    const centre = await inPage('controlCentre', box, control);
    if (!centre) return {error: `no control ${control} in box ${box}`};
    const sent = now();
    await pointAt(...centre);
    return {sent};
  },

  // A dialog's close request is Escape: a page's dialog has no close box of its own. The
  // close request of the page itself (its tab's close) is the browser's, which asks nothing.
  async close(box, wait) {
    if (box === null) return {unsupported: 'a page cannot ask before its tab closes'};
    const reply = {sent: now(), handled: null};
    await pressKey('Escape', []);
    return wait ? handledAfter(reply) : reply;
  },

  menu_bar: async () => ({menus: await inPage('menuBar')}),

  async menu(menu, item, how) {
    const bar = await inPage('menuBar');
    const title = bar.find((candidate) => candidate.text === menu);
    const entry = title && title.items.find((candidate) => candidate.text === item);
    if (!entry) return {error: `no menu item ${menu} → ${item}`};
    if (how === 'keyboard') {
      await pressKey(title.mnemonic, ['alt']);
      const sent = now();
      await pressKey(entry.mnemonic, []);
      return {sent};
    }
    await pointAt(...(await inPage('menuCentre', menu, null)));
    const centre = await waitFor(() => inPage('menuCentre', menu, item), Boolean,
        READY_TIMEOUT_MS);
    if (!centre) return {error: `the menu ${menu} did not open`};
    const sent = now();
    await pointAt(...centre);
    return {sent};
  },

  speech: async (since) => orca ? {speech: speech.filter((said) => said.time >= since)} :
    {unsupported: 'Orca is not running beside the browser'},

  cells: async () => ({cells: await inPage('cells')}),
  focused_cell: async () => ({cell: await inPage('focusedCell')}),
  announcements: async () => ({announcements: (await inPage('takeAnnouncements')).map(
      (said) => ({text: said.text, time: said.epoch - clockOffset}))}),
  async table() {
    const table = await inPage('table');
    // An ARIA grid is a table to assistive technology: AT-SPI and IAccessible2 give it the
    // table role and interface.
    return {...table, role: table.role === 'grid' ? 'table' : table.role};
  },

  // ---- the browser's own verbs, for the checks only a browser makes ----

  layout: async () => inPage('layout'),

  // The canvas's own pixels, and the screen's pixels where the canvas is shown: equal when the
  // browser shows the canvas pixel for pixel, unscaled.
  // Where the canvas reaches beyond the client area (a phone's cut-off margins), the part of it
  // that shows.
  async canvas_pixels() {
    const layout = await inPage('layout');
    const [left, top, width, height] = layout.area;
    const [clientLeft, clientTop, clientWidth, clientHeight] = layout.client;
    const shown = {x: Math.max(left, clientLeft), y: Math.max(top, clientTop)};
    shown.width = Math.min(left + width, clientLeft + clientWidth) - shown.x;
    shown.height = Math.min(top + height, clientTop + clientHeight) - shown.y;
    const ratio = layout.ratio;
    const canvas = await inPage('canvasPixels', [(shown.x - left) * ratio, (shown.y - top) * ratio,
      shown.width * ratio, shown.height * ratio].map(Math.round));
    const shot = await screenshotPixels(shown);
    return {...canvas, screen_width: shot.width, screen_height: shot.height,
      screen: shot.rgb.toString('base64')};
  },

  // Read without the page's probe, which does not run where the page's scripts do not.
  async text(id) {
    return page.evaluate((id) => {
      const element = document.getElementById(id);
      return {shown: element !== null && element.getClientRects().length > 0,
        text: element ? element.textContent.replace(/^[ \t\n\r]+|[ \t\n\r]+$/g, '') : null};
    }, id);
  },

  // The page's stylesheets hold a rule for this selector: the page loaded that version of them.
  async has_rule(selector) {
    return {has: await page.evaluate((selector) => [...document.styleSheets].some((sheet) =>
      [...sheet.cssRules].some((rule) => rule.selectorText === selector)), selector)};
  },

  // Caches of another site of the same origin, each with one entry.
  async plant_caches(names) {
    await page.evaluate(async (names) => {
      for (const name of names) await (await caches.open(name)).put('planted', new Response(name));
    }, names);
    return {planted: names};
  },

  // The open page is told of a new version: its worker is asked for anew (as the page itself
  // does hourly and when shown again) and the page's notice awaited.
  async update_notice(wait) {
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    return {shown: await waitFor(() => page.evaluate(() => !document.getElementById('update').hidden),
        Boolean, wait, 50)};
  },

  async offline(yes) {
    if (yes) await goOffline(); else await goOnline();
    return {offline: !serving};
  },

  async reload() {
    picture = null;
    const started = now();
    try {
      await page.reload({waitUntil: 'load'});
    } catch (error) {
      return {started, loaded: false, why: error.message};
    }
    await measureClock();
    return {started, loaded: await waitUntilReady(), title: await page.title()};
  },

  // The page's service worker: whether it controls the page, the caches it keeps (named after
  // its scope) and the origin's others.
  async service_worker(wait) {
    const state = () => page.evaluate(async () => {
      const names = typeof caches === 'object' ? await caches.keys() : [];
      const own = `sorakusu ${new URL('./', location.href).href} `;
      return {
        controlled: navigator.serviceWorker ? navigator.serviceWorker.controller !== null : false,
        caches: names.filter((name) => name.startsWith(own)),
        others: names.filter((name) => !name.startsWith(own)),
      };
    });
    return waitFor(state, (state) => state.controlled && state.caches.length === 1, wait, 50);
  },

  // A file of the page as the page fetches it (through its service worker, if any).
  async fetch(path) {
    return page.evaluate(async (path) => {
      try {
        const response = await fetch(path);
        return {status: response.status, text: await response.text()};
      } catch (error) {
        return {status: 0, text: String(error)};
      }
    }, path);
  },

  // Changes the served page (a style rule is added to it) and writes its service worker anew,
  // as a new build does; returns the rule's selector.
  async change_site(file) {
    const mark = `#changed-${Date.now()}`;
    const path = join(siteCopy, file);
    writeFileSync(path, readFileSync(path, 'utf8').replace('</head>',
        `<style>${mark} {}</style>\n</head>`));
    execFileSync('cmake', [`-DSITE=${siteCopy}`, `-DTEMPLATE=${SERVICE_WORKER_TEMPLATE}`,
      '-P', SERVICE_WORKER_SCRIPT]);
    return {mark};
  },

  // What assistive technology is given: the accessibility tree's dialogs and the board, as
  // the browser exposes them.
  async accessibility() {
    if (browserName !== 'chromium') {
      return {unsupported: 'only Chromium\'s DevTools protocol gives the accessibility tree ' +
        '(WebDriver BiDi and W3C WebDriver give none); the boxes\' roles, titles and modality ' +
        'are read from the page'};
    }
    const snapshot = await page.accessibility.snapshot({interestingOnly: false});
    const found = [];
    const walk = (node, inside) => {
      if (!node) return;
      const item = {role: node.role, name: node.name || '', description: node.description || '',
        modal: node.modal || false, focused: node.focused || false, checked: node.checked,
        inside};
      found.push(item);
      for (const child of node.children || []) walk(child, node.role === 'dialog' ||
          node.role === 'alertdialog' ? node.name : inside);
    };
    walk(snapshot, null);
    return {nodes: found};
  },

  // Whether the browser would install the page as an app, as the browser itself judges it.
  async installability() {
    if (browserName !== 'chromium') return {unsupported: 'only Chromium says'};
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    const manifest = await session.send('Page.getAppManifest');
    await session.detach();
    return {errors: installabilityErrors.map((error) => error.errorId),
      manifest_errors: manifest.errors.map((error) => error.message),
      manifest: manifest.data ? JSON.parse(manifest.data) : null};
  },

  async quit() {
    await closePage();
    await browser.close();
    server.close();
    if (follower) follower.kill();
    setTimeout(() => process.exit(0), 10);
    return {quit: true};
  },
};

// ---- the line protocol ----

const lines = createInterface({input: process.stdin});
for await (const line of lines) {
  let reply;
  try {
    const [verb, ...args] = JSON.parse(line);
    // The requests go to the agent's log, for reading a failure afterwards.
    say(`${now().toFixed(1)} ${line.length > 200 ? line.slice(0, 200) + '…' : line}`);
    reply = verbs[verb] ? await verbs[verb](...args) :
      {unsupported: `the browser agent has no ${verb}`};
  } catch (error) {
    reply = {error: String(error && error.stack || error)};
  }
  // What the program said goes to the log too: announcements are taken only once.
  if (reply.announcements && reply.announcements.length) say(`  ${JSON.stringify(reply.announcements)}`);
  process.stdout.write(`${JSON.stringify(reply)}\n`);
}
await verbs.quit();
