// A small client of the W3C WebDriver protocol for the engines that offer nothing else here
// (WebKitGTK through WebKitWebDriver, WPE WebKit through WPEWebDriver and cog), shaped as the
// part of puppeteer-core's browser and page that the agent uses, so that the agent's verbs
// run unchanged in every engine. What WebDriver cannot do is said, never imitated: it has no
// device pixel ratio or touch screen to emulate, no script that runs before the page's own
// (the agent's server writes those into the page instead) and no accessibility tree.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';

const READY_TIMEOUT_MS = 30000;
const SCRIPT_TIMEOUT_MS = 60000;
const VIEWPORT_ATTEMPTS = 3;
const POLL_MS = 10;
// The W3C WebDriver names of the keys the agent presses, by puppeteer-core's names.
const KEY_CODES = {
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', F10: '\uE03A', Alt: '\uE00A',
  Shift: '\uE008', Control: '\uE009', ' ': ' ',
};

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.on('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => done(port));
    });
  });
}

class Unsupported extends Error {}

function keyCode(name) {
  if (KEY_CODES[name]) return KEY_CODES[name];
  const letter = /^Key([A-Z])$/.exec(name);
  if (letter) return letter[1].toLowerCase();
  if (name.length === 1) return name;
  throw new Unsupported(`no WebDriver key for ${name}`);
}

// One page is one WebDriver session: a browser of its own with a fresh profile, as a fresh
// visit is.
class Page {
  constructor(client, session, scripts) {
    this.client = client;
    this.session = session;
    this.scripts = scripts;
    this.size = null;
    this.mouse = {click: (x, y) => this.point('mouse', x, y)};
    this.touchscreen = {tap: (x, y) => this.point('touch', x, y)};
    this.keyboard = {
      down: (key) => this.keys([{type: 'keyDown', value: keyCode(key)}]),
      up: (key) => this.keys([{type: 'keyUp', value: keyCode(key)}]),
      press: (key) => this.keys([{type: 'keyDown', value: keyCode(key)},
        {type: 'keyUp', value: keyCode(key)}]),
    };
  }

  command(method, path, body) {
    return this.client.command(method, `/session/${this.session}${path}`, body);
  }

  on() {}

  // The page's own scripts come after these: the agent's server writes them into the page.
  async evaluateOnNewDocument(script) {
    this.scripts.push(typeof script === 'function' ? `(${script})();` : script);
  }

  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, arguments.length - 1);
      Promise.resolve().then(() => (${fn})(...args)).then(
          (value) => done({value: value === undefined ? null : value}),
          (error) => done({error: String(error && error.stack || error)}));`;
    const reply = await this.command('POST', '/execute/async', {script, args});
    if (reply.error) throw new Error(reply.error);
    return reply.value;
  }

  async setViewport({width, height, deviceScaleFactor = 1, hasTouch = false}) {
    if (deviceScaleFactor !== 1 || hasTouch) {
      throw new Unsupported('WebDriver has no device pixel ratio or touch screen to emulate');
    }
    // The window is sized so that its viewport has the size asked for. A browser that keeps
    // its size (cog's headless platform) will do where it is at least that large.
    for (let attempt = 0; ; ++attempt) {
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) break;
      if (attempt === VIEWPORT_ATTEMPTS) {
        if (inner[0] >= width && inner[1] >= height) {
          [width, height] = inner;
          break;
        }
        throw new Unsupported(`the browser keeps its viewport at ${inner[0]} x ${inner[1]}`);
      }
      const rect = await this.command('GET', '/window/rect');
      await this.command('POST', '/window/rect', {width: rect.width + width - inner[0],
        height: rect.height + height - inner[1]});
    }
    this.size = {width, height, deviceScaleFactor, isMobile: false, hasTouch};
  }

  viewport() {
    return this.size;
  }

  async goto(url) {
    await this.command('POST', '/url', {url});
  }

  async reload() {
    await this.command('POST', '/refresh', {});
  }

  async title() {
    return this.command('GET', '/title');
  }

  // The viewport's pixels as a PNG; a clip is cut out by the caller.
  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  async point(pointerType, x, y) {
    await this.command('POST', '/actions', {actions: [{type: 'pointer', id: pointerType,
      parameters: {pointerType}, actions: [
        {type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y)},
        {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]});
  }

  // The centre of the element the selector finds, clicked.
  async click(selector) {
    const [x, y] = await this.evaluate((selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height / 2];
    }, selector);
    await this.point('mouse', x, y);
  }

  async waitForFunction(fn) {
    while (!(await this.evaluate(fn))) await sleep(POLL_MS);
  }

  async keys(actions) {
    await this.command('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
  }

  async close() {
    await this.command('DELETE', '');
  }
}

// launch({driver, args, capabilities, scripts, log}): the WebDriver server started on a free
// port, and a browser whose pages are its sessions. scripts is the list the agent's server
// writes into each page before the page's own; log gets what the server and the browser say
// (by default, standard error).
export async function launch({driver, args = [], capabilities, scripts,
  log = (text) => process.stderr.write(`webdriver: ${text}`)}) {
  const port = await freePort();
  const server = spawn(driver, [`--port=${port}`, ...args], {stdio: ['ignore', 'ignore', 'pipe']});
  server.stderr.on('data', log);
  const base = `http://127.0.0.1:${port}`;
  const client = {
    async command(method, path, body) {
      const response = await fetch(base + path, {method, headers: {'Content-Type':
        'application/json'}, body: body === undefined ? undefined : JSON.stringify(body)});
      const reply = await response.json();
      if (!response.ok) {
        throw new Error(`WebDriver ${method} ${path}: ${reply.value.error}: ${reply.value.message}`);
      }
      return reply.value;
    },
  };
  const deadline = Date.now() + READY_TIMEOUT_MS;
  while (true) {
    try {
      if ((await client.command('GET', '/status')).ready) break;
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await sleep(50);
  }
  let version = '';
  const newPage = async () => {
    scripts.length = 0;
    const created = await client.command('POST', '/session', {capabilities: {alwaysMatch:
      capabilities}});
    version = `${created.capabilities.browserName} ${created.capabilities.browserVersion}`;
    const page = new Page(client, created.sessionId, scripts);
    await page.command('POST', '/timeouts', {script: SCRIPT_TIMEOUT_MS});
    return page;
  };
  // A first session says which browser this is.
  await (await newPage()).close();
  // A context is its one page's session.
  const context = () => {
    let page = null;
    return {
      newPage: async () => (page = await newPage()),
      close: async () => page && page.close(),
    };
  };
  return {
    createBrowserContext: async () => context(),
    defaultBrowserContext: context,
    version: async () => version,
    // The WebDriver server: the browser's processes are its children.
    process: () => server,
    async close() {
      server.kill();
    },
  };
}

export {Unsupported};
