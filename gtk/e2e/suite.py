"""The end-to-end suite of the GTK program: real programs on the suite's own display, driven
by real clicks and keys, every picture checked against the Windows program's pixels and the
referee's position, every text, title and control state read from the accessibility tree.

  suite.py [--sanitize] --program PATH --engine PATH --out FOLDER

Exit code 0 when every check passed. Run it through gtk/e2e/run, which sets up the display
and the buses."""

import argparse
import sys

import a11y
import board_picture
import dialogs
import driver
import referee
import report
import xscreen

# The human's move before which the mid-game checks run.
MID_GAME_MOVE = 3
# While the computer is to move, this long after the cue the suite clicks again.
RESTART_CLICK_MS = 250
LONGEST_WIPE_OUT = 10
GAME_SEEDS = range(2000)
# The Windows program's defaults and the other games, as the buttons to check.
DEFAULTS = []
COMPUTER_FIRST = ["second"]
HANDICAP_CASES = [
    # the buttons checked                                      name
    (["vs-human", "handicap", "handicap-white", "corners-3"], "handicap 白 三つ"),
    (["vs-human", "handicap", "handicap-black", "corners-1"], "handicap 黒 一つ"),
    (["vs-human", "handicap", "handicap-black", "corners-4"], "handicap 黒 四つ"),
    (["vs-human", "handicap", "handicap-white", "corners-2"], "handicap 白 二つ"),
    (["vs-human", "handicap", "handicap-white"], "handicap 白 with no count"),
]
WHITE_FIRST_TWO_PEOPLE = ["vs-human", "colour-white"]
KEYBOARD_HANDICAP = ["vs-human", "colour-white", "second", "handicap", "handicap-white",
                     "corners-2"]

engine = None


def log_section(title):
    report.log("== " + title)


# ---- moves ----

def figure(kind, value):
    driver.figures[kind].append(value)


def human_move(square, colour, by_keyboard, later, step):
    """A person's move: a click on the square, or the cursor taken there with the arrow keys
    and played with Space or Enter. Returns (time before the input was sent, Shown)."""
    if by_keyboard and not move_cursor_to(square, step):
        return None, None
    old = driver.position
    new = referee.play(old, square, colour)
    what = "%s: %s's move on %s shows at once" % (step, driver.colour_name(colour),
                                                  referee.square_name(square))
    cue = xscreen.now_ms()
    if by_keyboard:
        xscreen.press_key("space" if sum(square) % 2 else "Return")
    else:
        xscreen.click(*driver.board_point(square))
    driver.position = new
    shown = driver.wait_for_position(new, what, previous=old, not_before=cue, later=later)
    if shown is not None:
        figure("human", shown.by_ms - cue)
    return cue, shown


def move_cursor_to(square, step):
    """The arrow keys from the cursor's square to this one; the cursor must show there."""
    column, row = driver.cursor
    keys = (["Right"] * (square[0] - column) + ["Left"] * (column - square[0]) +
            ["Down"] * (square[1] - row) + ["Up"] * (row - square[1]))
    for key in keys or ["Right" if column < referee.SIZE else "Left"]:
        xscreen.press_key(key)
    if not keys:
        # The cursor already stands there: a step away and back shows it anew.
        xscreen.press_key("Left" if column < referee.SIZE else "Right")
    driver.cursor_in_use = True
    driver.cursor = square
    return driver.wait_for_position(driver.position, "%s: the cursor moves to %s" % (
        step, referee.square_name(square)), need_cursor=True) is not None


