"""The programs a blind player runs beside Orca, started as a player starts them: the GTK
program, or the browser program's page in Firefox or Chromium with a window of its own (not
headless: Orca reads the browser's own accessibility tree). The page is served from its site
folder on 127.0.0.1."""

import functools
import http.server
import os
import subprocess
import threading

FRONT_ENDS = ("gtk", "firefox", "chromium")

# A fresh Firefox profile that opens the page and nothing else: no first-run pages, no
# questions about the default browser, nothing fetched in the background.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.startup.upgradeDialog.enabled": False,
    "browser.tabs.warnOnClose": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.enabled": False,
    "browser.translations.enable": False,
    "extensions.pocket.enabled": False,
}
CHROMIUM_OPTIONS = [
    # Chromium gives assistive technology its pages' trees only when asked.
    "--force-renderer-accessibility",
    "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
    "--disable-features=Translate", "--disable-background-networking", "--password-store=basic",
]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *arguments):
        pass


def serve(site):
    """Serves the site folder on a free port of 127.0.0.1; returns the page's address."""
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return "http://127.0.0.1:%d/" % server.server_address[1]


def firefox_profile(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "user.js"), "w") as prefs:
        for name, value in FIREFOX_PREFERENCES.items():
            prefs.write("user_pref(%r, %s);\n" % (name, str(value).lower() if isinstance(
                value, bool) else repr(value)))
    return folder


def start(front_end, path, out):
    """Starts the GTK program at path, or the page of the site folder at path in a browser.
    Its output goes to out/program.log."""
    log = open(os.path.join(out, "program.log"), "w")
    if front_end == "gtk":
        command = [path]
    elif front_end == "firefox":
        command = ["firefox-esr", "--no-remote", "--new-instance", "--profile",
                   firefox_profile(os.path.join(out, "firefox-profile")), serve(path)]
    else:
        command = (["chromium"] + CHROMIUM_OPTIONS +
                   ["--user-data-dir=" + os.path.join(out, "chromium-profile"),
                    "--app=" + serve(path)])
    return subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
