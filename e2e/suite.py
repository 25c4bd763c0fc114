"""The end-to-end suite: plays the scenario table through one front end's driver.

  suite.py --front-end NAME --driver COMMAND --platform PLATFORM --program PATH --out FOLDER
           [--engine PATH] [--only SCENARIO,...] [DRIVER OPTIONS]

The driver (COMMAND, a process that answers protocol.md's verbs) is started with
--front-end NAME --program PATH --out FOLDER and the driver options; its standard error goes
to FOLDER/driver.log. The scenarios are the table's (scenarios.py) and the platform's
(e2e/platform/PLATFORM.py, whose steps and checks at the table's points join the table's
words). The log (e2e.log), the screenshots (screens/) and the first picture of every move
(pictures.log) land in FOLDER. Exit code 0 when every check passed. Run it through e2e/run,
which sets up the display and the front end's session."""

import argparse
import base64
import importlib.util
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))

import expectations as expect  # noqa: E402
import picture  # noqa: E402
import referee  # noqa: E402
import scenarios  # noqa: E402
import steps  # noqa: E402
from frontend import Driver, DriverError  # noqa: E402
from report import Report  # noqa: E402
from steps import MOUSE, Stop  # noqa: E402


# ---- the table's words ----

def start(play, options=None):
    reply = play.call("start", options or {})
    play.started(reply)
    play.check(reply["title"] == expect.MAIN_TITLE, "start: a main window titled \"%s\" opens" %
               expect.MAIN_TITLE, expect.MAIN_TITLE, reply["title"])
    minimum = expect.BOARD_AREA_MINIMUM
    area = reply["board_area"]
    play.check(area[0] >= minimum[0] and area[1] >= minimum[1], "start: the board area is no "
               "smaller than the Windows program's client area", "at least %d x %d" % minimum,
               "%d x %d" % tuple(area))
    boxes = steps.game_boxes(play)
    play.check(not boxes, "start: the only window is the main window", "no box",
               [box["title"] for box in boxes])
    play.platform_checks("start")


def start_picture(play):
    steps.need_position(play, play.position, "start: the first picture equals the Windows "
                        "program's, pixel for pixel")
    steps.check_green_outside(play, "start")


def board_at_scale(play, what):
    """The board drawn at the screen's resolution: every square at its place and size in the
    screen's pixels (the start's scale), judged on those pixels."""
    scale = play.scale
    width, height = int(expect.PICTURE_WIDTH * scale), int(expect.PICTURE_HEIGHT * scale)

    def problems():
        reply = play.call("board", width, height, 0)
        if not reply.get("same"):
            play.scaled_picture = base64.b64decode(reply["pixels"])
        return picture.scaled_differences(play.scaled_picture, play.position, scale)

    seen = steps.poll(problems, lambda problems: not problems)
    play.check(not seen, "%s: every square at the right place and size in the screen's pixels "
               "(%g a board-area pixel): the grid's lines %g pixels wide, each disc a sharp "
               "circle %g pixels across in pure colours, the empty squares green, every edge "
               "within half a pixel of its exact place" % (
                   what, scale, expect.GRID_LINE_WIDTH * scale, expect.DISC_DIAMETER * scale),
               "no difference", "\n".join(seen[:10]))


def board_table(play):
    what = "start: the board is a table of 8 x 8 cells for assistive technology"
    if steps.supported(play, "table", what):
        table = play.call("table")
        wanted = ("table", referee.SIZE, referee.SIZE, len(referee.SQUARES))
        seen = (table["role"], table["rows"], table["columns"], table["cells"])
        play.check(seen == wanted, what + ", each of them with the cell role", wanted, seen)


def cells(play, situation):
    steps.check_cells(play, play.position, "%s: the 64 cells name the position" % situation)


def no_announcement(play, what):
    steps.check_no_more_announcements(play, what)


def start_position(play, situation):
    steps.need_position(play, play.position, "%s: the start position" % situation)


def cursor_walk(play, walk):
    """The arrows move the cursor over the board and stop at its edges; the cursor's cell has
    the focus for assistive technology."""
    at_edge = 0
    for keys, square in walk:
        for key in keys:
            before = play.cursor.square or (1, 1)
            play.call("key", key, [], False)
            step = {"Left": (-1, 0), "Right": (1, 0), "Up": (0, -1), "Down": (0, 1)}[key]
            after = (before[0] + step[0], before[1] + step[1])
            if after[0] in referee.LINES and after[1] in referee.LINES:
                play.cursor.square = after
            else:
                at_edge += 1
        play.cursor.square = square
        what = "the cursor: %s take it to %s" % (", ".join(keys), referee.square_name(square))
        steps.need_position(play, play.position, what, need_cursor=True)
        steps.check_focused_cell(play, square, "the cursor: the cell of %s has the focus" %
                                 referee.square_name(square))
    play.screenshot("09-keyboard-cursor")
    steps.check_words(play, [expect.BOARD_EDGE_WORD] * at_edge, "the cursor: a screen reader is "
                      "told \"%s\" at each arrow that left it where it was" % expect.BOARD_EDGE_WORD)


def new_game(play, choices, how, what, full=None):
    play.cue = steps.new_game(play, choices, how, what, full=bool(full))
    play.human_moves = 0


def planned_game(play, name, how, mid_game, extra):
    game = scenarios.PLANNED_GAMES[name]
    steps.need_position(play, play.position, "%s: the start position" % name)
    play.scenario_label = name if how == MOUSE else None
    play.result_screenshot = "10-keyboard-result" if how != MOUSE else "04-result"
    steps.planned_game(play, game, how, name, mid_game=lambda: run_rows(play, mid_game),
                       cells=extra == "the cells named at every move",
                       about_during_reply=extra == "the About box during a reply")