def computer_move(colour, square, tick, cue, cue_by, step):
    """The computer's move, the engine's choice: its picture, and that it came tick ticks of
    700 ms after the cue (cue: before the input was sent; cue_by: a moment by which the
    program had certainly handled it, for the late side)."""
    old = driver.position
    scan, best = engine.choose(old, colour)
    report.check(sorted(scan) == sorted(referee.legal_moves(old, colour)) and best == square,
                 "%s: the engine's legal moves are the referee's" % step,
                 referee.legal_moves(old, colour), scan)
    new = referee.play(old, square, colour)
    driver.position = new
    what = "%s: the computer's move (%s) on %s appears" % (step, driver.colour_name(colour),
                                                          referee.square_name(square))
    due = driver.COMPUTER_DELAY_MS * tick
    shown = driver.wait_for_position(new, what, previous=old,
                                     not_before=max(cue, driver.absent_since() or cue),
                                     timeout_ms=due + driver.LATE_ALLOWANCE_MS +
                                     driver.UI_TIMEOUT_MS)
    if shown is None:
        return False
    early = shown.by_ms - cue
    figure("reply early", early - driver.COMPUTER_DELAY_MS * (tick - 1))
    ok = report.check(early >= due - driver.EARLY_ALLOWANCE_MS,
                      "%s: not before %d ms after its cue (certainly on the screen %.0f ms "
                      "after)" % (step, due, early), ">= %d ms" % due, "%.0f ms" % early)
    if shown.after_ms is not None and cue_by is not None:
        late = shown.after_ms - cue_by
        figure("reply late", late - driver.COMPUTER_DELAY_MS * (tick - 1))
        ok = report.check(late <= due + driver.LATE_ALLOWANCE_MS,
                          "%s: not later than %d ms after its tick was due (certainly not "
                          "there %.0f ms after the cue)" % (step, driver.LATE_ALLOWANCE_MS,
                                                            late),
                          "<= %d ms" % (due + driver.LATE_ALLOWANCE_MS), "%.0f ms" % late) and ok
    return ok


def announce(colour, square, step):
    driver.check_announcement(colour, square, "%s: the move is announced once" % step)


def play_game(steps, human, by_keyboard, cue, cue_by, mid_game=False, names=False,
              situation="game"):
    """Plays the referee's planned game through the program: the human's moves by mouse or
    keyboard, the computer's checked on the picture and in time, every message by its text.
    With names the board's 64 cell names are checked in every position where the human is to
    move and at the end. With mid_game, the checks in the middle of a game run once, and once
    each a box is left open while the computer's next move must still come: the human's pass
    notice, and (by mouse) the About box."""
    tick = 1
    human_moves = 0
    modal_checked = False
    held = None  # (box, X window, what) left open while the computer's next move comes
    notice_held = about_held = not mid_game
    for number, (mover, square, after, outcome, following, text) in enumerate(steps, 1):
        step = "%s, move %d" % (situation, number)
        following_step = steps[number] if number < len(steps) else None
        if mover == human:
            if names:
                driver.check_cell_names(driver.position, "%s: the 64 cells name the position" %
                                        step)
            if mid_game and human_moves == MID_GAME_MOVE - 1 and not mid_game_checks(
                    human, by_keyboard):
                return False
            later = following_step[2] if following_step and outcome == referee.GOES_ON else None
            cue, shown = human_move(square, mover, by_keyboard, later, step)
            if shown is None:
                return False
            # Seen only together with the reply, the move gives no moment by which the timer
            # had certainly started: the reply is then judged on the early side only.
            cue_by = shown.by_ms if shown.after_ms is not None else None
            human_moves += 1
            tick = 1
        else:
            if not computer_move(mover, square, tick, cue, cue_by, step):
                return False
            tick += 1
            if held is not None:
                box, window, what = held
                held = None
                if what:
                    report.check(a11y.showing(box), "%s: the computer moved while the %s "
                                 "stayed open" % (step, what), "open", "closed")
                if not driver.answer_box(box, window, "OK", by_keyboard, step):
                    return False
        announce(mover, square, step)
        if outcome == referee.GAME_OVER:
            ok = driver.expect_message(text, step + ": the result", by_keyboard, "04-result")
            if names:
                driver.check_cell_names(driver.position, "%s: the 64 cells name the final "
                                        "position" % step)
            return ok
        if outcome == referee.PASS_NOTICE:
            if mover == human and not modal_checked:
                if not check_modal_notice(human, step):
                    return False
                modal_checked = True
            if (mover != human and not notice_held and following_step[0] != human and
                    following_step[3] == referee.GOES_ON):
                # The computer moves on 700 ms later, whether the notice is answered or not.
                found = driver.await_message(text, step + ": the pass notice", "03-pass-notice")
                if found is None:
                    return False
                held = found[0], found[1], "human's pass notice"
                notice_held = True
                continue
            if not driver.expect_message(text, step + ": the pass notice", by_keyboard,
                                         "03-pass-notice"):
                return False
        elif (mover == human and not about_held and not by_keyboard and
              human_moves > MID_GAME_MOVE and following_step[3] == referee.GOES_ON):
            held = about_box_during_reply(step)
            if held is None:
                return False
            about_held = True
    return report.check(False, situation + ": the game ended", "a result", "no end")


