"""The Windows program's driver for the end-to-end suite: starts the agent
(sorakusu-e2e-agent.exe, agent.cpp) under the same Wine as the game and speaks the line
protocol of e2e/protocol.md with it. The agent holds what must stay next to the window (input
posted in order, pixels with exact times, the windows' raw texts, styles and states); this
driver makes the suite's boxes, controls and menu of them. What only the Windows program can be
asked (its dialog template's styles, the window that has the keyboard, its window class and
outer size, maximising) is in PLATFORM_CHECKS below.

  driver options: --program GAME.exe --agent AGENT.exe --out FOLDER"""

import argparse
import base64
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

import expectations as expect  # noqa: E402
import picture  # noqa: E402
import referee  # noqa: E402
from frontend import DriverError, LineDriver  # noqa: E402

# Window styles and messages the driver reads windows by.
WS_GROUP, WS_TABSTOP = 0x00020000, 0x00010000
BS_TYPEMASK = 0x0F
KINDS = {0: "button", 1: "button", 2: "check", 3: "check", 4: "radio", 9: "radio", 7: "frame"}
BS_DEFPUSHBUTTON, BS_AUTORADIOBUTTON = 1, 9
SS_TYPEMASK, SS_ICON = 0x1F, 3
MENU_CLASS = "#32768"
WINE_PREFIX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine-prefix")
BASE_DPI = 96  # the density of every scenario but the DPI checks'
MENU_TITLE_GAP, MENU_ITEM_GAP, MENU_MARGIN = 8, 3, 3  # pixels: see text_runs
POLL_S = 0.005


def windows_path(path):
    return subprocess.run(["winepath", "-w", path], check=True, capture_output=True,
                          text=True).stdout.strip()


def shown(text):
    """A text as shown, and its mnemonic in lower case: the ampersand dropped."""
    at = text.find("&")
    return (text.replace("&", ""), text[at + 1].lower() if 0 <= at < len(text) - 1 else "")


def inside(inner, outer):
    return (inner != outer and inner[0] >= outer[0] and inner[1] >= outer[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])