def restarted_wait(play, name):
    steps.restarted_wait(play, scenarios.PLANNED_GAMES[name], "CPU, 黒, 後手")


def handicap_games(play, cases):
    first_case = True
    for side, corners, name in cases:
        choices = [expect.VS_HUMAN, expect.HANDICAP_ON, side] + ([corners] if corners else [])
        new_game(play, choices, MOUSE, name)
        steps.need_position(play, play.position, "%s: the start position with the corner discs"
                            % name)
        if first_case:
            first_case = False
            steps.two_person_moves(play, referee.BLACK, [None, None], name)
            steps.nothing_happens(play, "%s: no computer move follows" % name)


def other_colours_move(play, colour, situation):
    square = referee.legal_moves(play.position, colour)[0]
    reply = play.call("click", *picture.square_centre(square), True)
    steps.nothing_happens(play, "%s: a click on a move of %s's plays nothing" % (
        situation, referee.COLOUR_NAME[colour]), steps.settle_after(play, reply))


def wipe_out(play, first, situation):
    squares = referee.find_wipe_out(first, 10)
    play.need(squares is not None, "a wipe-out game for the white-first start is found",
              "a move sequence", "none")
    play.result_screenshot = "08-two-person-result"
    steps.two_person_moves(play, first, squares, situation)


ROWS = {
    "start": start,
    "the start picture": start_picture,
    "the board at the screen's resolution": board_at_scale,
    "screenshot": lambda play, name: play.screenshot(name),
    "the menu bar": steps.check_menu_bar,
    "the board's table for assistive technology": board_table,
    "the board's cells name the position": cells,
    "no announcement": no_announcement,
    "clicks on every square change nothing": steps.all_clicks_ignored,
    "clicks off the legal moves change nothing": lambda play, what: steps.clicks_ignored(
        play, play.human, what),
    "keys off the legal moves change nothing": lambda play, what: steps.keys_ignored(
        play, play.human, what),
    "cancel the settings": lambda play, how, opened_by, what: steps.cancel_settings(
        play, how, what, opened_by),
    "new game": new_game,
    "the start position": start_position,
    "play the planned game": planned_game,
    "the About box": lambda play, how: steps.about_box(play, how, "the About box" + (
        " by keyboard" if how != MOUSE else "")),
    "decline the exit": steps.decline_exit,
    "confirm the exit": steps.confirm_exit,
    "enlarge the window": steps.enlarged_window,
    "the computer moves first, a click restarts its wait": restarted_wait,
    "two-person games with a handicap": handicap_games,
    "a click on the other colour's move plays nothing": other_colours_move,
    "a two-person game to a wipe-out": wipe_out,
    "the cursor walk": cursor_walk,
}


def run_rows(play, rows):
    for row in rows:
        ROWS[row[0]](play, *row[1:])


# ---- the run ----

def load_platform(name):
    """e2e/platform/NAME.py: the platform's own steps (ROWS) and its checks at the table's
    points (POINTS)."""
    path = os.path.join(HERE, "platform", name + ".py")
    found = importlib.util.spec_from_file_location("platform_" + name.replace("-", "_"), path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--front-end", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--platform", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--engine", default="")
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", default="", help="the scenarios to play, by name")
    args, driver_options = parser.parse_known_args()
    platform = load_platform(args.platform)
    ROWS.update(platform.ROWS)
    table = scenarios.SCENARIOS + scenarios.PLATFORM_SCENARIOS.get(args.platform, [])
    wanted = [name for name in args.only.split(",") if name]
    unknown = sorted(set(wanted) - {name for name, _ in table})
    if unknown:
        sys.exit("suite: no scenario %s for %s" % (", ".join(unknown), args.front_end))
    report = Report(args.front_end, args.out)
    engine = referee.Engine(args.engine)
    driver = Driver([args.driver, "--front-end", args.front_end, "--program", args.program,
                     "--out", args.out] + driver_options,
                    stderr=open(os.path.join(args.out, "driver.log"), "w"))
    play = steps.Play(driver, report, engine, args.out, platform.POINTS)
    report.screenshot = play.screenshot_on_failure
    started = time.monotonic()
    for name, rows in table:
        if wanted and name not in wanted:
            continue
        report.scenario = name
        report.section(name)
        play.reset()
        try:
            run_rows(play, rows)
        except Stop:
            report.log("   (this scenario's checks stopped at the failure above)")
        except referee.EngineMissing as missing:
            report.check(False, "the scenario's computer moves come from sorakusu-engine",
                         "the engine", missing)
        except Exception:  # a fault of the suite or its driver must show as a failure
            report.check(False, "the suite plays the scenario to its end", "no error",
                         traceback.format_exc())
        finally:
            try:
                driver.call("stop")
            except DriverError as failure:
                report.check(False, "the driver stops the program", "stopped", failure)
    for kind, values in play.figures.items():
        if values:
            report.log("[%s] %s: %d, %.0f to %.0f ms" % (
                args.front_end, {"human": "human moves shown after the input",
                                 "reply early": "computer replies certainly shown after the "
                                                "tick before",
                                 "reply late": "computer replies certainly not yet shown "
                                               "after the tick before"}[kind],
                len(values), min(values), max(values)))
    print(report.summary(time.monotonic() - started))
    driver.close()
    engine.close()
    return 0 if report.failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
