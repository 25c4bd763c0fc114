// How the suite's agent and the benches launch Chromium and Firefox ESR through puppeteer-core:
// the settings written once (the WebKit engines go through webdriver.mjs instead).
const CHROMIUM = '/usr/bin/chromium';
const FIREFOX = '/usr/bin/firefox-esr';

// headless: false shows the browser's window on the display it is given; args: Chromium's
// switches besides these.
export function chromium({headless = true, args = []} = {}) {
  return {executablePath: CHROMIUM, headless, args: [
    // Chromium's sandbox cannot start as root, and only there is it left out.
    ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
    '--disable-gpu', ...args]};
}

export function firefox({headless = true} = {}) {
  return {browser: 'firefox', executablePath: FIREFOX, headless};
}
