"""What the suite expects of every front end, written once: the program's texts, titles and
sizes, the settings dialog's controls and the menu, the computer's timing with the tolerances
it is judged by, and how long the suite waits for what must happen.

They are stated here apart from the program's own sources on purpose: a wrong text or size in
the program must show as a difference, not be copied into what the suite expects."""

# ---- titles and texts ----

MAIN_TITLE = "ソラクス"
MESSAGE_TITLE = "確認"
SETTINGS_TITLE = "ゲーム設定"
ABOUT_TITLE = "情報"
EXIT_TITLE = "終了確認"
EXIT_TEXT = "終了しますか？"
ABOUT_TEXT = "ソラクス　Version 1.0"  # the blank is the ideographic space U+3000
OK = "OK"
CANCEL = "ｷｬﾝｾﾙ"
YES, NO = "はい", "いいえ"
# The exit question's buttons, left to right. The Windows program asks with the system's Yes/No
# box, whose buttons the system names: はい(Y) and いいえ(N) on Japanese Windows.
EXIT_BUTTONS = {"windows": ["はい(Y)", "いいえ(N)"]}
DEFAULT_EXIT_BUTTONS = [YES, NO]

BLACK_WORD, WHITE_WORD, EMPTY_WORD = "黒", "白", "空き"
PASS_TEXT_FORMAT = "%sは置くところがないのでパスです"
WIPE_OUT_TEXT_FORMAT = "%sのパーフェクト勝ちです。"
COUNT_TEXT_FORMAT = "黒  %d個   白  %d個です。"  # two blanks, three, two
SQUARE_NAME_FORMAT = "%d列%d行"  # column, then row
CELL_NAME_FORMAT = "%s %s"  # the square's name, what it holds
MOVE_SENTENCE_FORMAT = "%sが%sに置きました"  # the colour's word, the square's name
# What only a screen reader says: for Space on a square that takes no disc, for an arrow at
# the board's edge, at a new game (against the computer: the player's colour, the computer's,
# and who moves first; two people: who moves first), and in a two-person game whose turn it
# is after a move.
ILLEGAL_MOVE_WORD = "置けません"
BOARD_EDGE_WORD = "盤の端です"
NEW_GAME_FORMAT = "あなたは%s CPUは%sです %sが先手です"
YOU_WORD, COMPUTER_WORD = "あなた", "CPU"
NEW_TWO_PERSON_GAME_FORMAT = "二人で対戦します %sが先手です"
TURN_FORMAT = "%sの番です"

# ---- the menu: (text, mnemonic, its items as (text, mnemonic)), left to right ----

GAME_MENU, START_ITEM, EXIT_ITEM = "ゲーム(G)", "開始(S)", "終了(X)"
HELP_MENU, ABOUT_ITEM = "ヘルプ(H)", "バージョン情報(A)"
MENUS = [
    # menu        mnemonic  items
    (GAME_MENU,   "g",      [(START_ITEM, "s"), (EXIT_ITEM, "x")]),
    (HELP_MENU,   "h",      [(ABOUT_ITEM, "a")]),
]

# ---- the settings dialog ----

# Its frames and what each holds, the left column from the top, then the right column; the
# handicap frame holds the check box and the two frames below it.
TURN_ORDER, COLOUR, OPPONENT = "手番", "色", "対戦相手"
HANDICAP, HANDICAP_SIDE, CORNERS = "ハンデ", "どちらに", "角の数"
HANDICAP_CHECK = "ハンデをつける"
SETTINGS_FRAMES = [
    # frame          the radio buttons in it
    (TURN_ORDER,     ["先手", "後手"]),
    (COLOUR,         ["黒", "白"]),
    (OPPONENT,       ["CPU", "人間"]),
    (HANDICAP,       []),
    (HANDICAP_SIDE,  ["黒", "白"]),
    (CORNERS,        ["一つ", "二つ", "三つ", "四つ"]),
]
LEFT_COLUMN = [TURN_ORDER, COLOUR, OPPONENT]
RIGHT_COLUMN = [HANDICAP + "/" + HANDICAP_CHECK, HANDICAP_SIDE, CORNERS]
INSIDE_HANDICAP = [HANDICAP + "/" + HANDICAP_CHECK, HANDICAP_SIDE, CORNERS]


def control_id(frame, label):
    return frame + "/" + label


FIRST, SECOND = control_id(TURN_ORDER, "先手"), control_id(TURN_ORDER, "後手")
COLOUR_BLACK, COLOUR_WHITE = control_id(COLOUR, "黒"), control_id(COLOUR, "白")
VS_CPU, VS_HUMAN = control_id(OPPONENT, "CPU"), control_id(OPPONENT, "人間")
HANDICAP_ON = control_id(HANDICAP, HANDICAP_CHECK)
HANDICAP_BLACK, HANDICAP_WHITE = control_id(HANDICAP_SIDE, "黒"), control_id(HANDICAP_SIDE, "白")
CORNER_COUNTS = [control_id(CORNERS, label) for label in SETTINGS_FRAMES[5][1]]

RADIO_GROUPS = [[control_id(frame, label) for label in labels]
                for frame, labels in SETTINGS_FRAMES if labels]
CHOICES = [button for group in RADIO_GROUPS for button in group] + [HANDICAP_ON]
# Checked whenever the dialog opens; the handicap side and count start with nothing chosen.
DEFAULT_CHECKED = {FIRST, COLOUR_BLACK, VS_CPU}
SETTINGS_BUTTONS = [OK, CANCEL]

# ---- sizes, in board-area pixels ----

# The board's drawing from the corner of the board area, and the area it must fit in: the
# Windows program's client area.
PICTURE_WIDTH, PICTURE_HEIGHT = 520, 500
BOARD_AREA_MINIMUM = (532, 524)
# The board area asked for when the window is enlarged.
ENLARGED_BOARD_AREA = (900, 800)
GRID_ORIGIN = 50       # the first grid line's centre
SQUARE_PITCH = 53      # from one grid line (and one disc) to the next
GRID_LINE_WIDTH = 3
GRID_LINES = 9
DISC_DIAMETER = 48     # a disc's box: from SQUARE_PITCH * column, SQUARE_PITCH * row
GROUND, BLACK_PIXEL, WHITE_PIXEL = (0, 128, 0), (0, 0, 0), (255, 255, 255)

# ---- the computer's timing and its tolerances ----

COMPUTER_DELAY_MS = 700
# A move certainly on the screen sooner than its due time less this came early: the timer
# never fires early; the allowance covers the clocks' rounding.
EARLY_ALLOWANCE_MS = 5
# A move certainly not on the screen this long after its tick was due came late.
LATE_ALLOWANCE_MS = 3000
# While the computer is to move, the click that restarts its wait comes this long after the
# human's move was sent.
RESTART_CLICK_MS = 250

# ---- waits for what must happen: none of them is an assertion of speed ----

STARTUP_TIMEOUT_MS = 60000
UI_TIMEOUT_MS = 30000
EXIT_TIMEOUT_MS = 30000
# Long enough for the computer's timer to have fired twice: what has not happened by then is
# not coming. Each such wait starts once the program has handled what might have set it off,
# where the driver can tell.
SETTLE_MS = 1500
# How long a box that must stay open is watched after a key or request it must ignore, when
# the driver cannot tell that the program has handled it.
REACTION_MS = 700
# The longest a single request to a driver waits for the board to change.
BOARD_POLL_MS = 200
# How long a screenshot waits for two captures a moment apart to agree (a box that has just
# opened may still be painting).
SCREENSHOT_SETTLE_MS = 2000
