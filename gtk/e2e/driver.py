"""Driving the running program as a player does and checking what it shows: the program's
start and end, the board's pixels against the referee's position, the dialogs and messages
through the accessibility tree, real clicks and keys through XTest.

Timing is judged only from moments that are certain whatever the machine's load:
- a picture was certainly on the screen by the end of the first capture that shows it (the
  time is taken after its pixels were read);
- it was certainly not there yet at the start of a capture that still shows exactly what
  came before it, and not before the input that causes it was sent;
so a slow machine can only make a check less sharp, never make it fail or pass."""

import os
import subprocess

import a11y
import board_picture
import referee
import report
import xscreen

MAIN_TITLE = "ソラクス"
MESSAGE_TITLE = "確認"
SETTINGS_TITLE = "ゲーム設定"
ABOUT_TITLE = "情報"
EXIT_TITLE = "終了確認"
EXIT_TEXT = "終了しますか？"
ABOUT_TEXT = "ソラクス　Version 1.0"

# The Windows program's client area under Wine: the board area opens no smaller.
BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT = 532, 524

# Bounds of waits for what must happen; none of them is an assertion of speed.
STARTUP_TIMEOUT_MS = 30000
UI_TIMEOUT_MS = 10000
EXIT_TIMEOUT_MS = 15000
POLL_MS = 5
# Long enough for the computer's 700 ms timer to have fired twice: what has not happened by
# then is not coming. Later checks of the exact picture would still catch it if it did.
SETTLE_MS = 1500
# How long a box that must stay open is watched after a key or request that must not close it.
REACTION_MS = 700
# The computer's timer. A move is early when it was certainly on the screen sooner than this
# after the cue (the timer cannot fire sooner; the allowance covers the clocks' rounding).
COMPUTER_DELAY_MS = 700
EARLY_ALLOWANCE_MS = 5
# A move is late when it was certainly not there this long after its tick was due.
LATE_ALLOWANCE_MS = 3000
# Where boxes are moved so that they do not cover the board: right of the main window.
BOX_CLEARANCE = 40

program = None  # the running program's process
program_log = None
app = None  # its application object on the accessibility bus
main_window = None  # its X window
board = None  # the board's accessible object
board_origin = (0, 0)  # the board picture's top-left corner on the screen
position = referee.start_position()  # what the board must show now
# The keyboard cursor: its square, and whether the keyboard has been used on the board (from
# then on the cursor's ring may show on its square); cursor_look is the ring's pixels once
# the cursor has been seen, the same on every square.
cursor = (1, 1)
cursor_in_use = False
cursor_look = None
announced = 0  # how many announcements the suite has accounted for

figures = {"human": [], "reply early": [], "reply late": []}


def colour_name(colour):
    return "black" if colour == referee.BLACK else "white"


# ---- the program ----

def sanitizer_environment():
    """What a sanitizer build of the program runs with: every report ends it with an exit
    code of its own, leaks are reported, the toolkit's own leaks suppressed."""
    here = os.path.dirname(os.path.abspath(__file__))
    return {
        "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0:exitcode=23",
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(here, "lsan.supp"),
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:exitcode=24",
    }


def start_program(path, situation, out_folder, number, extra_env=None):
    global program, program_log, app, main_window, board, board_origin, position
    global cursor, cursor_in_use, cursor_look, announced
    env = dict(os.environ)
    env.update(extra_env or {})
    program_log = open(os.path.join(out_folder, "program-%d.log" % number), "w")
    started = xscreen.now_ms()
    program = subprocess.Popen([path], stdout=program_log, stderr=subprocess.STDOUT, env=env)
    position = referee.start_position()
    cursor, cursor_in_use, cursor_look = (1, 1), False, None
    announced = len(a11y.announcements)
    main_window = None
    deadline = started + STARTUP_TIMEOUT_MS
    while main_window is None and xscreen.now_ms() < deadline and program.poll() is None:
        main_window = xscreen.find_window(program.pid, MAIN_TITLE)
        xscreen.pause_ms(POLL_MS)
    shown = [title for _, title in xscreen.top_windows(program.pid)]
    if not report.check(main_window is not None,
                        "%s: a window titled \"%s\" appears" % (situation, MAIN_TITLE),
                        "a window of the program titled \"%s\"" % MAIN_TITLE,
                        "windows %s, exit code %s" % (shown, program.poll())):
        return False
    app = a11y.application(program.pid, STARTUP_TIMEOUT_MS)
    if not report.check(app is not None, "%s: the program is on the accessibility bus" %
                        situation, "its application object", "none"):
        return False
    board = wait_for(lambda: a11y.find_id(app, "board"), UI_TIMEOUT_MS)
    box = a11y.extents(board) if board is not None else None
    if not report.check(box is not None, "%s: the board is in the accessibility tree" %
                        situation, "an object with the id \"board\"", "none"):
        return False
    board_origin = box[0], box[1]
    report.check(box[2] >= BOARD_AREA_WIDTH and box[3] >= BOARD_AREA_HEIGHT,
                 "%s: the board area is no smaller than the Windows program's client area" %
                 situation, "at least %d x %d" % (BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT),
                 "%d x %d" % (box[2], box[3]))
    return True


