// A small client of the W3C WebDriver protocol for the engines that offer nothing else here
// (WebKitGTK through WebKitWebDriver, WPE WebKit through WPEWebDriver and cog), shaped as the
// part of puppeteer-core's browser and page that the agent uses, so that the agent's verbs
// run unchanged in every engine. What WebDriver cannot do is said, never imitated: it has no
// device pixel ratio or touch screen to emulate, no script that runs before the page's own
// (the agent's server writes those into the page instead) and no accessibility tree.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';

// How long the WebDriver server may take to answer: its own readiness, a new session (a
// browser started and connected to it) and any other command (longer than a script may run).
const READY_TIMEOUT_MS = 30000;
const LAUNCH_TIMEOUT_MS = 90000;
const COMMAND_TIMEOUT_MS = 120000;
const SCRIPT_TIMEOUT_MS = 60000;
// A browser that did not start (before any page was loaded in it) is started again this often.
const LAUNCH_ATTEMPTS = 3;
const WAIT_TIMEOUT_MS = 30000;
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

// The two WebKits, as the suite and the bench start them: WebKitGTK's MiniBrowser on the
// display it is given, and WPE WebKit in cog's headless platform. There is no GPU here, so
// WebKitGTK would paint the page and the canvas through Skia's GPU path on Mesa's software
// GL, from several threads at once (on two loaded cores its web process once died of a
// corrupted heap); Skia's CPU path paints the same pictures, and only the compositor uses GL.
export const WEBKITGTK = {
  driver: '/usr/bin/WebKitWebDriver',
  capabilities: {browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': {args: ['--automation'], useOverlayScrollbars: true}},
  env: {WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1'},
};
export const WPE = {
  driver: '/usr/bin/WPEWebDriver',
  capabilities: {'wpe:browserOptions': {binary: '/usr/bin/cog',
    args: ['--platform=headless', '--automation']}},
  env: {},
};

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

  // As puppeteer-core's: fails after timeout milliseconds (by default 30 s).
  async waitForFunction(fn, {timeout = WAIT_TIMEOUT_MS} = {}) {
    const deadline = Date.now() + timeout;
    while (!(await this.evaluate(fn))) {
      if (Date.now() > deadline) throw new Error(`waitForFunction: not within ${timeout} ms`);
      await sleep(POLL_MS);
    }
  }

  async keys(actions) {
    await this.command('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
  }

  async close() {
    await this.command('DELETE', '');
  }
}

// The WebDriver server on a free port, in a process group of its own with the browsers it
// starts, so that stopping it stops them too.
async function startServer(driver, args, env, log) {
  const port = await freePort();
  const server = spawn(driver, [`--port=${port}`, ...args],
      {stdio: ['ignore', 'ignore', 'pipe'], detached: true, env: {...process.env, ...env}});
  server.stderr.on('data', log);
  const exited = new Promise((done) => server.on('exit', done));
  const stop = () => {
    try {
      process.kill(-server.pid, 'SIGKILL');
    } catch {
      // already gone
    }
  };
  process.on('exit', stop);
  const base = `http://127.0.0.1:${port}`;
  const command = async (method, path, body, timeout = COMMAND_TIMEOUT_MS) => {
    let response;
    try {
      response = await fetch(base + path, {method, headers: {'Content-Type': 'application/json'},
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(timeout)});
    } catch (error) {
      throw new Error(error.name === 'TimeoutError' ?
        `WebDriver ${method} ${path}: no answer in ${timeout / 1000} s` :
        `WebDriver ${method} ${path}: ${error.message} (${error.cause || 'no cause given'})`);
    }
    const reply = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${method} ${path}: ${reply.value.error}: ${reply.value.message}`);
    }
    return reply.value;
  };
  const deadline = Date.now() + READY_TIMEOUT_MS;
  while (true) {
    try {
      if ((await command('GET', '/status', undefined, READY_TIMEOUT_MS)).ready) break;
    } catch (error) {
      if (Date.now() > deadline) {
        stop();
        throw error;
      }
    }
    await sleep(50);
  }
  return {
    command,
    process: server,
    async stop() {
      process.off('exit', stop);
      stop();
      await exited;
    },
  };
}

// launch({driver, args, capabilities, env, scripts, log}) (WEBKITGTK or WPE, and scripts):
// the WebDriver server started, and a browser whose pages are its sessions. env is added to
// the browser's environment; scripts is the list the agent's server writes into each page
// before the page's own; log gets what the server and the browser say (by default, standard
// error).
export async function launch({driver, args = [], capabilities, env = {}, scripts,
  log = (text) => process.stderr.write(`webdriver: ${text}`)}) {
  let server = await startServer(driver, args, env, log);
  const client = {command: (...request) => server.command(...request)};
  let version = '';
  // A new session starts a browser. One that fails to start (no page has been loaded in it
  // yet) is logged and started again with a fresh server, which also ends what is left of it.
  const newPage = async () => {
    scripts.length = 0;
    let created;
    for (let attempt = 1; !created; ++attempt) {
      try {
        created = await client.command('POST', '/session', {capabilities: {alwaysMatch:
          capabilities}}, LAUNCH_TIMEOUT_MS);
      } catch (error) {
        if (attempt === LAUNCH_ATTEMPTS) throw error;
        log(`the browser did not start (${error.message}); starting it again, attempt ` +
            `${attempt + 1} of ${LAUNCH_ATTEMPTS}\n`);
        await server.stop();
        server = await startServer(driver, args, env, log);
      }
    }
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
    process: () => server.process,
    close: () => server.stop(),
  };
}

export {Unsupported};
