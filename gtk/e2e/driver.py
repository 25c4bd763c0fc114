#!/usr/bin/python3
"""The GTK program's driver for the end-to-end suite: a process that answers the verbs of
e2e/protocol.md on its standard input and output, one JSON line each way. Real input through
XTest, pixels through XGetImage, texts, titles, control states, the board's cells and the
announcements through the accessibility bus.

  gtk/e2e/driver.py --front-end gtk --program PATH --out FOLDER [--sanitize]

There is no window manager on the suite's display, so the driver does the little a window
manager would: it gives the keyboard to the top box (else the main window) before a key, and
moves a box that covers the board aside before it captures the board. --sanitize: the program
is an AddressSanitizer build (its reports end it with an exit status of their own, and the
toolkit's own leaks are suppressed by lsan.supp).

Besides the protocol's verbs it has the GTK program's own, for the checks only this platform
makes (e2e/platform/gtk.py): the program's command line, a second start, its ends by another
client, by a signal and by a lost display, and what the accessibility bus tells."""

import argparse
import base64
import json
import os
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import a11y  # noqa: E402
import xscreen  # noqa: E402

# How long the driver waits for what it needs before it says it did not come.
STARTUP_TIMEOUT_MS = 60000
UI_TIMEOUT_MS = 30000
POLL_MS = 5
BOARD_SIDE = 8
# Boxes moved off the board go this far right of the main window.
BOX_CLEARANCE = 40
# The screen of the X server a program gets to itself for the lost-display check.
OWN_DISPLAY_SIZE = "800x700x24"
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


def wait_for(condition, timeout_ms=UI_TIMEOUT_MS):
    """The driver's one wait: condition's value once it is true (the bus's events delivered
    before each try), or None after timeout_ms."""
    deadline = xscreen.now_ms() + timeout_ms
    while True:
        a11y.pump()
        value = condition()
        if value or xscreen.now_ms() > deadline:
            return value or None
        xscreen.pause_ms(POLL_MS)


def mnemonic(text):
    """The letter in brackets of a menu text such as "ゲーム(G)", in lower case."""
    return text[text.index("(") + 1].lower() if "(" in text else ""