def about_box_during_reply(step):
    """Opens the About box while the computer's reply is pending. When a capture taken after
    the box showed still shows the board before the reply, the reply came while the box was
    open; when the reply came first (a slow machine), that is not judged."""
    if not dialogs.menu_command("menu-help-about", False):
        return None
    found = driver.await_window(driver.ABOUT_TITLE, step + ": the About box, the computer to "
                                "move")
    if found is None:
        return None
    box, window = found
    before_reply = None
    deadline = xscreen.now_ms() + driver.COMPUTER_DELAY_MS
    while before_reply is None and xscreen.now_ms() < deadline:
        data, _, _ = driver.capture_board()
        if driver.shows(data, driver.position):
            before_reply = True
        elif not a11y.showing(box):
            break
    if before_reply:
        return box, window, "About box"
    report.log("     (the computer's reply may have come before the About box was open: not "
               "judged this run)")
    return box, window, ""


def check_modal_notice(human, step):
    """While the computer's pass notice is open, a click on a legal move of the board is
    ignored: the notice is modal."""
    what = "%s: a click on a legal move while the notice is open plays nothing" % step
    found = driver.await_window(driver.MESSAGE_TITLE, step + ": the pass notice")
    if found is None or driver.wait_for_position(driver.position, what + " (the board shows "
                                                 "beside the notice)") is None:
        return False
    square = referee.legal_moves(driver.position, human)[0]
    xscreen.click(*driver.board_point(square))
    end = xscreen.now_ms() + driver.SETTLE_MS
    while xscreen.now_ms() < end:
        data, _, _ = driver.capture_board()
        if not driver.shows(data, driver.position):
            return report.check(False, what, referee.diagram(driver.position),
                                driver.describe_picture(data, driver.position))
        a11y.pump()
        xscreen.pause_ms(driver.POLL_MS * 4)
    return report.check(True, what)


def clicks_ignored(colour, situation):
    """Clicks that are not moves: on a disc, on an empty square that is not a legal move, and
    off the squares; nothing may change or open."""
    legal = set(referee.legal_moves(driver.position, colour)) if colour else set()
    disc = next(s for s in referee.SQUARES if referee.at(driver.position, s) != referee.EMPTY)
    empty = [s for s in referee.SQUARES
             if referee.at(driver.position, s) == referee.EMPTY and s not in legal]
    driver.click_board(0, 0)
    driver.click_board(board_picture.GRID_LAST + 20, board_picture.GRID_LAST + 20)
    xscreen.click(*driver.board_point(disc))
    if empty:
        xscreen.click(*driver.board_point(empty[0]))
    return driver.check_nothing_happens("%s: clicks off the legal moves change nothing" %
                                        situation)


def all_clicks_ignored(situation):
    for square in referee.SQUARES:
        xscreen.click(*driver.board_point(square))
    return driver.check_nothing_happens("%s: clicks on all 64 squares change nothing and open "
                                        "nothing" % situation)


def mid_game_checks(human, by_keyboard):
    report.log("-- in the middle of the game: %s" % (
        "the About box, exit answered いいえ" if by_keyboard else
        "clicks off the moves, the settings dialog cancelled, the About box, exit answered "
        "いいえ both ways"))
    if by_keyboard:
        ok = dialogs.check_about_box(True) and dialogs.decline_exit(dialogs.EXIT_FROM_MENU, True)
    else:
        ok = (clicks_ignored(human, "mid-game") and
              dialogs.cancel_settings(dialogs.CANCEL_BUTTON, "settings dialog mid-game") and
              dialogs.check_about_box(False) and
              dialogs.decline_exit(dialogs.EXIT_FROM_MENU) and
              dialogs.decline_exit(dialogs.EXIT_FROM_CLOSE_REQUEST))
    if by_keyboard:
        driver.focus(driver.main_window)
    report.log("-- the game goes on")
    return ok