def end_program():
    """Stops a program that is still running after a failed scenario."""
    global program
    if program is not None and program.poll() is None:
        program.kill()
        program.wait()
    if program_log is not None:
        program_log.close()
    program = None


def wait_for(condition, timeout_ms):
    """Polls condition until it gives something true; returns it, or None after timeout."""
    deadline = xscreen.now_ms() + timeout_ms
    while True:
        a11y.pump()
        value = condition()
        if value or xscreen.now_ms() > deadline:
            return value or None
        xscreen.pause_ms(POLL_MS)


# ---- the board's pixels ----

def clear_board():
    """Moves every other window of the program off the board, as a player drags a box aside
    to see the board behind it (without a window manager, boxes open centred over it)."""
    main_rect = xscreen.window_rect(main_window)
    if main_rect is None:
        return
    left, top = board_origin
    for window, _ in xscreen.top_windows(program.pid):
        if window == main_window or window.get_attributes().override_redirect:
            continue
        rect = xscreen.window_rect(window)
        if rect is None:
            continue
        x, y, width, height = rect
        if (x < left + board_picture.WIDTH and x + width > left and
                y < top + board_picture.HEIGHT and y + height > top):
            xscreen.move_window(window, main_rect[0] + main_rect[2] + BOX_CLEARANCE, y)


def capture_board():
    """(the board picture's 520 x 500 pixels or None, time before, time after the capture)."""
    clear_board()
    before = xscreen.now_ms()
    picture = xscreen.capture(board_origin[0], board_origin[1], board_picture.WIDTH,
                              board_picture.HEIGHT)
    after = xscreen.now_ms()
    return (picture.data if picture is not None else None), before, after


def shows(data, wanted, need_cursor=False):
    """True when the pixels are exactly the position's picture. Once the keyboard has been
    used on the board, the 1-pixel ring of the cursor's square may show the cursor (the same
    look on every square); with need_cursor it must."""
    global cursor_look
    if data is None:
        return False
    expected = board_picture.expected_for(wanted)
    if not cursor_in_use:
        return data == expected
    if board_picture.without_ring(data, cursor) != expected:
        return False
    ring = board_picture.ring_pixels(data, cursor)
    if ring == board_picture.ring_pixels(expected, cursor):
        return not need_cursor
    if cursor_look is None:
        cursor_look = ring
    return ring == cursor_look


def describe_picture(data, wanted):
    if data is None:
        return "the board's pixels could not be read"
    expected = board_picture.expected_for(wanted)
    seen = board_picture.without_ring(data, cursor) if cursor_in_use else data
    others = [title for window, title in xscreen.top_windows(program.pid)
              if window != main_window]
    ring = ""
    if cursor_in_use:
        look = board_picture.ring_pixels(data, cursor)
        ring = ("the cursor's ring on %s shows %s; " % (
            referee.square_name(cursor), "only the ground" if look ==
            board_picture.ring_pixels(expected, cursor) else "the cursor" if look == cursor_look
            else "something else"))
    return ring + "%s\n     board seen (? = neither ground nor a reference disc):\n%s\n" \
           "     other windows of the program: %s" % (
               board_picture.differences(seen, expected), board_picture.seen_diagram(data),
               others or "none")


class Shown:
    """When a picture showed: certainly not before after_ms, certainly by by_ms. What it
    replaced was still there at start_ms, the start of the first capture that showed it."""

    def __init__(self, after_ms, by_ms, start_ms):
        self.after_ms = after_ms
        self.by_ms = by_ms
        self.start_ms = start_ms


last_shown = None  # the latest picture waited for


def remember(shown):
    global last_shown
    last_shown = shown


def absent_since():
    """A moment at which the next move was certainly not on the screen: the start of the
    first capture of the latest picture waited for, if that picture was the position before
    the move alone."""
    if last_shown is None or last_shown.after_ms is None:
        return None
    return last_shown.start_ms


