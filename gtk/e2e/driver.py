"""The GTK program's driver for the end-to-end suite (e2e/protocol.md), in the suite's own
process: real input through XTest, pixels through XGetImage, texts, titles, control states,
the board's cells and the announcements through the accessibility bus.

There is no window manager on the suite's display, so the driver does the little a window
manager would: it gives the keyboard to the top box (else the main window) before a key, and
moves a box that covers the board aside before it captures the board.

  driver options: [--sanitize] (the program is an AddressSanitizer build: its reports end it
  with a non-zero exit status, and the toolkit's own leaks are suppressed by lsan.supp)"""

import argparse
import base64
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, HERE)

import a11y  # noqa: E402
import expectations as expect  # noqa: E402
import picture  # noqa: E402
import referee  # noqa: E402
import xscreen  # noqa: E402
from frontend import Driver  # noqa: E402

# Boxes moved off the board go this far right of the main window.
BOX_CLEARANCE = 40
POLL_MS = 5
VERBS = ["hello", "start", "exit_status", "stop", "now", "screenshot", "board", "board_area",
         "click", "resize", "key", "boxes", "controls", "click_control", "close", "menu_bar",
         "menu", "cells", "focused_cell", "announcements", "table", "quit"]
KINDS = {"radio button": "radio", "check box": "check", "push button": "button",
         "panel": "frame"}
MODIFIER_KEYS = {"alt": "Alt_L"}