# ---- the programs ----

def start(args, situation, number, extra_env=None):
    env = dict(extra_env or {})
    if args.sanitize:
        env.update(driver.sanitizer_environment())
    return driver.start_program(args.program, situation, args.out, number, env)


def check_start_picture(situation):
    """The first picture: the Windows program's start picture, pixel for pixel, and green
    for the rest of the board area."""
    found = driver.wait_for_position(driver.position, "%s: the start picture equals the "
                                     "Windows program's, pixel for pixel" % situation)
    box = a11y.extents(driver.board)
    area = xscreen.capture(*box) if box else None
    return found is not None and report.check(
        area is not None and board_picture.green_outside(area, 0, 0),
        "%s: the board area beyond the picture is the ground's green" % situation,
        "green", "other pixels")


def describe_plan(seed, steps):
    """The planned game for the log; it must show a pass of each side."""
    human_passes = sum(1 for s in steps if s[3] == referee.PASS_NOTICE and s[0] != referee.BLACK)
    computer_passes = sum(1 for s in steps if s[3] == referee.PASS_NOTICE and
                          s[0] == referee.BLACK)
    report.check(human_passes and computer_passes, "the planned game (seed %d) shows both kinds "
                 "of pass notice" % seed, "a pass of each side", (human_passes, computer_passes))
    return "seed %d: %d moves, %d passes of the human, %d of the computer, ends with \"%s\"" % (
        seed, len(steps), human_passes, computer_passes, steps[-1][5])


def first_program(args):
    log_section("start")
    if not start(args, "start", 1):
        return False
    names = [name for _, name, _ in a11y.top_windows(driver.app)]
    report.check(names == [driver.MAIN_TITLE], "start: the only window is the main window, "
                 "titled \"%s\" on the bus too" % driver.MAIN_TITLE, [driver.MAIN_TITLE], names)
    if not check_start_picture("start"):
        return False
    report.screenshot("01-start")
    dialogs.check_menu_bar()
    if not all_clicks_ignored("before any game"):
        return False

    log_section("the settings dialog, cancelled before any game")
    if not (dialogs.cancel_settings(dialogs.CANCEL_ESCAPE, "settings dialog, Escape") and
            dialogs.cancel_settings(dialogs.CANCEL_CLOSE_REQUEST,
                                    "settings dialog, the close request") and
            all_clicks_ignored("after cancelling with no game")):
        return False

    seed, steps = referee.find_game_with_passes(engine, referee.BLACK, referee.BLACK, GAME_SEEDS)
    log_section("a game against the computer by mouse (%s)" % describe_plan(seed, steps))
    cue = dialogs.new_game(DEFAULTS, "new game on the defaults", by_keyboard=False, full=True)
    if cue is None or not play_game(steps, referee.BLACK, False, cue, None, mid_game=True,
                                    situation="game vs computer"):
        return False
    driver.check_board_stays("after the end: nothing more happens")
    driver.check_no_more_announcements("the mouse game: one announcement per move, no more")

    log_section("after the end")
    if not all_clicks_ignored("after the end"):
        return False
    log_section("window size")
    check_enlarged_window()
    log_section("exit")
    dialogs.decline_exit(dialogs.EXIT_FROM_CLOSE_REQUEST)
    return dialogs.confirm_exit(dialogs.EXIT_FROM_MENU)


def check_enlarged_window():
    before = a11y.extents(driver.board)
    main = xscreen.window_rect(driver.main_window)
    xscreen.resize_window(driver.main_window, main[2] + 368, main[3] + 276)
    grown = driver.wait_for(lambda: (lambda box: box if box and box[2] > before[2] and
                                     box[3] > before[3] else None)(a11y.extents(driver.board)),
                            driver.UI_TIMEOUT_MS)
    report.check(grown is not None and grown[:2] == before[:2],
                 "enlarged window: the board area grows where it was", "larger than %s at "
                 "the same place" % (before,), grown or a11y.extents(driver.board))
    found = driver.wait_for_position(driver.position, "enlarged window: the board where it "
                                     "was, the same size")
    area = xscreen.capture(*grown) if grown else None
    report.check(area is not None and found is not None and
                 board_picture.green_outside(area, 0, 0),
                 "enlarged window: the rest of the board area is the ground's green", "green",
                 "other pixels")
    report.screenshot("07-enlarged")


