"""The suite's own account of the game: the rules of Reversi and of the match, written here in
Python on purpose, apart from the program's C++ rules and match control, so that a fault there
cannot hide by being repeated here. Only the computer's choice of move comes from the engine
(sorakusu-engine), and even then the legal moves it lists are checked against these rules.

A position is a tuple of 64 cells, row 1 first and each row from column 1 to 8; squares are
(column, row) pairs, 1-8, column first as everywhere in the game."""

import random
import subprocess

EMPTY, BLACK, WHITE = "-", "X", "O"
SIZE = 8
LINES = range(1, SIZE + 1)
SQUARES = [(column, row) for row in LINES for column in LINES]
STEPS = [(dc, dr) for dr in (-1, 0, 1) for dc in (-1, 0, 1) if (dc, dr) != (0, 0)]
# Handicap corners in the order they are given: top-left, bottom-left, top-right, bottom-right.
HANDICAP_CORNERS = [(1, 1), (1, 8), (8, 1), (8, 8)]

COLOUR_WORD = {BLACK: "黒", WHITE: "白"}
PASS_TEXT = {BLACK: "黒は置くところがないのでパスです", WHITE: "白は置くところがないのでパスです"}
WIPE_OUT_TEXT = {BLACK: "黒のパーフェクト勝ちです。", WHITE: "白のパーフェクト勝ちです。"}

GOES_ON, PASS_NOTICE, GAME_OVER = "goes on", "pass notice", "game over"


def opponent(colour):
    return WHITE if colour == BLACK else BLACK


def index(square):
    column, row = square
    return (row - 1) * SIZE + column - 1


def at(position, square):
    return position[index(square)]


def start_position(handicap_colour=None, corners=0):
    cells = [EMPTY] * (SIZE * SIZE)
    for square, colour in (((4, 4), WHITE), ((5, 4), BLACK), ((4, 5), BLACK), ((5, 5), WHITE)):
        cells[index(square)] = colour
    if handicap_colour:
        for square in HANDICAP_CORNERS[:corners]:
            cells[index(square)] = handicap_colour
    return tuple(cells)


def _rays(square):
    rays = []
    for dc, dr in STEPS:
        ray = []
        column, row = square[0] + dc, square[1] + dr
        while column in LINES and row in LINES:
            ray.append(index((column, row)))
            column, row = column + dc, row + dr
        if len(ray) > 1:
            rays.append(ray)
    return rays


RAYS = {square: _rays(square) for square in SQUARES}


def flips(position, square, colour):
    """The indices of the discs a move on square would turn, or [] when it turns none."""
    if at(position, square) != EMPTY:
        return []
    other = opponent(colour)
    turned = []
    for ray in RAYS[square]:
        length = 0
        while length < len(ray) and position[ray[length]] == other:
            length += 1
        if 0 < length < len(ray) and position[ray[length]] == colour:
            turned += ray[:length]
    return turned


def legal_moves(position, colour):
    return [square for square in SQUARES if flips(position, square, colour)]


def play(position, square, colour):
    turned = flips(position, square, colour)
    assert turned, "not a legal move: %s for %s" % (square, colour)
    cells = list(position)
    for changed in turned + [index(square)]:
        cells[changed] = colour
    return tuple(cells)


def count(position):
    return position.count(BLACK), position.count(WHITE)


def count_text(position):
    black, white = count(position)
    return "黒  %d個   白  %d個です。" % (black, white)


def after_move(position, mover):
    """What the match must do after mover has played: (outcome, colour to move next, text)."""
    black, white = count(position)
    if black == 0:
        return GAME_OVER, None, WIPE_OUT_TEXT[WHITE]
    if white == 0:
        return GAME_OVER, None, WIPE_OUT_TEXT[BLACK]
    if black + white == SIZE * SIZE:
        return GAME_OVER, None, count_text(position)
    if legal_moves(position, opponent(mover)):
        return GOES_ON, opponent(mover), None
    if legal_moves(position, mover):
        return PASS_NOTICE, mover, PASS_TEXT[opponent(mover)]
    return GAME_OVER, None, count_text(position)


def position_text(position):
    return "".join(position)


def diagram(position, mark=None):
    """The position as 8 lines for a failure message; mark is a square shown as '#'."""
    lines = []
    for row in LINES:
        cells = ["#" if (column, row) == mark else at(position, (column, row)) for column in LINES]
        lines.append("       " + " ".join(cells))
    return "\n".join(lines)


def square_name(square):
    return "%d列%d行" % square


# ---- the computer's move, from the engine ----

class Engine:
    """sorakusu-engine choose, kept running: one position a line in, its scan and best out."""

    def __init__(self, path):
        self.process = subprocess.Popen([path, "choose"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.answers = {}

    def choose(self, position, colour):
        """(the legal moves in the computer's scan order, the square it plays or None)."""
        key = (position, colour)
        if key not in self.answers:
            self.process.stdin.write("%s %s\n" % (position_text(position), colour))
            self.process.stdin.flush()
            scan, best = [], None
            for line in iter(self.process.stdout.readline, ""):
                words = line.split()
                if not words:
                    break
                if words[0] == "best":
                    best = (int(words[1]), int(words[2]))
                elif words[0] != "none":
                    scan.append((int(words[0]), int(words[1])))
            self.answers[key] = (scan, best)
        return self.answers[key]

    def close(self):
        self.process.stdin.close()
        self.process.wait()


# ---- the games the suite plays ----

def pick_move(generator, moves):
    return moves[generator.randrange(len(moves))]


def plan_game(engine, human, first, seed, handicap=(None, 0)):
    """Plays a game against the computer in the referee alone. Returns the list of steps:
    (mover, square, position after, outcome, next colour, text)."""
    generator = random.Random(seed)
    position = start_position(*handicap)
    turn = first
    steps = []
    while True:
        if turn == human:
            square = pick_move(generator, legal_moves(position, turn))
        else:
            square = engine.choose(position, turn)[1]
        position = play(position, square, turn)
        outcome, following, text = after_move(position, turn)
        steps.append((turn, square, position, outcome, following, text))
        if outcome == GAME_OVER:
            return steps
        turn = following


def find_game_with_passes(engine, human, first, seeds):
    """The first seed whose game shows a pass of each side (or, failing that, of one side)."""
    best, best_kinds = None, -1
    for seed in seeds:
        steps = plan_game(engine, human, first, seed)
        kinds = {(step[0] == human) for step in steps if step[3] == PASS_NOTICE}
        if len(kinds) > best_kinds:
            best, best_kinds = (seed, steps), len(kinds)
        if best_kinds == 2:
            break
    return best


def find_wipe_out(first, max_moves):
    """A two-person game from the start, without passes, that wipes one colour out within
    max_moves: its squares, or None. Tries first the moves that leave the fewest discs of
    either colour, which finds one in a second where a full search takes many."""
    def search(position, colour, depth, path):
        candidates = []
        for square in legal_moves(position, colour):
            after = play(position, square, colour)
            if 0 in count(after):
                return path + [square]
            if after_move(after, colour)[0] == GOES_ON:
                candidates.append((min(count(after)), square, after))
        if depth > 1:
            for _, square, after in sorted(candidates):
                found = search(after, opponent(colour), depth - 1, path + [square])
                if found:
                    return found
        return None

    return search(start_position(), first, max_moves, [])