def wait_for_position(wanted, what, previous=None, not_before=0.0, timeout_ms=UI_TIMEOUT_MS,
                      need_cursor=False, later=None):
    """Polls the board until it shows wanted; logs the check. Returns a Shown or None.
    previous is what the board shows before: a capture showing it proves wanted was not there
    yet at its start. not_before is a moment before which wanted cannot have shown (the cue).
    later is a position that may follow wanted so soon that a slow capture misses wanted:
    seeing it passes the check as not told apart (returned with after_ms None)."""
    start = xscreen.now_ms()
    not_there = not_before
    while True:
        data, before, after = capture_board()
        if shows(data, wanted, need_cursor):
            report.check(True, what)
            remember(Shown(not_there, after, before))
            return last_shown
        if later is not None and shows(data, later):
            report.check(True, what + " (shown together with the next move: too slow a "
                         "capture to see it alone)")
            remember(Shown(None, after, before))
            return last_shown
        if previous is not None and shows(data, previous):
            not_there = max(not_there, before)
        if after - start > timeout_ms:
            expected = "within %d ms the picture of\n%s" % (timeout_ms, referee.diagram(wanted))
            if need_cursor:
                expected += "\n     with the cursor on %s" % referee.square_name(cursor)
            report.check(False, what, expected, describe_picture(data, wanted))
            return None
        a11y.pump()
        xscreen.pause_ms(POLL_MS)


def other_windows():
    return [title for window, title in xscreen.top_windows(program.pid)
            if window != main_window and not window.get_attributes().override_redirect]


def check_nothing_happens(what, settle_ms=SETTLE_MS):
    """For settle_ms every capture still shows the position and no other window opens."""
    end = xscreen.now_ms() + settle_ms
    while True:
        others = other_windows()
        if others:
            return report.check(False, what, "no window but the main window", others)
        data, _, after = capture_board()
        if not shows(data, position):
            return report.check(False, what, "the picture stays\n" + referee.diagram(position),
                                describe_picture(data, position))
        if after > end:
            return report.check(True, what)
        a11y.pump()
        xscreen.pause_ms(POLL_MS * 4)


def check_board_stays(what):
    """After a box has closed, the part of the board it covered is painted again; from then on
    nothing may change for the settle time."""
    return (wait_for_position(position, what + " (the board shows again)") is not None and
            check_nothing_happens(what))


# ---- input ----

def board_point(square):
    """The screen point of a square's centre, where a player clicks."""
    column, row = square
    half = board_picture.DISC_DIAMETER // 2
    return (board_origin[0] + board_picture.box_origin(column) + half,
            board_origin[1] + board_picture.box_origin(row) + half)


def click_board(x, y):
    """A click at a point of the board picture (0, 0 its top-left corner)."""
    xscreen.click(board_origin[0] + x, board_origin[1] + y)