def second_program(args):
    log_section("second program: the computer moves first (CPU, 黒, 後手)")
    if not start(args, "second start", 2):
        return False
    steps = referee.plan_game(engine, referee.BLACK, referee.WHITE, seed=1)
    cue = dialogs.new_game(COMPUTER_FIRST, "CPU, 黒, 後手", by_keyboard=False)
    if cue is None:
        return False
    # The timer starts once the dialog has closed: by the time the suite sees it gone.
    if not computer_move(steps[0][0], steps[0][1], 1, cue, xscreen.now_ms(),
                         "CPU, 黒, 後手, move 1"):
        return False
    announce(steps[0][0], steps[0][1], "CPU, 黒, 後手, move 1")
    if not check_restarted_wait(steps[1:]):
        return False

    log_section("two-person games with a handicap")
    first_case = True
    for choices, name in HANDICAP_CASES:
        if dialogs.new_game(choices, name, by_keyboard=False) is None:
            return False
        driver.position = dialogs.start_position_for(choices)
        if driver.wait_for_position(driver.position, "%s: the start position with the corner "
                                    "discs" % name) is None:
            return False
        if first_case:
            first_case = False
            if not two_person_moves(referee.BLACK, 2, name):
                return False
            driver.check_nothing_happens("%s: no computer move follows" % name)

    log_section("two people, 白, 先手: white moves first, to a wipe-out")
    wipe_out = referee.find_wipe_out(referee.WHITE, LONGEST_WIPE_OUT)
    report.check(wipe_out is not None, "a wipe-out game for the white-first start is found",
                 "a move sequence", "none")
    if dialogs.new_game(WHITE_FIRST_TWO_PEOPLE, "人間, 白, 先手", by_keyboard=False) is None:
        return False
    driver.position = referee.start_position()
    if driver.wait_for_position(driver.position, "人間, 白, 先手: the start position") is None:
        return False
    black_move = referee.legal_moves(driver.position, referee.BLACK)[0]
    xscreen.click(*driver.board_point(black_move))
    if not driver.check_nothing_happens("人間, 白, 先手: a click on a move of black's plays "
                                        "nothing"):
        return False
    if not play_squares(referee.WHITE, wipe_out, "人間, 白, 先手"):
        return False
    if not all_clicks_ignored("after the wipe-out"):
        return False
    log_section("exit by the close request")
    return dialogs.confirm_exit(dialogs.EXIT_FROM_CLOSE_REQUEST)


def check_restarted_wait(steps):
    """While the computer is to move, a click restarts its 700 ms. The click is followed by an
    arrow key, and the program takes input in order: a picture with the cursor moved and no
    reply yet proves the click was handled before the computer's tick could play, so the reply
    must come 700 ms after the click. When the reply shows first (a slow machine), the restart
    is not judged; the reply's time from the human's move still is."""
    mover, square, after, outcome, _, _ = steps[0]
    cue, shown = human_move(square, mover, False, None, "CPU, 黒, 後手, move 2")
    if shown is None:
        return False
    announce(mover, square, "CPU, 黒, 後手, move 2")
    xscreen.pause_ms(max(0.0, RESTART_CLICK_MS - (xscreen.now_ms() - cue)))
    driver.focus(driver.main_window)
    restart = xscreen.now_ms()
    driver.click_board(0, 0)
    xscreen.press_key("Right")
    driver.cursor_in_use = True
    driver.cursor = (2, 1)
    reply = steps[1]
    seen = driver.wait_for_position(driver.position, "CPU, 黒, 後手: a click off the board while "
                                    "the computer is to move, then an arrow key",
                                    need_cursor=True, later=reply[2])
    if seen is None:
        return False
    if seen.after_ms is None:
        report.log("     (the reply came before the cursor showed: the restart is not judged "
                   "this run)")
        restart = cue
    step = "CPU, 黒, 後手, move 3, 700 ms after the click that restarted the wait"
    if not computer_move(reply[0], reply[1], 1, restart, seen.by_ms, step):
        return False
    announce(reply[0], reply[1], step)
    return True


