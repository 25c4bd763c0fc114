"""The scenario table: what the suite does with every front end, in its own words. Each
scenario starts the program afresh; each row is a step of steps.py with its arguments. The
planned games come from the referee's one generator with the seeds below, so every front end
plays the same games move for move.

Each thing is played once: passes of both sides and the computer moving on under an open
notice (the mouse game), two notices open at once, the second over the first, answered by
keys (the keyboard game), the computer first and its wait restarted, the handicap cases, the
two-person wipe-out, keyboard-only play (the keyboard game)."""

import expectations as expect
import referee
from steps import CLOSE_REQUEST, KEYBOARD, MENU_EXIT, MOUSE


class Game:
    def __init__(self, human, first, start, seed, shows):
        self.human, self.first, self.start, self.seed, self.shows = human, first, start, seed, shows


HUMAN_PASS, COMPUTER_PASS, IN_A_ROW, NOTICES_AT_ONCE = (
    "a pass of the human", "a pass of the computer", "computer moves in a row",
    "two notices open at once")
PLANNED_GAMES = {
    # name               human           first          start position                   seed  what it must show
    "mouse game":        Game(referee.BLACK, referee.BLACK, referee.start_position(),               153, [HUMAN_PASS, COMPUTER_PASS, IN_A_ROW]),
    "keyboard game":     Game(referee.WHITE, referee.WHITE, referee.start_position(referee.BLACK, 2), 93, [HUMAN_PASS, COMPUTER_PASS, NOTICES_AT_ONCE]),
    "computer first":    Game(referee.BLACK, referee.WHITE, referee.start_position(),               1,   []),
}

# The handicap cases: the buttons checked (after 人間 and ハンデをつける), and the name.
HANDICAP_CASES = [
    # side                    count                     name
    (expect.HANDICAP_WHITE,   expect.CORNER_COUNTS[2],  "handicap 白 三つ"),
    (expect.HANDICAP_BLACK,   expect.CORNER_COUNTS[0],  "handicap 黒 一つ"),
    (expect.HANDICAP_BLACK,   expect.CORNER_COUNTS[3],  "handicap 黒 四つ"),
    (expect.HANDICAP_WHITE,   expect.CORNER_COUNTS[1],  "handicap 白 二つ"),
    (expect.HANDICAP_WHITE,   None,                     "handicap 白 with no count"),
]

# A keyboard player visits every button of every group and ends on CPU, 白, 先手 with a
# handicap of two corners for black.
KEYBOARD_CHOICES = [
    expect.COLOUR_WHITE, expect.COLOUR_BLACK, expect.COLOUR_WHITE,
    expect.HANDICAP_ON,
    expect.HANDICAP_BLACK, expect.HANDICAP_WHITE, expect.HANDICAP_BLACK,
    expect.CORNER_COUNTS[0], expect.CORNER_COUNTS[3], expect.CORNER_COUNTS[1],
    expect.VS_HUMAN, expect.VS_CPU,
    expect.SECOND, expect.FIRST,
]

# The cursor's walk on the board: the keys, and where the cursor then stands; it stops at
# every edge.
CURSOR_WALK = [
    # keys                          the cursor then
    (["Up", "Left"],                (1, 1)),
    (["Right"],                     (2, 1)),
    (["Right"] * 8,                 (8, 1)),
    (["Down"] * 8,                  (8, 8)),
    (["Left"] * 3 + ["Up"] * 2,     (5, 6)),
]

MID_GAME_BY_MOUSE = [
    ("clicks off the legal moves change nothing",  "mid-game"),
    ("cancel the settings",                        expect.CANCEL, MOUSE, "the settings dialog mid-game"),
    ("the About box",                              MOUSE),
    ("decline the exit",                           MENU_EXIT, MOUSE),
    ("decline the exit",                           CLOSE_REQUEST, MOUSE),
]

MID_GAME_BY_KEYBOARD = [
    ("keys off the legal moves change nothing",    "mid-game"),
    ("cancel the settings",                        "Escape", KEYBOARD, "the settings dialog mid-game, by keyboard"),
    ("the About box",                              KEYBOARD),
    ("decline the exit",                           MENU_EXIT, KEYBOARD),
]

SCENARIOS = [
    # The program as it starts: also what a release's installed or unzipped program is held to
    # (e2e/run FRONT_END --program PATH --only start).
    ("start", [
        ("start",),
        ("the start picture",),
        ("screenshot",                                 "01-start"),
        ("the menu bar",),
        ("the board's table for assistive technology",),
        ("the board's cells name the position",        "at the start"),
    ]),
    ("mouse game", [
        ("start",),
        ("clicks on every square change nothing",      "before any game"),
        ("cancel the settings",                        "Escape", MOUSE, "the settings dialog, Escape"),
        ("cancel the settings",                        "the close request", MOUSE, "the settings dialog, the close request"),
        ("clicks on every square change nothing",      "after cancelling with no game"),
        ("new game",                                   [], MOUSE, "new game on the defaults", "every control"),
        ("play the planned game",                      "mouse game", MOUSE, MID_GAME_BY_MOUSE, "the About box during a reply"),
        ("clicks on every square change nothing",      "after the end"),
        ("enlarge the window",),
        ("decline the exit",                           CLOSE_REQUEST, MOUSE),
        ("confirm the exit",                           MENU_EXIT, MOUSE),
    ]),
    ("other starts", [
        ("start",),
        ("new game",                                   [expect.SECOND], MOUSE, "CPU, 黒, 後手"),
        ("the computer moves first, a click restarts its wait", "computer first"),
        ("two-person games with a handicap",           HANDICAP_CASES),
        ("new game",                                   [expect.VS_HUMAN, expect.COLOUR_WHITE], MOUSE, "人間, 白, 先手"),
        ("the start position",                         "人間, 白, 先手"),
        ("a click on the other colour's move plays nothing", referee.BLACK, "人間, 白, 先手"),
        ("a two-person game to a wipe-out",            referee.WHITE, "人間, 白, 先手"),
        ("clicks on every square change nothing",      "after the wipe-out"),
        ("confirm the exit",                           CLOSE_REQUEST, MOUSE),
    ]),
    ("keyboard game", [
        ("start",),
        ("the cursor walk",                            CURSOR_WALK),
        ("new game",                                   KEYBOARD_CHOICES, KEYBOARD, "new game by keyboard: CPU, 白, 先手, handicap 黒 二つ"),
        ("the start position",                         "the keyboard game"),
        ("the board's cells name the position",        "the new game's start"),
        ("no announcement",                            "the new game is not announced as a move"),
        ("play the planned game",                      "keyboard game", KEYBOARD, MID_GAME_BY_KEYBOARD, "the cells named at every move"),
        ("confirm the exit",                           MENU_EXIT, KEYBOARD),
    ]),
]