class GtkDriver:
    front_end = "gtk"

    def __init__(self, options):
        parser = argparse.ArgumentParser()
        parser.add_argument("--front-end", default="gtk")
        parser.add_argument("--program", required=True)
        parser.add_argument("--sanitize", action="store_true")
        parser.add_argument("--out", required=True)
        self.options = parser.parse_args(options)
        xscreen.connect()
        a11y.listen_for_announcements()
        a11y.listen_for_closed_windows()
        self.program = None
        self.log = None
        self.starts = 0
        self.last_board = None
        self.last_checked = None
        self.main = None
        self.focused = None
        self.cover = None
        self.own_display = None

    def call(self, verb, *arguments):
        method = getattr(self, "verb_" + verb.replace(" ", "_"), None)
        if method is None:
            return {"unsupported": "the gtk driver has no %s" % verb}
        if verb in ("key", "boxes", "menu") and self.running() and self.own_display is None:
            self.follow_focus()
        return method(*arguments)

    def running(self):
        return self.program is not None and self.program.poll() is None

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
        return {"front_end": self.front_end,
                "verbs": sorted(name[5:] for name in dir(self) if name.startswith("verb_"))}

    def environment(self, **more):
        env = dict(os.environ, **more)
        if self.options.sanitize:
            env.update(sanitizer_environment())
        return env

    def open_log(self):
        self.starts += 1
        self.log = open(os.path.join(self.options.out, "program-%d.log" % self.starts), "w")

    def verb_start(self, options=None):
        options = options or {}
        self.verb_stop()
        self.open_log()
        if options.get("own_display"):
            return self.start_on_own_display()
        more = {"GDK_SCALE": str(options["scale"])} if options.get("scale") else {}
        started = xscreen.now_ms()
        self.program = subprocess.Popen([self.options.program], stdout=self.log,
                                        stderr=subprocess.STDOUT, env=self.environment(**more))
        a11y.announcements.clear()
        a11y.closed_windows.clear()
        self.taken = 0
        self.last_board = None
        self.focused = None
        # The program's first window, whatever its title: no box can be open yet.
        windows = wait_for(lambda: xscreen.top_windows(self.program.pid) or
                           self.program.poll() is not None, STARTUP_TIMEOUT_MS)
        if not isinstance(windows, list):
            return {"error": "no window opened (exit status %s)" % self.program.poll()}
        self.main = windows[0][0]
        self.app = wait_for(lambda: a11y.application(self.program.pid), STARTUP_TIMEOUT_MS)
        if self.app is None:
            return {"error": "the program is not on the accessibility bus"}
        self.board = wait_for(lambda: a11y.find(self.app, lambda item: a11y.role_name(item) ==
                                                "table"))
        box = a11y.extents(self.board) if self.board is not None else None
        if box is None:
            return {"error": "no board (a table) in the accessibility tree"}
        self.origin = box[:2]
        self.scale = int(options.get("scale") or 1)
        return {"started": started, "title": xscreen.window_title(self.main),
                "board_area": list(box[2:]), "scale": self.scale}

    def start_on_own_display(self):
        """The program alone on an X server of its own (tools/private-display's), which
        lose_display ends; only its window's title is read there."""
        from Xlib import X, display as xdisplay
        read_end, write_end = os.pipe()
        started = xscreen.now_ms()
        self.program = subprocess.Popen(
            [os.path.join(REPO, "tools", "private-display"), "--size", OWN_DISPLAY_SIZE, "sh",
             "-c", 'echo "$DISPLAY $SORAKUSU_PRIVATE_DISPLAY_SERVER" >/dev/fd/%d; exec "$0"' %
             write_end, self.options.program], pass_fds=(write_end,), stdout=self.log,
            stderr=subprocess.STDOUT, env=self.environment())
        os.close(write_end)
        with os.fdopen(read_end) as told:
            words = told.readline().split()
        if len(words) != 2:
            return {"error": "no display of its own (exit status %s)" % self.program.poll()}
        name, server = words[0], int(words[1])
        self.own_display = (xdisplay.Display(name), server, name)
        own = self.own_display[0]

        def shown():
            for window in own.screen().root.query_tree().children:
                attributes = window.get_attributes()
                if attributes.map_state == X.IsViewable and not attributes.override_redirect:
                    return window
            return None

        window = wait_for(lambda: shown() or self.program.poll() is not None,
                          STARTUP_TIMEOUT_MS)
        if window is None or window is True:
            return {"error": "no window opened on %s (exit status %s)" % (
                name, self.program.poll())}
        title = window.get_full_property(own.intern_atom("_NET_WM_NAME"),
                                         own.intern_atom("UTF8_STRING"))
        return {"started": started, "display": name, "board_area": None, "scale": 1,
                "title": title.value.decode("utf-8", "replace") if title else ""}

    def verb_lose_display(self):
        """Ends the X server the program has to itself."""
        if self.own_display is None:
            return {"error": "the program has no display of its own"}
        own, server, _ = self.own_display
        own.close()
        sent = xscreen.now_ms()
        os.kill(server, signal.SIGTERM)
        return {"sent": sent}

    def verb_exit_status(self, wait_ms):
        if self.program is None:
            return {"ended": True, "code": None}
        try:
            code = self.program.wait(wait_ms / 1000.0)
        except subprocess.TimeoutExpired:
            return {"ended": False, "code": None}
        if code < 0:
            return {"ended": True, "code": None, "signal": signal.Signals(-code).name}
        return {"ended": True, "code": code}

    def verb_stop(self):
        if self.running():
            self.program.kill()
            self.program.wait()
        if self.log is not None:
            self.log.close()
            self.log = None
        if self.own_display is not None:
            try:
                os.kill(self.own_display[1], signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.own_display = None
        if self.cover is not None:
            self.cover.destroy()
            xscreen.connection.sync()
            self.cover = None
        return {"stopped": True}

    def verb_quit(self):
        return self.verb_stop()

    def verb_now(self):
        return {"now": xscreen.now_ms()}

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
        """The board area's pixels from its corner, in the screen's own (device) pixels."""
        self.clear_board()
        before = xscreen.now_ms()
        shot = xscreen.capture(self.origin[0] * self.scale, self.origin[1] * self.scale, width,
                               height)
        return (rgb(shot.data) if shot else None), before, xscreen.now_ms()

    def verb_board(self, width, height, wait_ms):
        xscreen.drain_events()

        def changed():
            data, start, end = self.capture(width, height)
            if data is not None and data == self.last_board:
                self.last_checked = start
                return None
            return data, start, end

        seen = wait_for(changed, wait_ms)
        if seen is None:
            return {"same": True, "checked": self.last_checked}
        data, start, end = seen
        if data is None:
            return {"error": "the board cannot be read"}
        before, self.last_board, self.last_checked = self.last_checked, data, start
        return {"width": width, "height": height, "before": before, "start": start, "end": end,
                "pixels": base64.b64encode(data).decode("ascii")}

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
        """With wait, a time by which the program had handled every input sent before."""
        if not wait:
            return None
        serial = xscreen.send_ping(self.main)
        return xscreen.now_ms() if wait_for(lambda: xscreen.ping_answered(serial)) else None

    def verb_resize(self, width, height):
        before = a11y.extents(self.board)
        main = xscreen.window_rect(self.main)
        xscreen.resize_window(self.main, main[2] + width - before[2],
                              main[3] + height - before[3])
        grown = wait_for(lambda: (lambda box: box if box and box[2] > before[2] and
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
                    found.append((frame + "/" + name if frame else name, child, frame))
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
            if not wait_for(lambda: a11y.showing(item[0])):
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
                for row in range(BOARD_SIDE) for column in range(BOARD_SIDE)]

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
        return {"announcements": [{"text": text, "time": told} for told, text in new]}

    # ---- the GTK program's own verbs ----

    def verb_bus_windows(self):
        """The titles of the program's showing top-level windows on the accessibility bus."""
        a11y.pump()
        return {"titles": [name for _, name, _ in a11y.top_windows(self.app)]}

    def verb_closed_windows(self):
        """When the bus told of a window of the program's that closed (window:destroy), since
        the start: a program that closes its window itself tells it, one killed outright does
        not."""
        a11y.pump()
        return {"closed": list(a11y.closed_windows)}

    def verb_run(self, arguments):
        """The program run with this command line, with no display, no Wayland and no bus,
        to its end: its exit code and output."""
        env = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "HOME": self.options.out}
        if self.options.sanitize:
            env.update(sanitizer_environment())
        try:
            done = subprocess.run([self.options.program] + arguments, env=env,
                                  capture_output=True, timeout=UI_TIMEOUT_MS / 1000)
        except subprocess.TimeoutExpired:
            return {"error": "%s did not end" % " ".join(arguments)}
        return {"code": done.returncode, "stdout": done.stdout.decode("utf-8", "replace"),
                "stderr": done.stderr.decode("utf-8", "replace")}

    def verb_second_start(self):
        """The program started again while it runs, waited for to its end: its exit code and
        the end of its output."""
        second = subprocess.Popen([self.options.program], env=self.environment(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            output = second.communicate(timeout=UI_TIMEOUT_MS / 1000)[1]
        except subprocess.TimeoutExpired:
            second.kill()
            output = second.communicate()[1] + b" (still running: killed)"
        return {"code": second.returncode, "output": output[-500:].decode("utf-8", "replace")}

    def verb_cover(self):
        """Another client's window over the game's, as when the player has gone on to
        something else."""
        from Xlib import X
        self.cover = xscreen.root.create_window(0, 0, 800, 700, 0, X.CopyFromParent,
                                                background_pixel=0)
        self.cover.map()
        xscreen.connection.sync()
        return {"id": hex(self.cover.id)}

    def verb_windows(self):
        """Every viewable top-level window of the display, bottom first: its id, title,
        whether it is the program's main window and whether it has the keyboard focus."""
        focus = xscreen.connection.get_input_focus().focus
        return {"windows": [{"id": hex(window.id), "title": xscreen.window_title(window),
                             "main": self.main is not None and window.id == self.main.id,
                             "focused": window == focus}
                            for window in xscreen.root.query_tree().children
                            if xscreen.is_viewable(window)]}

    def verb_destroy(self):
        """The main window destroyed by another client, as xdotool windowclose does it, once
        the program has handled what was sent to it before."""
        self.handled(True)
        sent = xscreen.now_ms()
        self.main.destroy()
        xscreen.connection.sync()
        return {"sent": sent}

    def verb_signal(self, name):
        sent = xscreen.now_ms()
        self.program.send_signal(signal.Signals[name])
        return {"sent": sent}

    def verb_output(self):
        """What the program has written on its standard output and error since it started."""
        if self.log is not None:
            self.log.flush()
        path = os.path.join(self.options.out, "program-%d.log" % self.starts)
        with open(path, encoding="utf-8", errors="replace") as log:
            return {"output": log.read()}


def serve(driver, requests, replies):
    """The line protocol: a reply for every request, in order."""
    for line in requests:
        verb = None
        try:
            verb, *arguments = json.loads(line)
            reply = driver.call(verb, *arguments)
        except Exception as failure:  # the suite sees every fault of the driver as an error
            reply = {"error": "%s: %s" % (type(failure).__name__, failure)}
        replies.write(json.dumps(reply, ensure_ascii=False) + "\n")
        replies.flush()
        if verb == "quit":
            break


def main():
    # The protocol owns the standard output: anything else printed goes to the log.
    replies = os.fdopen(os.dup(sys.stdout.fileno()), "w", encoding="utf-8")
    os.dup2(sys.stderr.fileno(), sys.stdout.fileno())
    driver = GtkDriver(sys.argv[1:])
    serve(driver, sys.stdin, replies)
    driver.verb_stop()


if __name__ == "__main__":
    main()
