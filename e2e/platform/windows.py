"""What only the Windows program is asked, in the suite's words: its window class and outer
size, its dialog template's controls and styles and tab order, where the keys go, maximising,
the board's table as Active Accessibility gives it, the accessible board's own check in a
process of its own, what a player sees when the program cannot start, and the board on
screens of other densities. The steps use the Windows driver's own verbs (windows, children,
zoom, accessible_check, cell_places, dpi_change, outer_size and the start options
start_failure and dpi: see win32/e2e/agent.cpp)."""

import base64
import time

import expectations as expect
import picture
import referee
import steps

OUTER_SIZE = (540, 570)
BASE_DPI = 96  # 100 %: the density the board's pixels are given at
WINDOW_CLASS = "game1"
BOARD_NAME = "盤面"
# Window styles the template is compared by.
WS_TABSTOP = 0x00010000
BS_TYPEMASK, BS_AUTORADIOBUTTON = 0x0F, 9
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
START_FAILURE_EXIT_CODE = 1


# ---- at the table's points ----

def main_window(play):
    """The window's class and outer size; on a screen of another density the client area is
    the board area scaled to the pixel, the outer size the system's frame around it."""
    main = play.call("windows")["main"]
    play.check(main["class"] == WINDOW_CLASS, "start: the main window's class is %s" %
               WINDOW_CLASS, WINDOW_CLASS, main["class"])
    if play.scale == 1:
        play.check(tuple(main["outer"]) == OUTER_SIZE, "start: the window's outer size is %d x "
                   "%d" % OUTER_SIZE, "%d x %d" % OUTER_SIZE, "%d x %d" % tuple(main["outer"]))
        return
    client = main["client"][2:]
    exact = [v * play.scale for v in expect.BOARD_AREA_MINIMUM]
    play.check(all(abs(seen - want) <= 0.5 for seen, want in zip(client, exact)), "start: the "
               "client area is the board area %d x %d scaled by %g" % (
                   expect.BOARD_AREA_MINIMUM + (play.scale,)), "%g x %g, to the pixel" % tuple(
                       exact), "%d x %d" % tuple(client))
    dpi = int(round(play.scale * BASE_DPI))
    wanted = play.call("outer_size", client[0], client[1], dpi)["outer"]
    play.check(main["outer"] == wanted, "start: the window's outer size is its client area's "
               "with the frame, title bar and menu bar of %d DPI" % dpi, wanted, main["outer"])
    play.report.log("   at %d DPI the board area is %d x %d, the window %d x %d" % (
        (dpi,) + tuple(client) + tuple(main["outer"])))


def board_table(play):
    """The board's table for screen readers as Active Accessibility gives it: its name, 64
    cells of the cell role in reading order, the focus and the selection on one cell."""
    table = play.call("table")
    seen = (table["name"], table["children"], table["cells"])
    play.check(seen == (BOARD_NAME, 64, 64), "start: the board's table is named %s, its 64 "
               "children cells of the cell role" % BOARD_NAME, (BOARD_NAME, 64, 64), seen)
    play.check(table["focused"] == table["selected"], "start: the focused cell is the selected "
               "one", "the same cell", "focused %s, selected %s" % (table["focused"],
                                                                  table["selected"]))


def settings_template(play, box):
    children = play.call("children", box["id"])["children"]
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
    focus = [play.call("windows")["focus"]["control"]]
    for _ in TAB_ORDER[1:]:
        play.call("key", "Tab", [], True)
        focus.append(play.call("windows")["focus"]["control"])
    play.check(focus == TAB_ORDER, "the settings dialog: the focus starts on 色's 黒 and Tab "
               "goes through 色, ハンデをつける, どちらに, 角の数, 対戦相手, 手番, OK, ｷｬﾝｾﾙ",
               TAB_ORDER, focus)


def keys_go_to_main_window(play):
    """Before a move by keyboard the keys go to the main window: the program has given the
    keyboard back to it after the box before."""
    window = steps.poll(lambda: play.call("windows")["focus"]["root"],
                        lambda window: window == "main")
    play.check(window == "main", "move %d: before it the keys go to the main window" %
               play.move_number, "main", window)


def maximised(play):
    play.check(play.call("zoom", "maximise")["zoomed"], "the maximise command maximises the "
               "window", "maximised", "not maximised")
    steps.need_position(play, play.position, "maximised window: the board where it was, the "
                        "same size")
    steps.check_green_outside(play, "maximised window")
    play.screenshot("07-maximised")
    play.check(not play.call("zoom", "restore")["zoomed"], "the restore command restores the "
               "window", "restored", "maximised")
    steps.need_position(play, play.position, "restored window: the board")