# What only one platform has, in the same words: the steps of e2e/platform/PLATFORM.py beside
# the table's own. Each scenario starts the program afresh, or starts it otherwise itself.
GTK_COMMAND_LINES = [
    # arguments                 what the program says
    (["--help"],                "the usage"),
    (["-h"],                    "the usage"),
    (["--version"],             "the version"),
    (["--bogus"],               "unknown option '--bogus'"),
    (["-x"],                    "unknown option '-x'"),
    (["game.txt"],              "unexpected argument 'game.txt'"),
    (["--version", "--help"],   "unknown option '--help'"),
    (["--help", "more"],        "unexpected argument 'more'"),
]
START_FAILURES = ["window-class", "main-window", "back-buffer"]
HIDPI_SCALE = 2
# The Windows program on screens of 125 %, 150 % and 200 %, and a window moved to one of 150 %.
OTHER_DPIS = [120, 144, 192]
MOVED_TO_DPI = 144


def board_at_density(what, screenshot):
    """The board on a screen of another density: its picture, its cells, a click and the
    keyboard cursor, as drawn there."""
    return [
        ("the board at the screen's resolution",       what),
        ("screenshot",                                 screenshot),
        ("each of the accessible board's cells lies on its square as drawn", what),
        ("new game",                                   [expect.VS_HUMAN], MOUSE, what + ": a two-person game"),
        ("a click on the middle of a square as drawn", what),
        ("the board at the screen's resolution",       what + ": the click played its square"),
        ("the keyboard cursor as drawn",               what),
    ]

# The exit confirmed while a screen reader reads the board, this many times over.
EXIT_WHILE_READ_RUNS = 5

PLATFORM_SCENARIOS = {
    "gtk": [
        ("GDK_SCALE=2", [
            ("start",                                  {"scale": HIDPI_SCALE}),
            ("the board at the screen's resolution",   "GDK_SCALE=2"),
            ("screenshot",                             "11-scale-2"),
            # Answered by Enter: the accessibility tree gives places in logical pixels.
            ("confirm the exit",                       CLOSE_REQUEST, KEYBOARD),
        ]),
        ("the command line", [
            ("the command line with no display and no bus", GTK_COMMAND_LINES),
        ]),
        ("a second start", [
            ("start",),
            ("a second start brings the running game to the front",),
            ("a signal ends the program as a confirmed exit does", "SIGTERM"),
        ]),
        ("the main window destroyed from outside", [
            ("start",),
            # Destroyed once the program shows its board and waits for the player, as a player
            # would close it.
            ("the start position",                     "before it is destroyed"),
            ("the main window destroyed by another client ends the program",),
        ]),
        ("SIGINT", [
            ("start",),
            ("a signal ends the program as a confirmed exit does", "SIGINT"),
        ]),
        ("SIGTERM with the exit question open", [
            ("start",),
            ("the exit question opens",                CLOSE_REQUEST),
            ("a signal ends the program as a confirmed exit does", "SIGTERM"),
        ]),
        ("the display lost", [
            ("the X server goes away under the program",),
        ]),
    ],
    "windows": [
        ("start failures", [
            ("a start that fails shows one message box, then exit code 1", step)
            for step in START_FAILURES] + [
            ("the test build without a failure opens its main window",),
        ]),
        ("the accessible board in a process of its own", [
            ("the accessible board's own check",),
        ]),
        ("the exit while a screen reader reads the board", [
            ("the exit confirmed while a screen reader reads the board, runs", EXIT_WHILE_READ_RUNS),
        ]),
    ] + [
        ("%d DPI" % dpi, [("start", {"dpi": dpi})] + board_at_density(
            "%d DPI" % dpi, "12-%d-dpi" % dpi) + [
            ("confirm the exit",                       CLOSE_REQUEST, MOUSE),
        ]) for dpi in OTHER_DPIS
    ] + [
        ("moved to a %d-DPI screen" % MOVED_TO_DPI, [
            ("start",),
            ("the window moved to a screen of another density", MOVED_TO_DPI),
        ] + board_at_density("moved to %d DPI" % MOVED_TO_DPI,
                             "13-moved-to-%d-dpi" % MOVED_TO_DPI)),
    ],
    "web": [
        ("a phone's viewport", [
            ("a game by taps on a phone",),
        ]),
        ("device pixel ratios", [
            ("the canvas at every device pixel ratio",),
        ]),
        ("offline", [
            ("offline after the first load, updated when the site changes",),
        ]),
        ("when the game cannot start", [
            ("whenever the game cannot start, the page says why",),
        ]),
        ("the dialogs for assistive technology", [
            ("the dialogs in the accessibility tree",),
        ]),
        ("installable", [
            ("installable as an app",),
        ]),
    ],
}
