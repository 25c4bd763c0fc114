"""The suite's own account of the game: the rules of Reversi and of the match, written here in
Python on purpose, apart from the program's C++ rules and match control, so that a fault there
cannot hide by being repeated here. Only the computer's choice of move comes from the engine
(sorakusu-engine), and even then the legal moves it lists are checked against these rules.

A position is a tuple of 64 cells, row 1 first and each row from column 1 to 8; squares are
(column, row) pairs, 1-8, column first as everywhere in the game.

The planned games come from one generator and one seed each (the scenario table names them),
so every front end plays the same games move for move."""

import os
import subprocess

import expectations as expect

EMPTY, BLACK, WHITE = "-", "X", "O"
SIZE = 8
LINES = range(1, SIZE + 1)
SQUARES = [(column, row) for row in LINES for column in LINES]
STEPS = [(dc, dr) for dr in (-1, 0, 1) for dc in (-1, 0, 1) if (dc, dr) != (0, 0)]
# Handicap corners in the order they are given: top-left, bottom-left, top-right, bottom-right.
HANDICAP_CORNERS = [(1, 1), (1, 8), (8, 1), (8, 8)]
COLOUR_WORD = {BLACK: expect.BLACK_WORD, WHITE: expect.WHITE_WORD}
COLOUR_NAME = {BLACK: "black", WHITE: "white"}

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
    return expect.COUNT_TEXT_FORMAT % count(position)


def pass_text(colour):
    return expect.PASS_TEXT_FORMAT % COLOUR_WORD[colour]


def wipe_out_text(winner):
    return expect.WIPE_OUT_TEXT_FORMAT % COLOUR_WORD[winner]


def after_move(position, mover):
    """What the match must do after mover has played: (outcome, colour to move next, text)."""
    black, white = count(position)
    if black == 0:
        return GAME_OVER, None, wipe_out_text(WHITE)
    if white == 0:
        return GAME_OVER, None, wipe_out_text(BLACK)
    if black + white == SIZE * SIZE:
        return GAME_OVER, None, count_text(position)
    if legal_moves(position, opponent(mover)):
        return GOES_ON, opponent(mover), None
    if legal_moves(position, mover):
        return PASS_NOTICE, mover, pass_text(opponent(mover))
    return GAME_OVER, None, count_text(position)


def square_name(square):
    return expect.SQUARE_NAME_FORMAT % square


def cell_names(position):
    """The 64 accessible names of the board, row 1 first, each row from column 1."""
    words = {BLACK: expect.BLACK_WORD, WHITE: expect.WHITE_WORD, EMPTY: expect.EMPTY_WORD}
    return [expect.CELL_NAME_FORMAT % (square_name(square), words[at(position, square)])
            for square in SQUARES]


def move_sentence(colour, square):
    return expect.MOVE_SENTENCE_FORMAT % (COLOUR_WORD[colour], square_name(square))


def position_text(position):
    return "".join(position)


def diagram(position, indent="       "):
    """The position as 8 lines for a failure message."""
    return "\n".join(indent + " ".join(at(position, (column, row)) for column in LINES)
                     for row in LINES)


# ---- the computer's move, from the engine ----

class EngineMissing(Exception):
    pass


class Engine:
    """sorakusu-engine choose, kept running once first asked: one position a line in, its
    scan and best out. A scenario that plays no computer move needs none."""

    def __init__(self, path):
        self.path = path
        self.process = None
        self.answers = {}

    def choose(self, position, colour):
        """(the legal moves in the computer's scan order, the square it plays or None)."""
        key = (position, colour)
        if key not in self.answers:
            if self.process is None:
                if not self.path or not os.path.exists(self.path):
                    raise EngineMissing("no sorakusu-engine at %s (cmake --build --preset "
                                        "native builds it)" % self.path)
                self.process = subprocess.Popen([self.path, "choose"], stdin=subprocess.PIPE,
                                                stdout=subprocess.PIPE, text=True)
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
        if self.process is not None:
            self.process.stdin.close()
            self.process.wait()


# ---- the games the suite plays ----

class Generator:
    """The one generator of the human's moves: a 32-bit linear congruential generator, written
    out so that a seed gives the same game with any Python."""

    MULTIPLIER, INCREMENT, MASK, SHIFT = 1103515245, 12345, 0xFFFFFFFF, 16

    def __init__(self, seed):
        self.state = seed & self.MASK

    def pick(self, choices):
        self.state = (self.state * self.MULTIPLIER + self.INCREMENT) & self.MASK
        return choices[(self.state >> self.SHIFT) % len(choices)]


class Step:
    """One move of a planned game: who played where, the position after it, what the match
    does next (outcome, the colour to move, the message's text) and, for a computer move, the
    tick of its timer that plays it (1 for the first after the human's move, 2 for the one
    after the human had to pass, ...); 0 for a human's move."""

    def __init__(self, mover, square, position, outcome, following, text, tick):
        self.mover, self.square, self.position = mover, square, position
        self.outcome, self.following, self.text, self.tick = outcome, following, text, tick


def plan_game(engine, human, first, seed, start):
    """A game against the computer played in the referee alone, the human's moves from the
    generator: its steps."""
    generator = Generator(seed)
    position, turn, tick, steps = start, first, 0, []
    while True:
        if turn == human:
            square, tick = generator.pick(legal_moves(position, turn)), 0
        else:
            square, tick = engine.choose(position, turn)[1], tick + 1
        position = play(position, square, turn)
        outcome, following, text = after_move(position, turn)
        steps.append(Step(turn, square, position, outcome, following, text, tick))
        if outcome == GAME_OVER:
            return steps
        turn = following


def chains(steps, human):
    """The steps cut where the player acts: each chain is what one input (a human's move, or
    the new game when the computer moves first) brings about by itself, the human's move and
    the computer's moves that follow it on the timer's ticks while the human has to pass."""
    cut = []
    for step in steps:
        if step.mover == human or not cut:
            cut.append([])
        cut[-1].append(step)
    return cut


def passes(steps, human):
    """(passes of the human, passes of the computer) in a planned game."""
    notices = [step for step in steps if step.outcome == PASS_NOTICE]
    return (sum(1 for step in notices if step.mover != human),
            sum(1 for step in notices if step.mover == human))


def longest_chain(steps, human):
    return max(len([step for step in chain if step.mover != human])
               for chain in chains(steps, human))


def two_person_step(position, mover, square):
    position = play(position, square, mover)
    outcome, following, text = after_move(position, mover)
    return Step(mover, square, position, outcome, following, text, 0)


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