def two_person_moves(first, count, situation):
    turn = first
    for number in range(1, count + 1):
        square = referee.legal_moves(driver.position, turn)[0]
        step = "%s, move %d" % (situation, number)
        _, shown = human_move(square, turn, False, None, step)
        if shown is None:
            return False
        announce(turn, square, step)
        turn = referee.after_move(driver.position, turn)[1]
    return True


def play_squares(first, squares, situation):
    """A two-person game along the given squares, every message answered."""
    turn = first
    for number, square in enumerate(squares, 1):
        step = "%s, move %d" % (situation, number)
        _, shown = human_move(square, turn, False, None, step)
        if shown is None:
            return False
        announce(turn, square, step)
        outcome, following, text = referee.after_move(driver.position, turn)
        if outcome == referee.GAME_OVER:
            return driver.expect_message(text, step + ": the result", False,
                                         "08-two-person-result")
        if outcome == referee.PASS_NOTICE and not driver.expect_message(
                text, step + ": the pass notice", False):
            return False
        turn = following
    return report.check(False, situation + ": the game ended", "a result", "no end")


def keyboard_program(args):
    log_section("keyboard only: a whole game with the arrows, Space and Enter, the menu by "
                "its mnemonics, the dialogs by keyboard, the exit")
    if not start(args, "keyboard start", 3):
        return False
    driver.focus(driver.main_window)
    driver.check_board_table("keyboard start")
    driver.check_cell_names(driver.position, "keyboard start: the 64 cells name the start "
                            "position")
    if not check_cursor_edges():
        return False
    seed, steps = referee.find_game_with_passes(engine, referee.BLACK, referee.BLACK,
                                                range(GAME_SEEDS.stop, 2 * GAME_SEEDS.stop))
    log_section("a game against the computer by keyboard (%s)" % describe_plan(seed, steps))
    cue = dialogs.new_game(DEFAULTS, "keyboard: new game on the defaults", by_keyboard=True)
    if cue is None:
        return False
    driver.focus(driver.main_window)
    if not play_game(steps, referee.BLACK, True, cue, None, mid_game=True, names=True,
                     situation="keyboard game"):
        return False
    driver.focus(driver.main_window)
    driver.check_board_stays("keyboard game: after the end nothing more happens")
    driver.check_no_more_announcements("keyboard game: one announcement per move, no more")

    log_section("keyboard: a two-person game with a handicap set from the keyboard")
    if dialogs.new_game(KEYBOARD_HANDICAP, "keyboard: 人間, 白, 後手, handicap 白 二つ",
                        by_keyboard=True) is None:
        return False
    driver.focus(driver.main_window)
    driver.position = dialogs.start_position_for(KEYBOARD_HANDICAP)
    if driver.wait_for_position(driver.position, "keyboard: the start position with two white "
                                "corners") is None:
        return False
    driver.check_cell_names(driver.position, "keyboard: the 64 cells name the new game's "
                            "position")
    driver.check_no_more_announcements("keyboard: the new game is not announced as a move")
    turn = referee.BLACK  # 白, 後手: the other colour, black, moves first
    for number in (1, 2):
        square = referee.legal_moves(driver.position, turn)[-1]
        step = "keyboard two-person game, move %d" % number
        _, shown = human_move(square, turn, True, None, step)
        if shown is None:
            return False
        announce(turn, square, step)
        turn = referee.opponent(turn)
    driver.check_cell_names(driver.position, "keyboard two-person game: the 64 cells name the "
                            "position")
    log_section("keyboard: exit with Alt+G, X and Enter")
    return dialogs.confirm_exit(dialogs.EXIT_FROM_MENU, by_keyboard=True)


