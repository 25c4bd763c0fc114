// The browser program's memory over many games (a figure, not a test), in headless Chromium:
// two-person games to their end in one page, random legal moves pressed on the board, every
// notice answered; after every EVERY games, with the garbage collected, the JavaScript heap,
// the module's memory and the page's DOM nodes.
//
//   node soak.mjs --site SITE --modules NODE_MODULES [--games N] [--every N]
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {createRequire} from 'node:module';
import {extname, join, normalize, resolve} from 'node:path';
import * as launchSettings from '../e2e/browsers.mjs';
import {legalMoves} from './legal_moves.mjs';

const options = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, words) => {
  if (word.startsWith('--')) pairs.push([word.slice(2), words[i + 1]]);
  return pairs;
}, []));
const require = createRequire(join(resolve(options.modules), 'noop.js'));
const puppeteer = require('puppeteer-core');
const site = resolve(options.site);
const GAMES = Number(options.games || 300);
const EVERY = Number(options.every || 50);
const MIME_TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png'};
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  try {
    const body = readFileSync(join(site, path.endsWith('/') ? `${path}index.html` : path));
    response.writeHead(200, {'Content-Type': MIME_TYPES[extname(path)] || 'text/html'});
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const browser = await puppeteer.launch(
  launchSettings.chromium({args: ['--js-flags=--expose-gc']}));
const page = await browser.newPage();
await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
// The module's memory, for its size.
await page.evaluateOnNewDocument(() => {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const result = await instantiate.apply(WebAssembly, args);
    window.__memory = (result.instance || result).exports.memory;
    return result;
  };
});
await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'load'});
// The page has started once its board's grid is there.
await page.waitForFunction(() => window.__memory !== undefined &&
    !document.getElementById('board').hidden);

// In the page: games between two people, each to its end.
const playGames = (count) => page.evaluate(async (count, legalMovesSource) => {
  const MOST_MOVES = 80;
  const nextTask = () => new Promise((done) => setTimeout(done, 0));
  const byId = (id) => document.getElementById(id);
  const cellWords = () => [...document.querySelectorAll('#board [role="gridcell"]')]
      .map((cell) => cell.textContent.split(' ')[1]);
  const legalMoves = new Function(`return ${legalMovesSource}`)();
  const press = ([column, row]) => {
    const box = byId(`square-${column}-${row}`).getBoundingClientRect();
    byId('client-area').dispatchEvent(new PointerEvent('pointerdown', {bubbles: true,
      isPrimary: true, button: 0, clientX: box.left + box.width / 2,
      clientY: box.top + box.height / 2}));
  };
  const answerNotices = () => {
    let top;
    while ((top = [...document.querySelectorAll('dialog[open]')].pop())) {
      top.querySelector('button.default').click();
    }
  };
  for (let game = 0; game < count; ++game) {
    byId('menu-game').click();
    byId('menu-game-start').click();
    await nextTask();
    byId('vs-human').click();
    byId('ok').click();
    await nextTask();
    for (let move = 0; move < MOST_MOVES; ++move) {
      answerNotices();
      await nextTask();
      const before = cellWords();
      let played = false;
      // Whoever is to move has a move that changes the board.
      for (const colour of ['黒', '白']) {
        const moves = legalMoves(before, colour);
        if (moves.length === 0) continue;
        press(moves[Math.floor(Math.random() * moves.length)]);
        await nextTask();
        if (cellWords().join() !== before.join()) {
          played = true;
          break;
        }
      }
      if (!played) break;
      window.__moves = (window.__moves || 0) + 1;
    }
    answerNotices();
    await nextTask();
  }
}, count, legalMoves.toString());

for (let done = EVERY; done <= GAMES; done += EVERY) {
  await playGames(EVERY);
  await page.evaluate(() => window.gc());
  const metrics = await page.metrics();
  const seen = await page.evaluate(() => ({module: window.__memory.buffer.byteLength,
    moves: window.__moves}));
  console.log(`after ${done} games (${seen.moves} moves): JS heap ` +
              `${(metrics.JSHeapUsedSize / 1024).toFixed(0)} KB, the module's memory ` +
              `${seen.module / 1024} KB, ${metrics.Nodes} DOM nodes`);
}
await browser.close();
server.close();