def rgb(data):
    """XGetImage's blue, green, red, pad bytes as RGB."""
    out = bytearray(len(data) // 4 * 3)
    out[0::3], out[1::3], out[2::3] = data[2::4], data[1::4], data[0::4]
    return bytes(out)


def sanitizer_environment():
    """What a sanitizer build of the program runs with: every report ends it with an exit
    code of its own, leaks are reported, the toolkit's own leaks suppressed."""
    return {
        "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0:exitcode=23",
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(HERE, "lsan.supp"),
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:exitcode=24",
    }


class GtkDriver(Driver):
    front_end = "gtk"

    def __init__(self, options):
        parser = argparse.ArgumentParser()
        parser.add_argument("--program", required=True)
        parser.add_argument("--sanitize", action="store_true")
        parser.add_argument("--out", required=True)
        self.options = parser.parse_args(options)
        xscreen.connect()
        a11y.listen_for_announcements()
        self.program = None
        self.log = None
        self.starts = 0
        self.last_board = None
        self.last_checked = None
        self.main = None
        self.focused = None

    def call(self, verb, *arguments):
        if verb in ("key", "boxes", "menu") and self.program is not None and \
                self.program.poll() is None:
            self.follow_focus()
        return Driver.call(self, verb, *arguments)

    def follow_focus(self):
        """As a window manager does, the keyboard goes to a box when it opens and back to the
        main window when the boxes have closed."""
        target = self.keyboard_window()
        if target != self.focused and not self.menu_open():
            try:
                xscreen.focus_window(target)
                self.focused = target
            except Exception:
                pass  # gone meanwhile: the next verb looks again

    # ---- the program ----

    def verb_hello(self):
        return {"front_end": self.front_end, "verbs": VERBS}

    def verb_start(self, options=None):
        options = options or {}
        env = dict(os.environ)
        if options.get("scale"):
            env["GDK_SCALE"] = str(options["scale"])
        if self.options.sanitize:
            env.update(sanitizer_environment())
        self.starts += 1
        self.log = open(os.path.join(self.options.out, "program-%d.log" % self.starts), "w")
        started = xscreen.now_ms()
        self.program = subprocess.Popen([self.options.program], stdout=self.log,
                                        stderr=subprocess.STDOUT, env=env)
        a11y.announcements.clear()
        self.taken = 0
        self.last_board = None
        self.focused = None
        deadline = started + expect.STARTUP_TIMEOUT_MS
        self.main = None
        # The program's first window, whatever its title: no box can be open yet.
        while self.main is None and xscreen.now_ms() < deadline and self.program.poll() is None:
            windows = xscreen.top_windows(self.program.pid)
            self.main = windows[0][0] if windows else None
            xscreen.pause_ms(POLL_MS)
        if self.main is None:
            return {"error": "no window opened (exit status %s)" % self.program.poll()}
        self.app = a11y.application(self.program.pid, expect.STARTUP_TIMEOUT_MS)
        if self.app is None:
            return {"error": "the program is not on the accessibility bus"}
        self.board = self.wait_for(lambda: a11y.find(self.app, lambda item: a11y.role_name(
            item) == "table"))
        box = a11y.extents(self.board) if self.board is not None else None
        if box is None:
            return {"error": "no board (a table) in the accessibility tree"}
        self.origin = box[:2]
        self.scale = int(options.get("scale") or 1)
        return {"started": started, "title": xscreen.window_title(self.main),
                "board_area": list(box[2:])}

    def verb_exit_status(self, wait_ms):
        try:
            code = self.program.wait(wait_ms / 1000.0)
        except subprocess.TimeoutExpired:
            return {"ended": False, "code": None}
        return {"ended": True, "code": code}

    def verb_stop(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        if self.log is not None:
            self.log.close()
        return {"stopped": True}

    def verb_now(self):
        return {"now": xscreen.now_ms()}

    def verb_quit(self):
        return self.verb_stop()

    def verb_screenshot(self, name):
        width, height = self.shown_area()
        shot = xscreen.capture(0, 0, width, height)
        if shot is None:
            return {"error": "the screen cannot be read"}
        return {"width": width, "height": height,
                "pixels": base64.b64encode(rgb(shot.data)).decode("ascii")}

    def shown_area(self):
        """The part of the screen from its top-left corner that holds every window shown."""
        screen_width, screen_height = xscreen.screen_size()
        width, height = 1, 1
        for window in xscreen.root.query_tree().children:
            rect = xscreen.window_rect(window) if xscreen.is_viewable(window) else None
            if rect is not None:
                width = max(width, rect[0] + rect[2] + 20)
                height = max(height, rect[1] + rect[3] + 20)
        return min(width, screen_width), min(height, screen_height)

    def wait_for(self, condition, timeout_ms=expect.UI_TIMEOUT_MS):
        deadline = xscreen.now_ms() + timeout_ms
        while True:
            a11y.pump()
            value = condition()
            if value or xscreen.now_ms() > deadline:
                return value or None
            xscreen.pause_ms(POLL_MS)

    # ---- the board ----

    def clear_board(self):
        """Moves every other window of the program off the board, as a player drags a box
        aside to see the board behind it (without a window manager, boxes open over it)."""
        main = xscreen.window_rect(self.main)
        if main is None:
            return
        left, top = self.origin
        for window, _ in xscreen.top_windows(self.program.pid):
            if window == self.main:
                continue
            rect = xscreen.window_rect(window)
            if rect and (rect[0] < left + main[2] and rect[0] + rect[2] > left and
                         rect[1] < top + main[3] and rect[1] + rect[3] > top):
                xscreen.move_window(window, main[0] + main[2] + BOX_CLEARANCE, rect[1])

    def capture(self, width, height):
        self.clear_board()
        before = xscreen.now_ms()
        shot = xscreen.capture(self.origin[0], self.origin[1], width, height)
        return (rgb(shot.data) if shot else None), before, xscreen.now_ms()

    def verb_board(self, width, height, wait_ms):
        xscreen.drain_events()
        deadline = xscreen.now_ms() + wait_ms
        while True:
            data, start, end = self.capture(width, height)
            if data is None:
                return {"error": "the board cannot be read"}
            if self.last_board is None or data != self.last_board:
                before, self.last_board = self.last_checked, data
                self.last_checked = start
                return {"width": width, "height": height, "before": before, "start": start,
                        "end": end, "pixels": base64.b64encode(data).decode("ascii")}
            self.last_checked = start
            if end >= deadline:
                return {"same": True, "checked": start}
            a11y.pump()
            xscreen.pause_ms(POLL_MS)

    def verb_board_area(self):
        box = a11y.extents(self.board)
        shot = xscreen.capture(*box) if box else None
        if shot is None:
            return {"error": "the board area cannot be read"}
        return {"width": box[2], "height": box[3],
                "pixels": base64.b64encode(rgb(shot.data)).decode("ascii")}

    def verb_click(self, x, y, wait=False):
        sent = xscreen.now_ms()
        xscreen.click(self.origin[0] + x, self.origin[1] + y)
        return {"sent": sent, "handled": self.handled(wait)}

    def handled(self, wait):
        if wait and xscreen.handled(self.main, expect.UI_TIMEOUT_MS):
            return xscreen.now_ms()
        return None

    def verb_resize(self, width, height):
        before = a11y.extents(self.board)
        main = xscreen.window_rect(self.main)
        xscreen.resize_window(self.main, main[2] + width - before[2],
                              main[3] + height - before[3])
        grown = self.wait_for(lambda: (lambda box: box if box and box[2] > before[2] and
                                       box[3] > before[3] else None)(a11y.extents(self.board)))
        box = grown or a11y.extents(self.board)
        if box[:2] != before[:2]:
            return {"error": "the board area moved from %s to %s" % (before[:2], box[:2])}
        return {"board_area": list(box[2:])}

    # ---- keys ----

    def keyboard_window(self):
        """Where a window manager gives the keyboard: the top box, else the main window."""
        boxes = [window for window, _ in xscreen.top_windows(self.program.pid)
                 if window != self.main]
        return boxes[-1] if boxes else self.main

    def verb_key(self, name, modifiers=(), wait=False):
        sent = xscreen.now_ms()
        xscreen.press_key(name, tuple(MODIFIER_KEYS[m] for m in modifiers))
        return {"sent": sent, "handled": self.handled(wait)}

    def menu_open(self):
        return (len(xscreen.top_windows(self.program.pid, with_menus=True)) >
                len(xscreen.top_windows(self.program.pid)))

    # ---- boxes ----

    def box_windows(self):
        """The program's boxes, the top one first: (X window, accessible). Boxes of the same
        title are paired in order: X keeps them in the order they were mapped, the bus in the
        order they were made."""
        windows = [(window, title) for window, title in xscreen.top_windows(self.program.pid)
                   if window != self.main]
        accessibles = {}
        for _, name, accessible in a11y.top_windows(self.app):
            if a11y.role_name(accessible) != "frame":  # the main window's role
                accessibles.setdefault(name, []).append(accessible)
        paired = []
        for window, title in windows:
            same = accessibles.get(title, [])
            paired.append((window, same.pop(0) if same else None))
        return list(reversed(paired))

    def verb_boxes(self):
        a11y.pump()
        boxes = []
        for window, accessible in self.box_windows():
            if accessible is None:
                continue  # mapped but not yet on the bus: it shows in the next answer
            items = a11y.descendants(accessible)
            frames = {a11y.safe(lambda: item.name, "") for item in items
                      if a11y.role_name(item) == "panel"}
            texts = [a11y.safe(lambda: item.name, "") for item in items
                     if a11y.role_name(item) == "label" and a11y.showing(item)]
            texts = [text for text in texts if text and text not in frames]
            buttons = sorted((item for item in items if a11y.role_name(item) == "push button"
                              and a11y.showing(item)), key=lambda item: a11y.extents(item)[0])
            boxes.append({
                "id": hex(window.id), "title": xscreen.window_title(window), "texts": texts,
                "buttons": [{"name": a11y.safe(lambda: item.name, ""),
                             "default": a11y.has_state(item, a11y.pyatspi.STATE_IS_DEFAULT),
                             "focused": a11y.has_state(item, a11y.pyatspi.STATE_FOCUSED)}
                            for item in buttons],
                "icon": any(a11y.role_name(item) in ("icon", "image") and a11y.showing(item)
                            for item in items),
                "modal": (a11y.has_state(accessible, a11y.pyatspi.STATE_MODAL) and
                          self.transient_for_main(window)),
                "place": list(xscreen.window_rect(window) or (0, 0, 0, 0))})
        return {"boxes": boxes}

    def transient_for_main(self, window):
        try:
            return window.get_wm_transient_for() == self.main
        except Exception:
            return False

    def find_box(self, box_id):
        for window, accessible in self.box_windows():
            if hex(window.id) == box_id:
                return window, accessible
        return None, None

    def controls(self, accessible):
        """(id, accessible, frame title) of every control the player can see and reach."""
        found = []

        def walk(item, frame):
            for i in range(a11y.safe(lambda: item.childCount, 0)):
                child = a11y.safe(lambda: item.getChildAtIndex(i))
                if child is None or not a11y.showing(child):
                    continue
                role = a11y.role_name(child)
                name = a11y.safe(lambda: child.name, "")
                if role in KINDS:
                    found.append((expect.control_id(frame, name) if frame else name, child,
                                  frame))
                walk(child, name if role == "panel" else frame)

        walk(accessible, None)
        return found

    def verb_controls(self, box_id):
        window, accessible = self.find_box(box_id)
        if accessible is None:
            return {"error": "no box %s" % box_id}
        controls = self.controls(accessible)
        by_place = {(a11y.safe(lambda: item.name, ""), a11y.extents(item)): control_id
                    for control_id, item, _ in controls}
        result = []
        for control_id, item, frame in controls:
            role = a11y.role_name(item)
            group = []
            if role == "radio button":
                for relation in a11y.safe(item.getRelationSet, []) or []:
                    if relation.getRelationType() == a11y.pyatspi.RELATION_MEMBER_OF:
                        for i in range(relation.getNTargets()):
                            target = relation.getTarget(i)
                            key = (a11y.safe(lambda: target.name, ""), a11y.extents(target))
                            if key in by_place:
                                group.append(by_place[key])
            result.append({
                "id": control_id, "kind": KINDS[role], "label": a11y.safe(lambda: item.name, ""),
                "frame": frame, "group": group,
                "checked": a11y.has_state(item, a11y.pyatspi.STATE_CHECKED),
                "enabled": a11y.has_state(item, a11y.pyatspi.STATE_SENSITIVE),
                "focused": a11y.has_state(item, a11y.pyatspi.STATE_FOCUSED),
                "default": a11y.has_state(item, a11y.pyatspi.STATE_IS_DEFAULT),
                "place": list(a11y.extents(item))})
        return {"controls": result}

    def verb_click_control(self, box_id, name):
        window, accessible = self.find_box(box_id)
        if accessible is None:
            return {"error": "no box %s" % box_id}
        for control_id, item, _ in self.controls(accessible):
            if control_id == name:
                box = a11y.extents(item)
                sent = xscreen.now_ms()
                xscreen.click(box[0] + box[2] // 2, box[1] + box[3] // 2)
                return {"sent": sent}
        return {"error": "no control %s in %s" % (name, box_id)}

    def verb_close(self, box_id, wait=False):
        window = self.main if box_id is None else self.find_box(box_id)[0]
        if window is None:
            return {"error": "no box %s" % box_id}
        sent = xscreen.now_ms()
        xscreen.request_close(window)
        return {"sent": sent, "handled": self.handled(wait)}

    # ---- the menu ----

    def menus(self):
        bar = a11y.find(self.app, lambda item: a11y.role_name(item) == "menu bar")
        menus = []
        for i in range(a11y.safe(lambda: bar.childCount, 0) if bar else 0):
            menu = bar.getChildAtIndex(i)
            items = [menu.getChildAtIndex(k) for k in range(a11y.safe(lambda: menu.childCount,
                                                                       0))]
            menus.append((menu, [item for item in items if a11y.role_name(item) == "menu item"]))
        return menus

    def verb_menu_bar(self):
        def described(item):
            name = a11y.safe(lambda: item.name, "")
            return {"text": name, "mnemonic": mnemonic(name), "place": list(a11y.extents(item))}

        return {"menus": [dict(described(menu), items=[described(item) for item in items])
                          for menu, items in self.menus()]}

    def verb_menu(self, menu_text, item_text, how):
        for menu, items in self.menus():
            if menu.name != menu_text:
                continue
            item = [candidate for candidate in items if candidate.name == item_text]
            if not item:
                break
            if how == "keyboard":
                xscreen.press_key(mnemonic(menu_text), ("Alt_L",))
            else:
                box = a11y.extents(menu)
                xscreen.click(box[0] + box[2] // 2, box[1] + box[3] // 2)
            if not self.wait_for(lambda: a11y.showing(item[0])):
                return {"error": "the menu %s does not open" % menu_text}
            sent = xscreen.now_ms()
            if how == "keyboard":
                xscreen.press_key(mnemonic(item_text))
            else:
                box = a11y.extents(item[0])
                xscreen.click(box[0] + box[2] // 2, box[1] + box[3] // 2)
            return {"sent": sent}
        return {"error": "no menu item %s / %s" % (menu_text, item_text)}

    # ---- assistive technology ----

    def verb_table(self):
        table = a11y.safe(self.board.queryTable)
        return {"role": a11y.role_name(self.board),
                "rows": a11y.safe(lambda: table.nRows) if table else None,
                "columns": a11y.safe(lambda: table.nColumns) if table else None,
                "children": a11y.safe(lambda: self.board.childCount),
                "cells": sum(a11y.role_name(cell) == "table cell" for cell in self.cells()
                             if cell is not None)}

    def cells(self):
        table = a11y.safe(self.board.queryTable)
        if table is None:
            return []
        return [a11y.safe(lambda: table.getAccessibleAt(row, column))
                for row in range(referee.SIZE) for column in range(referee.SIZE)]

    def verb_cells(self):
        return {"cells": [a11y.safe(lambda: cell.name, None) for cell in self.cells()]}

    def verb_focused_cell(self):
        for cell in self.cells():
            if cell is not None and a11y.has_state(cell, a11y.pyatspi.STATE_FOCUSED):
                return {"cell": a11y.safe(lambda: cell.name, None)}
        return {"cell": None}

    def verb_announcements(self):
        a11y.pump()
        new = a11y.announcements[self.taken:]
        self.taken = len(a11y.announcements)
        return {"announcements": [{"text": text, "time": time} for time, text in new]}


def mnemonic(text):
    """The letter in brackets of a menu text such as "ゲーム(G)", in lower case."""
    return text[text.index("(") + 1].lower() if "(" in text else ""


# ---- the checks only GTK can make ----

def check_only_main_window_on_bus(driver, play):
    names = [name for _, name, _ in a11y.top_windows(driver.app)]
    play.check(names == [expect.MAIN_TITLE], "start: the only window on the accessibility bus "
               "is the main window, titled \"%s\" there too" % expect.MAIN_TITLE,
               [expect.MAIN_TITLE], names)


HIDPI_SCALE = 2


def check_scale_2(driver, play):
    """At GDK_SCALE=2 the program draws the board at the screen's resolution: every square at
    the right place and size in scale-2 pixels, judged on the device pixels."""
    import steps
    play.report.section("GDK_SCALE=2: the board drawn at the screen's resolution")
    play.call("start", {"scale": HIDPI_SCALE})
    play.started = True
    box = a11y.extents(driver.board)
    origin = (box[0] * HIDPI_SCALE, box[1] * HIDPI_SCALE)
    width, height = expect.PICTURE_WIDTH * HIDPI_SCALE, expect.PICTURE_HEIGHT * HIDPI_SCALE

    def judged():
        shot = xscreen.capture(origin[0], origin[1], width, height)
        if shot is None:
            return ["no picture"]
        return picture.scaled_differences(rgb(shot.data), referee.start_position(), HIDPI_SCALE)

    problems = driver.wait_for(lambda: not judged()) or judged()
    play.check(problems is True, "GDK_SCALE=2: every square at the right place and size in "
               "scale-2 pixels: the grid's lines 6 pixels wide, each disc a sharp circle 96 "
               "pixels across in pure colours, the empty squares green", "no difference",
               "\n".join(problems[:10]) if problems is not True else "")
    play.screenshot("11-scale-2")
    # Answered by Enter: the accessibility tree gives places in logical pixels.
    steps.confirm_exit(play, steps.CLOSE_REQUEST, steps.KEYBOARD)


GtkDriver.PLATFORM_CHECKS = {
    "start": [check_only_main_window_on_bus],
    "end": [check_scale_2],
}


def open_driver(options):
    return GtkDriver(options)