class WindowsDriver(LineDriver):
    def __init__(self, options):
        parser = argparse.ArgumentParser()
        parser.add_argument("--program", required=True)
        parser.add_argument("--agent", required=True)
        parser.add_argument("--accessible-check", required=True)
        parser.add_argument("--out", required=True)
        options = parser.parse_args(options)
        self.accessible_check = options.accessible_check
        self.agent_log = open(os.path.join(options.out, "agent.log"), "w")
        LineDriver.__init__(self, ["wine", options.agent, windows_path(options.program)],
                            stderr=self.agent_log)
        self.agent_verbs = LineDriver.call(self, "hello")["verbs"]
        self.dpi = BASE_DPI

    def call(self, verb, *arguments):
        own = getattr(self, "verb_" + verb, None)
        return own(*arguments) if own else LineDriver.call(self, verb, *arguments)

    def verb_start(self, options=None):
        """The "dpi" option starts the game on a screen of that density (96 otherwise), as
        Wine's LogPixels gives it to each program it starts."""
        options = options or {}
        dpi = options.get("dpi", BASE_DPI)
        if dpi != self.dpi:
            done = subprocess.run([WINE_PREFIX, os.environ["WINEPREFIX"], "--dpi", str(dpi)],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                return {"error": "the screen's density cannot be set to %d: %s" % (
                    dpi, done.stderr[-300:])}
            self.dpi = dpi
        return LineDriver.call(self, "start", options)

    def verb_hello(self):
        return {"front_end": "windows", "verbs": self.agent_verbs + [
            "boxes", "controls", "click_control", "menu_bar", "menu", "board_area", "screenshot"]}

    # ---- pixels the agent copies from the screen ----

    def verb_board_area(self):
        x, y, width, height = LineDriver.call(self, "windows")["main"]["client"]
        return LineDriver.call(self, "capture", x, y, width, height)

    def verb_screenshot(self, name):
        return LineDriver.call(self, "capture", 0, 0,
                               *LineDriver.call(self, "windows")["main"]["screen"])

    # ---- boxes and their controls, made of the windows' raw states ----

    def controls(self, box):
        """The box's children as the suite names them, in template order."""
        children = LineDriver.call(self, "children", box)
        default = next((c["id"] for c in children["children"] if c["class"] == "Button" and
                        c["style"] & BS_TYPEMASK == BS_DEFPUSHBUTTON), children["default"])
        frames = [c for c in children["children"] if c["class"] == "Button" and
                  KINDS.get(c["style"] & BS_TYPEMASK) == "frame"]
        made = []
        for child in children["children"]:
            kind = KINDS.get(child["style"] & BS_TYPEMASK) if child["class"] == "Button" else None
            around = [f for f in frames if f is not child and inside(child["rect"], f["rect"])]
            frame = min(around, key=lambda f: f["rect"][2] * f["rect"][3]) if around else None
            label = shown(child["text"])[0]
            made.append(dict(child, kind=kind, label=label,
                             frame=shown(frame["text"])[0] if frame else None,
                             cid=(shown(frame["text"])[0] + "/" if frame else "") + label,
                             default=kind == "button" and child["id"] == default))
        # A radio group runs from a control that starts a group to the next one that does.
        group = []
        for child in made:
            if child["style"] & WS_GROUP:
                group = []
            if child["kind"] == "radio":
                group.append(child["cid"])
                child["group"] = group
        return made, children["focus"]

    def verb_boxes(self):
        state = LineDriver.call(self, "windows")
        boxes = []
        for window in state["windows"]:
            try:
                children, focus = self.controls(window["id"])
            except DriverError:
                continue  # closed since it was listed

            visible = [c for c in children if c["visible"]]
            buttons = sorted((c for c in visible if c["kind"] == "button"), key=lambda c: c["rect"][0])
            boxes.append({
                "id": window["id"], "title": window["title"],
                "texts": [c["text"] for c in visible if c["class"] == "Static" and c["text"] and
                          c["style"] & SS_TYPEMASK != SS_ICON],
                "buttons": [{"name": c["label"], "default": c["default"],
                             "focused": c["hwnd"] == focus} for c in buttons],
                "icon": any(c["icon"] for c in visible),
                "modal": window["owner_is_main"] and not state["main"]["enabled"],
                "place": window["rect"]})
        return {"boxes": boxes}

    def verb_controls(self, box):
        children, focus = self.controls(box)
        return {"controls": [
            {"id": c["cid"], "kind": c["kind"], "label": c["label"], "frame": c["frame"],
             "group": c.get("group", []), "checked": c["checked"], "enabled": c["enabled"],
             "focused": c["hwnd"] == focus, "default": c["default"], "place": c["rect"]}
            for c in children if c["kind"] and c["visible"]]}

    def verb_click_control(self, box, name):
        for child in self.controls(box)[0]:
            if child["kind"] and child["cid"] == name:
                return LineDriver.call(self, "click_button", child["hwnd"])
        return {"error": "no control %s in box %s" % (name, box)}

    # ---- the menu: Wine keeps menus in the process that made them, so their texts come from
    # the game's resource "MENU" (which its window class shows) and their places from the
    # screen, the runs of text drawn in the menu bar and in the open popup ----

    def text_runs(self, rect, along_x, min_gap):
        """Stretches of the area where some pixel differs from its first, apart by more than
        min_gap, as places."""
        shot = LineDriver.call(self, "capture", *rect)
        width, height, rgb = shot["width"], shot["height"], base64.b64decode(shot["pixels"])
        ground = rgb[:3]
        length, across = (width, height) if along_x else (height, width)

        def inked(i):
            for k in range(across):
                at = 3 * ((k * width + i) if along_x else (i * width + k))
                if rgb[at:at + 3] != ground:
                    return True
            return False

        runs, start, last = [], None, None
        for i in [i for i in range(length) if inked(i)]:
            if start is not None and i - last > min_gap:
                runs.append((start, last))
                start = None
            start, last = (i if start is None else start), i
        if start is not None:
            runs.append((start, last))
        return [[rect[0] + a, rect[1], b - a + 1, rect[3]] if along_x else
                [rect[0], rect[1] + a, rect[2], b - a + 1] for a, b in runs]

    def title_places(self):
        main = LineDriver.call(self, "windows")["main"]
        x, y, width, _ = main["client"]
        bar = main["menu_height"]
        return self.text_runs([x + MENU_MARGIN, y - bar + MENU_MARGIN, width - 2 * MENU_MARGIN,
                               bar - 2 * MENU_MARGIN], True, MENU_TITLE_GAP)

    def menus(self):
        return [(shown(menu["text"]), [shown(item) for item in menu["items"]])
                for menu in LineDriver.call(self, "menu_texts")["menus"]]

    def verb_menu_bar(self):
        places = self.title_places()
        return {"menus": [{"text": text, "mnemonic": letter,
                           "place": places[i] if i < len(places) else [0, 0, 0, 0],
                           "items": [{"text": t, "mnemonic": m} for t, m in items]}
                          for i, ((text, letter), items) in enumerate(self.menus())]}

    def popup(self):
        found = [w for w in LineDriver.call(self, "windows", True)["windows"]
                 if w["class"] == MENU_CLASS]
        return found[0] if found else None

    def verb_menu(self, menu_text, item_text, how):
        menus = self.menus()
        at = [i for i, ((text, _), _) in enumerate(menus) if text == menu_text]
        items = menus[at[0]][1] if at else []
        item = [k for k, (text, _) in enumerate(items) if text == item_text]
        if not item:
            return {"error": "no menu item %s / %s" % (menu_text, item_text)}
        if how == "keyboard":
            LineDriver.call(self, "key", menus[at[0]][0][1], ["alt"], False)
        else:
            titles = self.title_places()
            if len(titles) != len(menus):
                return {"error": "the menu bar shows %d titles, not %d" % (len(titles), len(menus))}
            self.real_click(titles[at[0]])
        # The item's input waits until the menu is open (and painted, for the mouse): it would
        # otherwise come before the menu.
        deadline = time.monotonic() + expect.UI_TIMEOUT_MS / 1000.0
        places = []
        while time.monotonic() < deadline:
            popup = self.popup()
            if popup and how == "keyboard":
                return LineDriver.call(self, "key", items[item[0]][1], [], False)
            if popup:
                inner = [popup["rect"][0] + MENU_MARGIN, popup["rect"][1] + MENU_MARGIN,
                         popup["rect"][2] - 2 * MENU_MARGIN, popup["rect"][3] - 2 * MENU_MARGIN]
                places = self.text_runs(inner, False, MENU_ITEM_GAP)
                if len(places) == len(items):
                    return self.real_click(places[item[0]])
            time.sleep(POLL_S)
        return {"error": "the menu %s does not open" % menu_text}

    def real_click(self, place):
        return LineDriver.call(self, "real_click", place[0] + place[2] // 2,
                               place[1] + place[3] // 2)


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
# Tab goes through the groups in template order: 色, ハンデをつける, どちらに, 角の数, 対戦相手,
# 手番, OK, ｷｬﾝｾﾙ, and back to the first. The dialog opens with the focus on 色's 黒.
TAB_ORDER = [2001, 1007, 1004, 1000, 1012, 1014, 1, 2, 2001]


def check_main_window(driver, play):
    main = driver.call("windows")["main"]
    play.check(main["class"] == WINDOW_CLASS, "start: the main window's class is %s" %
               WINDOW_CLASS, WINDOW_CLASS, main["class"])
    play.check(tuple(main["outer"]) == OUTER_SIZE, "start: the window's outer size is %d x %d"
               % OUTER_SIZE, "%d x %d" % OUTER_SIZE, "%d x %d" % tuple(main["outer"]))


def check_settings_template(driver, play):
    children = driver.call("children", play.settings_box["id"])["children"]
    seen = [(c["id"], c["class"].lower(), c["text"],
             c["style"] & ~WS_TABSTOP if c["style"] & BS_TYPEMASK == BS_AUTORADIOBUTTON else
             c["style"]) for c in children]
    wanted = [(cid, "button", text, style) for cid, text, style in SETTINGS_TEMPLATE]
    for number, (want, saw) in enumerate(zip(wanted, seen), 1):
        play.check(want == saw, "the settings dialog's control %d: id, class, text and style" %
                   number, "id %d, Button, \"%s\", style 0x%08X" % (want[0], want[2], want[3]),
                   "id %d, %s, \"%s\", style 0x%08X" % saw)
    play.check(len(seen) == len(wanted), "the settings dialog: %d controls, no more" %
               len(wanted), len(wanted), len(seen))
    focus = [driver.call("windows")["focus"]["control"]]
    for _ in TAB_ORDER[1:]:
        driver.call("key", "Tab", [], True)
        focus.append(driver.call("windows")["focus"]["control"])
    play.check(focus == TAB_ORDER, "the settings dialog: the focus starts on 色's 黒 and Tab "
               "goes through 色, ハンデをつける, どちらに, 角の数, 対戦相手, 手番, OK, ｷｬﾝｾﾙ",
               TAB_ORDER, focus)


def check_keys_go_to_main_window(driver, play):
    """Before a move by keyboard the keys go to the main window: the program has given the
    keyboard back to it after the box before."""
    deadline = time.monotonic() + expect.UI_TIMEOUT_MS / 1000.0
    window = driver.call("windows")["focus"]["root"]
    while window != "main" and time.monotonic() < deadline:
        time.sleep(POLL_S)
        window = driver.call("windows")["focus"]["root"]
    play.check(window == "main", "move %d: before it the keys go to the main window" %
               play.move_number, "main", window)


def check_maximised(driver, play):
    import steps
    play.check(driver.call("zoom", "maximise")["zoomed"], "the maximise command maximises the "
               "window", "maximised", "not maximised")
    steps.need_position(play, play.position, "maximised window: the board where it was, the "
                        "same size")
    steps.check_green_outside(play, "maximised window")
    play.screenshot("07-maximised")
    play.check(not driver.call("zoom", "restore")["zoomed"], "the restore command restores the "
               "window", "restored", "maximised")
    steps.need_position(play, play.position, "restored window: the board")


def check_board_table(driver, play):
    """The board's table for screen readers as Active Accessibility gives it: its name, 64
    cells of the cell role in reading order, the focus and the selection on one cell."""
    table = driver.call("table")
    seen = (table["name"], table["children"], table["cells"])
    play.check(seen == (BOARD_NAME, 64, 64), "start: the board's table is named %s, its 64 "
               "children cells of the cell role" % BOARD_NAME, (BOARD_NAME, 64, 64), seen)
    play.check(table["focused"] == table["selected"], "start: the focused cell is the selected "
               "one", "the same cell", "focused %s, selected %s" % (table["focused"],
                                                                  table["selected"]))


def check_no_cell_chosen(driver, play):
    """While a box has the keyboard, no cell of the board is focused or selected."""
    table = driver.call("table")
    seen = (table["focused"], table["selected"])  # cell indexes; negative for none
    play.check(min(seen) < 0 and max(seen) < 0, "the About box: no cell of the board is focused or "
               "selected while it has the keys", "neither", "focused %s, selected %s" % seen)


def check_accessible_in_process(driver, play):
    """The program's accessible board run in a process of its own (accessible_check_main.cpp),
    for what cannot be seen from outside the game; each of its lines is a check."""
    play.report.section("the accessible board in a process of its own")
    done = subprocess.run(["wine", driver.accessible_check], capture_output=True, text=True,
                          timeout=expect.EXIT_TIMEOUT_MS / 1000.0)
    lines = done.stdout.splitlines()
    checks = 0
    for number, line in enumerate(lines):
        if line.startswith(("ok   ", "FAIL ")):
            checks += 1
            detail = [l.split(":", 1)[1].strip() for l in lines[number + 1:number + 3]
                      if l.startswith("     ")]
            expected, saw = detail if len(detail) == 2 else ("", "")
            play.check(line.startswith("ok"), "the accessible board in a process of its own: " +
                       line[5:], expected, saw)
    play.check(checks > 0 and done.returncode == (0 if all(not l.startswith("FAIL") for l in
                                                          lines) else 1),
               "the accessible board's check ran to its end", "its checks, exit code 0 or 1",
               "%d checks, exit code %s: %s" % (checks, done.returncode, done.stderr[-300:]))


BOARD_NAME = "盤面"


# ---- the screens of other densities ----

# 125 %, 150 % and 200 %, besides the 96 DPI (100 %) of every other scenario.
OTHER_DPIS = [120, 144, 192]
# A black move at the start, and where it leaves the board.
FIRST_MOVE = (4, 3)


def scaled(v, scale):
    """A board length at scale, as the nearest device pixels either way allow."""
    return v * scale


def board_at_scale(play, position, scale, what):
    """Polls the whole board area until it shows position at scale; logs the check. Returns
    the last capture."""
    deadline = time.monotonic() + expect.UI_TIMEOUT_MS / 1000.0
    while True:
        shot = play.call("board_area")
        data = base64.b64decode(shot["pixels"])
        problems = picture.any_scale_differences(data, shot["width"], shot["height"], position,
                                                 scale)
        if not problems or time.monotonic() > deadline:
            break
        time.sleep(POLL_S * 20)
    play.check(not problems, what, "no difference", "\n".join(problems[:8]))
    return shot, data


def check_area_at_scale(play, area, scale, what):
    wanted = [scaled(v, scale) for v in expect.BOARD_AREA_MINIMUM]
    play.check(all(abs(seen - exact) <= 0.5 for seen, exact in zip(area, wanted)), what,
               "%g x %g, to the pixel" % tuple(wanted), "%d x %d" % tuple(area))


def check_cells_in_squares(play, scale, what):
    """Each cell of the accessible board says it lies on its square: within the grid lines
    around it, and as large as the disc box less a pixel."""
    places = play.call("cell_places")["places"]
    wrong = []
    for cell, (x, y, width, height) in enumerate(places):
        column, row = cell % 8 + 1, cell // 8 + 1
        square = [((picture.box_origin(line) - 1) * scale - 0.5,
                   (picture.box_origin(line) + picture.DIAMETER + 1) * scale + 0.5)
                  for line in (column, row)]
        inside = (square[0][0] <= x and x + width <= square[0][1] and square[1][0] <= y and
                  y + height <= square[1][1])
        if not inside or min(width, height) < picture.DIAMETER * scale - 1:
            wrong.append("%s at %s" % (referee.square_name((column, row)), [x, y, width, height]))
    play.check(len(places) == 64 and not wrong, what, "64 cells, each on its square", wrong[:4])


def check_click_at_scale(play, scale, what):
    """A two-person game, and a click on the middle of a square as the screen shows it plays
    that square."""
    import steps
    steps.new_game(play, [expect.VS_HUMAN], steps.MOUSE, what + ": a two-person game")
    x, y = (int(scaled(picture.box_origin(line) + picture.DIAMETER / 2.0, scale)) for line in FIRST_MOVE)
    play.call("click", x, y, False)
    after = referee.play(play.position, FIRST_MOVE, referee.BLACK)
    board_at_scale(play, after, scale, "%s: a click at (%d, %d), the middle of %s as drawn, "
                   "plays there" % (what, x, y, referee.square_name(FIRST_MOVE)))


def check_cursor_at_scale(play, scale, what):
    """The keyboard cursor, once a key has been used on the board: the system's dotted focus
    ring in the gap between its square's disc box and the grid lines as drawn, nothing else
    changed."""
    square = (2, 1)  # from the top-left square, where the cursor starts, one to the right
    before = base64.b64decode(play.call("board_area")["pixels"])
    play.call("key", "Right", [], False)
    outer = [((picture.box_origin(line) - 1) * scale - 0.5,
              (picture.box_origin(line) + picture.DIAMETER + 1) * scale + 0.5) for line in square]
    disc = [(picture.box_origin(line) * scale + 0.5,
             (picture.box_origin(line) + picture.DIAMETER) * scale - 0.5) for line in square]
    deadline = time.monotonic() + expect.UI_TIMEOUT_MS / 1000.0
    while True:
        shot = play.call("board_area")
        after = base64.b64decode(shot["pixels"])
        changed = [(k // 3 % shot["width"], k // 3 // shot["width"])
                   for k in range(0, len(after), 3) if after[k:k + 3] != before[k:k + 3]]
        if changed or time.monotonic() > deadline:
            break
        time.sleep(POLL_S * 20)

    def within(x, y, box):
        return box[0][0] <= x + 0.5 < box[0][1] and box[1][0] <= y + 0.5 < box[1][1]

    stray = [point for point in changed if not within(*point, outer) or within(*point, disc)]
    # A dotted ring inks every other pixel of the gap's band, which is at least
    # 4 x 49 x scale pixels long.
    play.check(not stray and len(changed) >= 2 * 49 * scale, "%s: the keyboard cursor on %s "
               "is a dotted ring in the gap around the disc box as drawn, nothing else changes"
               % (what, referee.square_name(square)), "the ring's pixels only",
               "%d pixels changed, %d of them off the ring, the first %s" % (
                   len(changed), len(stray), stray[:1]))


def check_other_dpis(driver, play):
    """At 120, 144 and 192 DPI the window opens with the board area scaled, the board drawn at
    the screen's own pixels, a click on a square as drawn plays it, and the accessible board's
    cells lie on their squares. Then a window at 96 DPI told it moved to a 144-DPI screen
    (WM_DPICHANGED) takes the suggested rectangle and draws the board anew at 144 DPI."""
    for dpi in OTHER_DPIS:
        scale = dpi / float(BASE_DPI)
        what = "%d DPI" % dpi
        play.report.section("%s: the board at the screen's density" % what)
        reply = play.call("start", {"dpi": dpi})
        play.reset()
        play.started = True
        area = reply["board_area"]
        check_area_at_scale(play, area, scale, "%s: the board area is 532 x 524 scaled by %g" % (
            what, scale))
        outer = driver.call("windows")["main"]["outer"]
        wanted = play.call("outer_size", area[0], area[1], dpi)["outer"]
        play.check(outer == wanted, "%s: the window's outer size is the board area's with the "
                   "frame, title bar and menu bar of %d DPI" % (what, dpi), wanted, outer)
        play.report.log("   %s: the board area %d x %d, the window %d x %d" % (
            (what,) + tuple(area) + tuple(outer)))
        shot, data = board_at_scale(play, referee.start_position(), scale, "%s: the start "
                                    "picture at the screen's pixels: the grid, the discs filling "
                                    "their boxes, nothing outside the board" % what)
        play.report.log("   %s: grid lines seen %s pixels wide (width: how often)" % (
            what, picture.line_widths(data, shot["width"], scale)))
        play.screenshot("12-%d-dpi" % dpi)
        check_cells_in_squares(play, scale, "%s: the accessible board's cells lie on their "
                               "squares" % what)
        check_click_at_scale(play, scale, what)
        check_cursor_at_scale(play, scale, what)
        play.call("stop")
        play.started = False

    what = "moved to a 144-DPI screen"
    play.report.section("WM_DPICHANGED: the window %s" % what)
    play.call("start", {})
    play.reset()
    play.started = True
    scale = 144 / float(BASE_DPI)
    suggested = [40, 30] + play.call("outer_size", *([scaled(v, scale) for v in
                                                       expect.BOARD_AREA_MINIMUM] + [144]))["outer"]
    changed = play.call("dpi_change", 144, *suggested)
    play.check(changed["outer"] == suggested, "%s: the window takes the suggested rectangle" %
               what, suggested, changed["outer"])
    board_at_scale(play, referee.start_position(), scale, "%s: the board drawn anew at 144 DPI"
                   % what)
    check_cells_in_squares(play, scale, "%s: the accessible board's cells lie on their squares"
                           % what)
    check_click_at_scale(play, scale, what)
    check_cursor_at_scale(play, scale, what)
    play.screenshot("13-moved-to-144-dpi")
    play.call("stop")
    play.started = False

WindowsDriver.PLATFORM_CHECKS = {
    "start": [check_main_window, check_board_table],
    "settings dialog": [check_settings_template],
    "keyboard move": [check_keys_go_to_main_window],
    "window size": [check_maximised],
    "about box": [check_no_cell_chosen],
    "end": [check_accessible_in_process, check_other_dpis],
}


def open_driver(options):
    return WindowsDriver(options)