def no_cell_chosen(play, box):
    """While a box has the keyboard, no cell of the board is focused or selected."""
    table = play.call("table")
    seen = (table["focused"], table["selected"])  # cell indexes; negative for none
    play.check(min(seen) < 0 and max(seen) < 0, "the About box: no cell of the board is focused "
               "or selected while it has the keys", "neither", "focused %s, selected %s" % seen)


POINTS = {
    "start": [main_window, board_table],
    "settings dialog": [settings_template],
    "keyboard move": [keys_go_to_main_window],
    "window size": [maximised],
    "about box": [no_cell_chosen],
}


# ---- the platform's steps ----

def accessible_in_process(play):
    """The program's accessible board run in a process of its own (accessible_check_main.cpp),
    for what cannot be seen from outside the game; each of its lines is a check."""
    check_program(play, play.call("accessible_check"), "the accessible board in a process of its "
                  "own")


def exit_while_read(play, runs):
    """The exit confirmed while a screen reader reads the board (exit_check.cpp), runs times:
    each time exit code 0 and no crash, the reader's requests all answered, the late ones with
    an error. Confirmed while a client was reading, the exit crashed the program every time
    when COM was shut down under a queued request, so a few runs catch it."""
    check_program(play, play.call("exit_check", runs), "the exit confirmed while a screen "
                  "reader reads the board")


def check_program(play, done, what):
    """A check program's reply: each of its lines "ok   ..." or "FAIL ..." (with what was
    expected and seen below it) is a check; lines "--   ..." go to the log."""
    if "unsupported" in done:
        play.report.skip(what, done["unsupported"])
        return
    lines = done["lines"]
    checks = 0
    for number, line in enumerate(lines):
        if line.startswith(("ok   ", "FAIL ")):
            checks += 1
            detail = [l.split(":", 1)[1].strip() for l in lines[number + 1:number + 3]
                      if l.startswith("     ")]
            expected, saw = detail if len(detail) == 2 else ("", "")
            play.check(line.startswith("ok"), "%s: %s" % (what, line[5:]), expected, saw)
        elif line.startswith("--   "):
            play.report.log("     " + line[5:])
    failed = any(line.startswith("FAIL") for line in lines)
    play.check(checks > 0 and done["code"] == (1 if failed else 0), "%s: the check ran to its "
               "end" % what, "its checks, exit code 0 or 1", "%d checks, exit code %s: %s" % (
                   checks, done["code"], "\n".join(lines[-5:])))


def failed_start(play, step):
    """The test build made to fail a step of its start (the window class, the main window, the
    back buffer): one message box titled as the game and no main window; once the box is
    answered with Enter, as a player would (its OK has the focus), exit code 1."""
    what = "a start failing at %s" % step
    started = play.call("start", {"start_failure": step})
    if "unsupported" in started:
        play.report.skip(what, started["unsupported"])
        return
    # Every window of the game is a box to the driver here: it has no main one. A main window
    # shown by mistake would follow the box at once.
    steps.poll(lambda: play.call("boxes")["boxes"] or play.call("exit_status", 0)["ended"])
    time.sleep(expect.REACTION_MS / 1000.0)
    windows = play.call("boxes")["boxes"]
    play.check(started["title"] is None, "%s: the start shows no main window first" % what,
               "none", started["title"])
    titles = [box["title"] for box in windows]
    play.need(titles == [expect.MAIN_TITLE], "%s: one window, titled %s" % (
        what, expect.MAIN_TITLE), [expect.MAIN_TITLE], titles)
    box = windows[0]
    size = tuple(box["place"][2:])
    play.check(size[0] < expect.PICTURE_WIDTH and size[1] < expect.PICTURE_HEIGHT and
               [button["name"] for button in box["buttons"]] == [expect.OK] and box["texts"],
               "%s: it is a message box, not the main window: smaller than the board, a text "
               "and an OK button" % what, "a text and OK, smaller than %d x %d" % (
                   expect.PICTURE_WIDTH, expect.PICTURE_HEIGHT), box)
    play.screenshot("start-failure-%s" % step)
    ok = steps.wait_for_button(play, box, expect.OK)
    play.check(ok is not None and ok["focused"], "%s: the keys go to its OK" % what,
               "focused", box["buttons"])
    play.call("key", "Return", [], False)
    status = play.call("exit_status", expect.EXIT_TIMEOUT_MS)
    play.check(status["ended"] and status["code"] == START_FAILURE_EXIT_CODE, "%s: after the "
               "box, exit code %d" % (what, START_FAILURE_EXIT_CODE), START_FAILURE_EXIT_CODE,
               status["code"] if status["ended"] else "still running")


def test_build_starts(play):
    """The same test build without a failure asked for: its main window, and no box."""
    started = play.call("start", {"start_failure": "none"})
    if "unsupported" in started:
        play.report.skip("the test build's start", started["unsupported"])
        return
    play.check(started["title"] == expect.MAIN_TITLE, "the test build without a failure: its "
               "main window", expect.MAIN_TITLE, started["title"])
    time.sleep(expect.REACTION_MS / 1000.0)
    titles = [box["title"] for box in play.call("boxes")["boxes"]]
    play.check(not titles, "the test build without a failure: no box", "none", titles)


