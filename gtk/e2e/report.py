"""The suite's log: one line per check ("ok ..." or "FAIL ..." with what was expected and what
was seen), screenshots of the key moments and of every failure, and the final count."""

import os
import sys

import pngfile
import xscreen

log_file = None
screens = None
checks = 0
failures = 0
saved = set()
SCREENSHOT_MARGIN = 20


def start(out_folder):
    global log_file, screens
    screens = os.path.join(out_folder, "e2e-screens")
    os.makedirs(screens, exist_ok=True)
    log_file = open(os.path.join(out_folder, "e2e.log"), "a", encoding="utf-8", buffering=1)


def log(line):
    log_file.write(line + "\n")
    if log_file is not sys.stdout:
        log_file.flush()


def indent(text):
    return str(text).replace("\n", "\n     ")


def check(ok, what, expected="", saw=""):
    global checks, failures
    checks += 1
    if ok:
        log("ok   " + what)
        return True
    failures += 1
    log("FAIL " + what)
    if expected != "" or saw != "":
        log("     expected: " + indent(expected))
        log("     saw:      " + indent(saw))
    screenshot("fail-%02d" % failures)
    return False


def shown_area():
    """The part of the screen from its top-left corner that holds every window shown."""
    screen_width, screen_height = xscreen.screen_size()
    width, height = 1, 1
    for window in xscreen.root.query_tree().children:
        rect = xscreen.window_rect(window) if xscreen.is_viewable(window) else None
        if rect is not None:
            width = max(width, rect[0] + rect[2] + SCREENSHOT_MARGIN)
            height = max(height, rect[1] + rect[3] + SCREENSHOT_MARGIN)
    return min(width, screen_width), min(height, screen_height)


def screenshot(name, once=False):
    """The whole screen as name.png; with once, only the first time the name is asked for."""
    if once and name in saved:
        return
    saved.add(name)
    width, height = shown_area()
    picture = xscreen.capture(0, 0, width, height)
    if picture is not None:
        pngfile.write_png(os.path.join(screens, name + ".png"), width, height, picture.data)