def click_accessible(accessible):
    box = a11y.extents(accessible)
    if box is None:
        return False
    xscreen.click(box[0] + box[2] // 2, box[1] + box[3] // 2)
    return True


def focus(window):
    """What a window manager does when a window opens or is clicked: it gets the keyboard."""
    xscreen.focus_window(window)


# ---- windows and messages ----

def await_window(title, situation):
    """The program's showing top-level window with this title: (accessible, X window)."""
    found = wait_for(lambda: _window_pair(title), UI_TIMEOUT_MS)
    report.check(found is not None, "%s: a window titled \"%s\" opens" % (situation, title),
                 "the window", "windows %s" % [name for _, name, _ in a11y.top_windows(app)])
    return found


def _window_pair(title):
    accessible = a11y.wait_for_window(app, title, 0)
    window = xscreen.find_window(program.pid, title)
    return (accessible, window) if accessible is not None and window is not None else None


def wait_closed(accessible, window, timeout_ms):
    return wait_for(lambda: not a11y.showing(accessible) and not xscreen.is_viewable(window),
                    timeout_ms) is not None


def transient_for_main(window):
    try:
        return window.get_wm_transient_for() == main_window
    except Exception:
        return False


def check_box(accessible, window, text, button_names, situation):
    """A message box: its one text, exactly its buttons, no icon, modal over the main window."""
    texts = [label for label in a11y.labels(accessible) if label]
    ok = report.check(texts == [text], "%s: the text" % situation, [text], texts)
    names = [name for name, _ in a11y.buttons(accessible)]
    ok = report.check(sorted(names) == sorted(button_names), "%s: the buttons" % situation,
                      button_names, names) and ok
    icons = [a11y.role_name(item) for item in a11y.descendants(accessible)
             if a11y.role_name(item) in ("icon", "image") and a11y.showing(item)]
    ok = report.check(not icons, "%s: no icon" % situation, "none", icons) and ok
    modal = a11y.has_state(accessible, a11y.pyatspi.STATE_MODAL)
    owner = transient_for_main(window)
    return report.check(modal and owner, "%s: modal over the main window" % situation,
                        "modal, transient for the main window",
                        "modal %s, transient for the main window %s" % (modal, owner)) and ok


def answer_box(accessible, window, button_name, by_keyboard, situation):
    """Answers a box with one of its buttons: a click on it, or Enter when by_keyboard (which
    must then be the box's default button)."""
    if by_keyboard:
        focus(window)
        xscreen.press_key("Return")
    else:
        button = dict(a11y.buttons(accessible)).get(button_name)
        if not report.check(button is not None, "%s: the button %s is there" %
                            (situation, button_name), button_name, "none"):
            return False
        click_accessible(button)
    how = "Enter" if by_keyboard else "a click on %s" % button_name
    closed = report.check(wait_closed(accessible, window, UI_TIMEOUT_MS),
                          "%s: %s closes the box" % (situation, how), "the box gone",
                          "still open")
    if by_keyboard:
        # As a window manager gives the keyboard back to the window under the closed box.
        focus(main_window)
    return closed


def await_message(text, situation, screenshot=None):
    """A game message opens: title 確認, the text, one OK button. Returns (accessible, X
    window, whether it was as it must be), or None."""
    found = await_window(MESSAGE_TITLE, situation)
    if found is None:
        return None
    accessible, window = found
    ok = check_box(accessible, window, text, ["OK"], situation)
    if screenshot:
        report.screenshot(screenshot, once=True)
    return accessible, window, ok


def expect_message(text, situation, by_keyboard, screenshot=None):
    """A game message, answered with OK."""
    found = await_message(text, situation, screenshot)
    if found is None:
        return False
    accessible, window, ok = found
    return answer_box(accessible, window, "OK", by_keyboard, situation) and ok


# ---- the accessibility tree of the board ----

SQUARE_WORD = {referee.BLACK: "黒", referee.WHITE: "白", referee.EMPTY: "空き"}


def expected_cell_names(wanted):
    return [["%s %s" % (referee.square_name((column, row)), SQUARE_WORD[referee.at(wanted, (
        column, row))]) for column in referee.LINES] for row in referee.LINES]


def check_board_table(situation):
    """The board is a table of 8 x 8 cells for assistive technology."""
    table = a11y.safe(board.queryTable)
    size = (a11y.safe(lambda: table.nRows), a11y.safe(lambda: table.nColumns)) if table else None
    roles = sorted({a11y.role_name(a11y.safe(lambda: table.getAccessibleAt(row, column)))
                    for row in range(referee.SIZE) for column in range(referee.SIZE)}
                   ) if size == (referee.SIZE, referee.SIZE) else []
    saw = (a11y.role_name(board), size, a11y.safe(lambda: board.childCount), roles)
    return report.check(saw == ("table", (8, 8), 64, ["table cell"]),
                        "%s: the board is a table of 8 x 8 cells, 64 children" % situation,
                        ("table", (8, 8), 64, ["table cell"]), saw)


def cell_names():
    table = a11y.safe(board.queryTable)
    if table is None:
        return None
    return [[a11y.safe(lambda: table.getAccessibleAt(row, column).name, None)
             for column in range(referee.SIZE)] for row in range(referee.SIZE)]


def check_cell_names(wanted, what):
    """The board's 64 cells are named by the position (polled: the names follow the move)."""
    expected = expected_cell_names(wanted)
    seen = wait_for(lambda: (lambda names: names if names == expected else None)(cell_names()),
                    UI_TIMEOUT_MS)
    if seen is not None:
        return report.check(True, what)
    names = cell_names()
    wrong = [] if names is None else [
        "%s (should be %s)" % (names[r][c], expected[r][c]) for r in range(referee.SIZE)
        for c in range(referee.SIZE) if names[r][c] != expected[r][c]]
    return report.check(False, what, "the 64 cells named by\n" + referee.diagram(wanted),
                        "no table" if names is None else "%d wrong: %s" % (len(wrong),
                                                                            wrong[:6]))


def move_sentence(colour, square):
    return "%sが%sに置きました" % (referee.COLOUR_WORD[colour], referee.square_name(square))


def check_announcement(colour, square, what):
    """The move is told once: the next announcement is its sentence."""
    global announced
    wanted = move_sentence(colour, square)
    arrived = wait_for(lambda: len(a11y.announcements) > announced, UI_TIMEOUT_MS)
    seen = a11y.announcements[announced][1] if arrived else None
    announced += 1 if arrived else 0
    return report.check(seen == wanted, what, wanted, seen or "no announcement")


def check_no_more_announcements(what):
    """Nothing was told beyond the moves: checked after the program has had time to."""
    extra = [text for _, text in a11y.announcements[announced:]]
    return report.check(not extra, what, "no announcement beyond the moves", extra)