# ---- on screens of other densities ----

# A black move at the start.
FIRST_MOVE = (4, 3)


def device_span(line, scale):
    """A disc box's columns (rows) on the screen, as the exact scaled geometry puts them."""
    return (picture.box_origin(line) * scale,
            (picture.box_origin(line) + picture.DIAMETER) * scale)


def cells_on_squares(play, what):
    """Each cell of the board for screen readers says it lies where its square is drawn:
    within the grid lines around the square, and as large as its disc box to the pixel."""
    places = play.call("cell_places")["places"]
    wrong = []
    for cell, (x, y, width, height) in enumerate(places):
        square = (cell % referee.SIZE + 1, cell // referee.SIZE + 1)
        spans = [device_span(line, play.scale) for line in square]
        inside = all(start - play.scale - 0.5 <= at and at + size <= end + play.scale + 0.5
                     for (start, end), at, size in zip(spans, (x, y), (width, height)))
        if not inside or min(width, height) < picture.DIAMETER * play.scale - 1:
            wrong.append("%s at %s" % (referee.square_name(square), [x, y, width, height]))
    play.check(len(places) == len(referee.SQUARES) and not wrong, "%s: each of the accessible "
               "board's cells lies on its square as drawn" % what, "64 cells on their squares",
               wrong[:4])


def click_as_drawn(play, what):
    """A click on the middle of a square (the driver takes the board-area point to the screen's
    pixel under it) plays that square: the board judged next shows the move."""
    x, y = (picture.box_origin(line) + picture.DIAMETER // 2 for line in FIRST_MOVE)
    play.call("click", x, y, False)
    play.position = referee.play(play.position, FIRST_MOVE, referee.BLACK)
    play.report.log("   %s: a click on the middle of %s" % (what, referee.square_name(FIRST_MOVE)))


def cursor_as_drawn(play, what):
    """The keyboard cursor, once a key has been used on the board: the system's dotted focus
    ring in the gap between its square's disc box and the grid lines as drawn, nothing else
    changed."""
    square = (2, 1)  # one to the right of the top-left square, where the cursor starts
    before = base64.b64decode(play.call("board_area")["pixels"])
    play.call("key", "Right", [], False)

    def changes():
        shot = play.call("board_area")
        after = base64.b64decode(shot["pixels"])
        return [(k // 3 % shot["width"], k // 3 // shot["width"])
                for k in range(0, len(after), 3) if after[k:k + 3] != before[k:k + 3]]

    changed = steps.poll(changes)
    spans = [device_span(line, play.scale) for line in square]

    def within(point, grow):
        return all(start - grow <= at + 0.5 < end + grow
                   for (start, end), at in zip(spans, point))

    # The ring lies outside the disc box and inside the gap of one board pixel around it.
    stray = [point for point in changed if within(point, -0.5) or
             not within(point, play.scale + 0.5)]
    # A dotted ring inks every other pixel of the gap's band, at least 4 x 49 x scale long.
    play.check(not stray and len(changed) >= 2 * (picture.DIAMETER + 1) * play.scale, "%s: the "
               "keyboard cursor on %s is a dotted ring in the gap around the disc box as drawn, "
               "nothing else changes" % (what, referee.square_name(square)), "the ring only",
               "%d pixels changed, %d of them off the ring, the first %s" % (
                   len(changed), len(stray), stray[:1]))


def moved_to_dpi(play, dpi):
    """The window told it moved to a screen of dpi (WM_DPICHANGED, as Windows tells a
    per-monitor aware window) takes the rectangle suggested for it there; the board-area pixels
    are that density's from then on."""
    scale = dpi / float(BASE_DPI)
    area = [int(v * scale + 0.5) for v in expect.BOARD_AREA_MINIMUM]
    suggested = [40, 30] + play.call("outer_size", area[0], area[1], dpi)["outer"]
    changed = play.call("dpi_change", dpi, *suggested)
    play.check(changed["outer"] == suggested, "moved to a %d-DPI screen: the window takes the "
               "suggested rectangle" % dpi, suggested, changed["outer"])
    play.scale = changed["scale"]


ROWS = {
    "each of the accessible board's cells lies on its square as drawn": cells_on_squares,
    "a click on the middle of a square as drawn": click_as_drawn,
    "the keyboard cursor as drawn": cursor_as_drawn,
    "the window moved to a screen of another density": moved_to_dpi,
    "a start that fails shows one message box, then exit code 1": failed_start,
    "the test build without a failure opens its main window": test_build_starts,
    "the accessible board's own check": accessible_in_process,
    "the exit confirmed while a screen reader reads the board, runs": exit_while_read,
}
