"""The Windows program's driver for the end-to-end suite: starts the agent
(sorakusu-e2e-agent.exe, agent.cpp) under the same Wine as the game and speaks the line
protocol of e2e/protocol.md with it. What only the Windows program can be asked (its
dialog template's styles, the window that has the keyboard, its window class and outer size,
maximising) is in PLATFORM_CHECKS below, through the agent's own verbs.

  driver options: --program GAME.exe --agent AGENT.exe --out FOLDER"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

import expectations as expect  # noqa: E402
from frontend import LineDriver  # noqa: E402


def windows_path(path):
    return subprocess.run(["winepath", "-w", path], check=True, capture_output=True,
                          text=True).stdout.strip()


class WindowsDriver(LineDriver):
    def __init__(self, options):
        parser = argparse.ArgumentParser()
        parser.add_argument("--program", required=True)
        parser.add_argument("--agent", required=True)
        parser.add_argument("--out", required=True)
        options = parser.parse_args(options)
        self.agent_log = open(os.path.join(options.out, "agent.log"), "w")
        LineDriver.__init__(self, ["wine", options.agent, windows_path(options.program)],
                            stderr=self.agent_log)


# ---- the checks only Windows can make ----

OUTER_SIZE = (540, 570)
WINDOW_CLASS = "game1"
# The settings dialog's controls in template (z) order, all of window class Button: id, text,
# style. A radio button takes its group's tab stop while checked, and the program gives one to
# the first button of a group with nothing checked, so WS_TABSTOP is not compared on radio
# buttons.
STATIC = 0xFFFF
SETTINGS_TEMPLATE = [
    # id     text              style
    (2001,   "黒",             0x50020009),
    (301,    "白",             0x50000009),
    (STATIC, "色",             0x50020007),
    (1007,   "ハンデをつける", 0x50010003),
    (STATIC, "ハンデ",         0x50000007),
    (1004,   "黒",             0x50020009),
    (1005,   "白",             0x50000009),
    (STATIC, "どちらに",       0x50020007),
    (1000,   "一つ",           0x50020009),
    (1001,   "二つ",           0x50000009),
    (1002,   "三つ",           0x50000009),
    (1003,   "四つ",           0x50000009),
    (STATIC, "角の数",         0x50020007),
    (1012,   "CPU",            0x50020009),
    (1013,   "人間",           0x50000009),
    (STATIC, "対戦相手",       0x50020007),
    (1014,   "先手",           0x50020009),
    (1015,   "後手",           0x50000009),
    (STATIC, "手番",           0x50020007),
    (1,      "OK",             0x50010001),
    (2,      "ｷｬﾝｾﾙ",          0x50010000),
]
WS_TABSTOP, BS_TYPEMASK, BS_AUTORADIOBUTTON = 0x00010000, 0x0000000F, 0x00000009
# Tab goes through the groups in template order: 色, ハンデをつける, どちらに, 角の数, 対戦相手,
# 手番, OK, ｷｬﾝｾﾙ, and back to the first. The dialog opens with the focus on 色's 黒.
TAB_ORDER = [2001, 1007, 1004, 1000, 1012, 1014, 1, 2, 2001]


def check_main_window(driver, play):
    window = driver.call("window")
    play.check(window["class"] == WINDOW_CLASS, "start: the main window's class is %s" %
               WINDOW_CLASS, WINDOW_CLASS, window["class"])
    play.check(tuple(window["outer"]) == OUTER_SIZE, "start: the window's outer size is %d x %d"
               % OUTER_SIZE, "%d x %d" % OUTER_SIZE, "%d x %d" % tuple(window["outer"]))


def check_settings_template(driver, play):
    controls = driver.call("template", play.settings_box["id"])["controls"]
    seen = [(c["id"], c["class"].lower(), c["text"],
             c["style"] & ~WS_TABSTOP if c["style"] & BS_TYPEMASK == BS_AUTORADIOBUTTON else
             c["style"]) for c in controls]
    wanted = [(cid, "button", text, style) for cid, text, style in SETTINGS_TEMPLATE]
    for number, (want, saw) in enumerate(zip(wanted, seen), 1):
        play.check(want == saw, "the settings dialog's control %d: id, class, text and style" %
                   number, "id %d, Button, \"%s\", style 0x%08X" % (want[0], want[2], want[3]),
                   "id %d, %s, \"%s\", style 0x%08X" % saw)
    play.check(len(seen) == len(wanted), "the settings dialog: %d controls, no more" %
               len(wanted), len(wanted), len(seen))
    check_tab_order(driver, play)


def keyboard_control(driver):
    return driver.call("keyboard_window")["control"]


def check_tab_order(driver, play):
    focus = [keyboard_control(driver)]
    for _ in TAB_ORDER[1:]:
        driver.call("key", "Tab", [], True)
        focus.append(keyboard_control(driver))
    play.check(focus == TAB_ORDER, "the settings dialog: the focus starts on 色's 黒 and Tab "
               "goes through 色, ハンデをつける, どちらに, 角の数, 対戦相手, 手番, OK, ｷｬﾝｾﾙ",
               TAB_ORDER, focus)


def check_keys_go_to_main_window(driver, play):
    """Before a move by keyboard the keys go to the main window: the program has given the
    keyboard back to it after the box before."""
    deadline = time.monotonic() + expect.UI_TIMEOUT_MS / 1000.0
    window = driver.call("keyboard_window")["window"]
    while window != "main" and time.monotonic() < deadline:
        time.sleep(0.005)
        window = driver.call("keyboard_window")["window"]
    play.check(window == "main", "move %d: before it the keys go to the main window" %
               play.move_number, "main", window)


def check_maximised(driver, play):
    import steps
    window = driver.call("zoom", "maximise")
    play.check(window["zoomed"], "the maximise command maximises the window", "maximised",
               window)
    steps.need_position(play, play.position, "maximised window: the board where it was, the "
                        "same size")
    play.screenshot("07-maximised")
    window = driver.call("zoom", "restore")
    play.check(not window["zoomed"], "the restore command restores the window", "restored",
               window)
    steps.need_position(play, play.position, "restored window: the board")


WindowsDriver.PLATFORM_CHECKS = {
    "start": [check_main_window],
    "settings dialog": [check_settings_template],
    "keyboard move": [check_keys_go_to_main_window],
    "window size": [check_maximised],
}


def open_driver(options):
    return WindowsDriver(options)