def check_cursor_edges():
    """The arrows move the cursor over the board and stop at its edges; the cursor's cell has
    the focus in the accessibility tree."""
    moves = [
        # keys                 the cursor then
        (["Left", "Up"],       (1, 1)),
        (["Right"] * 8,        (8, 1)),
        (["Down"] * 8,         (8, 8)),
        (["Left"] * 3 + ["Up"] * 2, (5, 6)),
    ]
    driver.cursor_in_use = True
    for keys, square in moves:
        for key in keys:
            xscreen.press_key(key)
        driver.cursor = square
        what = "keyboard: %s take the cursor to %s" % (", ".join(keys),
                                                      referee.square_name(square))
        if driver.wait_for_position(driver.position, what, need_cursor=True) is None:
            return False
        check_focused_cell(square, "keyboard: the cell of %s has the focus" %
                           referee.square_name(square))
    report.screenshot("09-keyboard-cursor")
    return True


def check_focused_cell(square, what):
    table = a11y.safe(driver.board.queryTable)
    def focused():
        if table is None:
            return None
        cell = a11y.safe(lambda: table.getAccessibleAt(square[1] - 1, square[0] - 1))
        return cell is not None and a11y.has_state(cell, a11y.pyatspi.STATE_FOCUSED)
    return report.check(driver.wait_for(focused, driver.UI_TIMEOUT_MS) is not None, what,
                        "focused", "not focused")


HIDPI_SCALE = 2


def hidpi_program(args):
    log_section("GDK_SCALE=2: the board drawn at the screen's resolution")
    if not start(args, "GDK_SCALE=2 start", 4, {"GDK_SCALE": str(HIDPI_SCALE)}):
        return False
    box = a11y.extents(driver.board)
    origin = (box[0] * HIDPI_SCALE, box[1] * HIDPI_SCALE)
    width, height = board_picture.WIDTH * HIDPI_SCALE, board_picture.HEIGHT * HIDPI_SCALE

    def judged():
        picture = xscreen.capture(origin[0], origin[1], width, height)
        if picture is None:
            return ["no picture"]
        return board_picture.scaled_differences(picture.data, driver.position, HIDPI_SCALE)

    problems = driver.wait_for(lambda: not judged(), driver.UI_TIMEOUT_MS) or judged()
    report.check(problems is True, "GDK_SCALE=2: every square at the right place and size "
                 "in scale-2 pixels: the grid's lines 6 pixels wide, each disc a sharp circle "
                 "96 pixels across in pure colours, the empty squares green",
                 "no difference", "\n".join(problems[:10]) if problems is not True else "")
    report.screenshot("10-scale-2")
    # Answered by Enter: the accessibility tree gives places in logical pixels.
    return dialogs.confirm_exit(dialogs.EXIT_FROM_CLOSE_REQUEST, by_keyboard=True)


def main():
    global engine
    parser = argparse.ArgumentParser()
    parser.add_argument("--sanitize", action="store_true")
    parser.add_argument("--program", required=True)
    parser.add_argument("--engine", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", default="", help="the programs to run, by name, e.g. "
                        "keyboard,hidpi (default: all)")
    args = parser.parse_args()
    report.start(args.out)
    xscreen.connect()
    a11y.listen_for_announcements()
    engine = referee.Engine(args.engine)
    started = xscreen.now_ms()
    programs = [first_program, keyboard_program]
    if not args.sanitize:
        programs += [second_program, hidpi_program]
    if args.only:
        programs = [run for run in programs
                    if run.__name__.replace("_program", "") in args.only.split(",")]
    for run in programs:
        try:
            if not run(args):
                report.log("   (this program's checks stopped at the failure above)")
        except Exception as failure:  # a fault of the suite itself must show as a failure
            report.check(False, "%s ran to its end" % run.__name__, "no error", repr(failure))
            raise
        finally:
            driver.end_program()
    for kind, values in driver.figures.items():
        if values:
            report.log("%s: %d, %.0f to %.0f ms" % (
                {"human": "human moves shown after the input",
                 "reply early": "computer replies certainly shown after the tick before",
                 "reply late": "computer replies certainly not yet shown after the tick before"}
                [kind], len(values), min(values), max(values)))
    report.log("%d checks, %d failed, %.1f s" % (report.checks, report.failures,
                                                   (xscreen.now_ms() - started) / 1000.0))
    engine.close()
    return 0 if report.failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
