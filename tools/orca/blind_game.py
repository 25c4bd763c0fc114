"""A blind player's game beside Orca: the keyboard game of the suite's scenario table played by
keys alone (xdotool), and everything Orca says held to the referee's game. Runs inside
tools/orca/session (tools/orca/check starts it).

  blind_game.py --front-end gtk|firefox|chromium --program PATH --engine PATH --out FOLDER

What a player must hear, each checked: the cursor's square (its name, once, and no other
square) at the start, on every arrow key and after every dialog; the word for an arrow at the
board's edge and for Space on a square that takes no disc; at a new game who plays which colour
and who moves first; in the settings dialog the choice each arrow key makes; each move's
sentence once (the player's and the computer's, a move that opens a notice included), and in a
two-person game whose turn it is; the texts of the notices, the result, the About box and the
exit question. Key-to-speech times are reported. The log (e2e.log, one line per check), the
transcript of keys and utterances (transcript.log) and Orca's own log land in FOLDER."""

import argparse
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "e2e"))

import expectations as expect  # noqa: E402
import programs  # noqa: E402
import referee  # noqa: E402
import scenarios  # noqa: E402
import speech  # noqa: E402
from report import Report  # noqa: E402
from steps import MID_GAME_MOVE  # noqa: E402

# How long Orca is given: to say what a key brings (its first words come within a tenth of a
# second on an idle machine), and the silence after which nothing more is coming from it.
HEAR_TIMEOUT_S = 10
QUIET_S = 0.5
START_TIMEOUT_S = 60
START_QUIET_S = 2.0
EXIT_TIMEOUT_S = 30

SQUARE_NAME = re.compile(r"([1-8])列([1-8])行 (%s|%s|%s)" % (
    expect.BLACK_WORD, expect.WHITE_WORD, expect.EMPTY_WORD))
MOVE_SENTENCE = re.compile(r"(%s|%s)が([1-8])列([1-8])行に置きました" % (
    expect.BLACK_WORD, expect.WHITE_WORD))
# Orca's own English word for a checked radio button (Debian 12's catalogue is untranslated).
SELECTED = re.compile(r"(?<!not )selected")
CHECKED = re.compile(r"(?<!not )checked")

# The settings dialog as a keyboard player goes through it: the tab stops in order (the
# handicap's groups only while ハンデをつける is ticked), and the arrow that goes to the next
# button of each radio group, as its buttons lie on the screen.
TAB_STOPS = [expect.TURN_ORDER, expect.COLOUR, expect.OPPONENT, expect.HANDICAP,
             expect.HANDICAP_SIDE, expect.CORNERS, expect.OK, expect.CANCEL]
NEXT_ARROW = {expect.TURN_ORDER: ("Right", "Left"), expect.COLOUR: ("Right", "Left"),
              expect.OPPONENT: ("Down", "Up"), expect.HANDICAP_SIDE: ("Right", "Left"),
              expect.CORNERS: ("Down", "Up")}
MOVE_KEYS = ["space", "Return"]
# Where Orca 43 reads the whole first row once as the page opens: it presents a page's first
# focus before it turns to its focus mode, in which it reads a grid's cell alone.
READS_FIRST_ROW = {"firefox": "Orca 43 reads the row of the page's first focus in Firefox"}


def words(text):
    """A text as a reader says it: its blanks run together (a browser's accessible text does
    so; one blank or three sound the same)."""
    return " ".join(text.split())


def square_words(position, square):
    words = {referee.BLACK: expect.BLACK_WORD, referee.WHITE: expect.WHITE_WORD,
             referee.EMPTY: expect.EMPTY_WORD}
    return expect.CELL_NAME_FORMAT % (referee.square_name(square),
                                      words[referee.at(position, square)])


class Heard:
    """What Orca said in answer to one input: its utterances, from the input on."""

    def __init__(self, sent, said):
        self.sent, self.said = sent, said

    def texts(self):
        return [u.text for u in self.said]

    def squares(self):
        return [m.group(0) for u in self.said for m in SQUARE_NAME.finditer(u.text)]

    def moves(self):
        return [m.group(0) for u in self.said for m in MOVE_SENTENCE.finditer(u.text)]

    def count(self, text):
        return sum(words(u.text).count(words(text)) for u in self.said)

    def first(self, text):
        for u in self.said:
            if words(text) in words(u.text):
                return u
        return None


class BlindPlayer:
    def __init__(self, options):
        self.options = options
        self.report = Report(options.front_end, options.out)
        self.report.scenario = "keyboard game"
        self.speech = speech.Speech()
        self.transcript = open(os.path.join(options.out, "transcript.log"), "w",
                               encoding="utf-8")
        self.began = time.time()
        self.written = 0
        self.keys = []
        self.engine = referee.Engine(options.engine)
        self.position = referee.start_position()
        self.cursor = (1, 1)
        self.told = []       # every move sentence Orca said, in order
        self.expected = []   # every move sentence of the games played, in order
        self.figures = {"arrow": [], "move": [], "reply": [], "dialog": []}
        self.program = None

    # ---- keys and what they bring ----

    def log_transcript(self):
        """Keys and utterances so far, in time order, into transcript.log."""
        events = [(at, "key   " + key) for at, key in self.keys]
        events += [(u.at, "said  " + u.text) for u in self.speech.read()]
        events.sort()
        for at, line in events[self.written:]:
            self.transcript.write("%9.3f %s\n" % (at - self.began, line))
        self.written = len(events)
        self.transcript.flush()

    def press(self, key):
        sent = speech.press(key)
        self.keys.append((sent, key))
        return sent

    def hear(self, sent, wanted=(), timeout_s=HEAR_TIMEOUT_S, quiet_s=QUIET_S):
        """What Orca says from sent on: once every text of wanted has come (or the timeout has
        passed), until it has been quiet for quiet_s."""
        deadline = time.time() + timeout_s
        while time.time() < deadline:
            heard = Heard(sent, self.speech.since(sent))
            if all(heard.count(text) > 0 for text in wanted):
                break
            time.sleep(speech.POLL_S)
        self.speech.settle(quiet_s, timeout_s)
        heard = Heard(sent, self.speech.since(sent))
        self.told += heard.moves()
        self.log_transcript()
        return heard

    def key(self, key, wanted=(), **options):
        return self.hear(self.press(key), wanted, **options)

    def check(self, ok, what, expected="", saw=""):
        return self.report.check(ok, what, expected, saw)

    def once(self, heard, text, what):
        count = heard.count(text)
        self.check(count == 1, "%s: Orca says \"%s\" once" % (what, text), text,
                   "said %d times in %s" % (count, heard.texts()))
        return heard.first(text)

    def only_square(self, heard, square, what, figure=None):
        """The cursor's square named once, and no other square."""
        name = square_words(self.position, square)
        ok = heard.squares() == [name]
        self.check(ok, "%s: Orca names the cursor's square %s once, and no other" % (
            what, referee.square_name(square)), name, heard.texts())
        said = heard.first(name)
        if said is not None and figure is not None:
            self.figures[figure].append(1000 * (said.at - heard.sent))

    # ---- the steps ----

    def start(self):
        sent = time.time()
        self.program = programs.start(self.options.front_end, self.options.program,
                                      self.options.out)
        name = square_words(self.position, self.cursor)
        heard = self.hear(sent, [name], timeout_s=START_TIMEOUT_S, quiet_s=START_QUIET_S)
        if self.options.front_end in READS_FIRST_ROW:
            self.once(heard, name, "at the start, the cursor's square")
            self.report.skip("at the start: Orca names no other square",
                             READS_FIRST_ROW[self.options.front_end])
        else:
            self.only_square(heard, self.cursor, "at the start")

    def arrow(self, key, what):
        column, row = self.cursor
        step = {"Left": (-1, 0), "Right": (1, 0), "Up": (0, -1), "Down": (0, 1)}[key]
        target = (column + step[0], row + step[1])
        if target[0] in referee.LINES and target[1] in referee.LINES:
            self.cursor = target
            heard = self.key(key, [square_words(self.position, target)])
            self.only_square(heard, target, "%s, %s" % (what, key), "arrow")
        else:
            heard = self.key(key, [expect.BOARD_EDGE_WORD])
            self.once(heard, expect.BOARD_EDGE_WORD, "%s, %s at the edge" % (what, key))
            self.check(not heard.squares(), "%s, %s at the edge: no square named" % (
                what, key), [], heard.squares())

    def cursor_walk(self):
        self.report.section("the cursor walk: every arrow names the square, the edge says so")
        for keys, _ in scenarios.CURSOR_WALK:
            for key in keys:
                self.arrow(key, "the cursor walk")

    def go_to(self, square, what):
        column, row = self.cursor
        keys = (["Right"] * (square[0] - column) + ["Left"] * (column - square[0]) +
                ["Down"] * (square[1] - row) + ["Up"] * (row - square[1]))
        for key in keys:
            self.arrow(key, what)

    def menu(self, mnemonic, item, title, what):
        """Alt and the menu's letter, then the item's: the box titled title opens."""
        self.key("alt+" + mnemonic)
        heard = self.key(item, [title])
        self.check(heard.count(title) > 0, "%s: Orca says the box's title %s" % (what, title),
                   title, heard.texts())
        return heard

    def after_box(self, heard, what):
        """A box has closed: the cursor's square is named once, and no move is told again."""
        self.only_square(heard, self.cursor, "%s, once it has closed" % what)
        self.check(not heard.moves(), "%s, once it has closed: no move told again" % what, [],
                   heard.moves())

    # ---- the settings dialog ----

    def settings(self, choices, what, two_person=False):
        """Opens the settings, makes the choices by keys, as the suite's keyboard player does,
        and confirms with Enter on OK; returns what Orca said after OK."""
        self.menu("g", "s", expect.SETTINGS_TITLE, what)
        checked = set(expect.DEFAULT_CHECKED)
        stop = 0  # the tab stop that has the focus: the first, 手番's checked button
        focus = expect.FIRST
        for name in choices:
            frame = expect.HANDICAP if name == expect.HANDICAP_ON else name.split("/")[0]
            while TAB_STOPS[stop] != frame:
                stop = self.next_stop(stop, checked)
                self.key("Tab")
                focus = self.landing(TAB_STOPS[stop], checked)
            if name == expect.HANDICAP_ON:
                heard = self.key("space")
                checked ^= {name}
                self.check(any(CHECKED.search(t) for t in heard.texts()), "%s: Space ticks %s, and Orca says so" % (
                    what, expect.HANDICAP_CHECK), "checked", heard.texts())
                continue
            group = [g for g in expect.RADIO_GROUPS if name in g][0]
            if focus == name and name not in checked:
                # Tab landed on a button of a group with none checked: Space checks it.
                self.key("space")
                checked = (checked - set(group)) | {name}
            while focus != name:
                forward = group.index(name) > group.index(focus)
                key = NEXT_ARROW[frame][0 if forward else 1]
                focus = group[group.index(focus) + (1 if forward else -1)]
                label = focus.split("/")[1]
                heard = self.key(key, [label])
                checked = (checked - set(group)) | {focus}
                said = [u for u in heard.said if u.text.rstrip(".") == label]
                self.check(bool(said) and any(SELECTED.search(t) for t in heard.texts()),
                           "%s: %s in %s checks %s, and Orca says so" % (
                               what, key, frame, label), "%s selected" % label, heard.texts())
                if said:
                    self.figures["arrow"].append(1000 * (said[0].at - heard.sent))
        while TAB_STOPS[stop] != expect.OK:
            stop = self.next_stop(stop, checked)
            self.key("Tab")
        return checked, self.press("Return")

    def next_stop(self, stop, checked):
        stop = (stop + 1) % len(TAB_STOPS)
        while (TAB_STOPS[stop] in (expect.HANDICAP_SIDE, expect.CORNERS) and
               expect.HANDICAP_ON not in checked):
            stop = (stop + 1) % len(TAB_STOPS)
        return stop

    def landing(self, frame, checked):
        """Where Tab lands in a radio group: its checked button, or its first."""
        if frame not in NEXT_ARROW:
            return frame
        group = [g for g in expect.RADIO_GROUPS if g[0].startswith(frame + "/")][0]
        for button in group:
            if button in checked:
                return button
        return group[0]

    def new_game_words(self, checked):
        """What a new game with these buttons says: who plays which colour, who moves first."""
        human = referee.WHITE if expect.COLOUR_WHITE in checked else referee.BLACK
        first = human if expect.FIRST in checked else referee.opponent(human)
        if expect.VS_HUMAN in checked:
            return expect.NEW_TWO_PERSON_GAME_FORMAT % referee.COLOUR_WORD[first]
        return expect.NEW_GAME_FORMAT % (
            referee.COLOUR_WORD[human], referee.COLOUR_WORD[referee.opponent(human)],
            expect.YOU_WORD if first == human else expect.COMPUTER_WORD)

    def new_game(self, choices, position, what):
        checked, sent = self.settings(choices, what)
        words = self.new_game_words(checked)
        self.position = position
        heard = self.hear(sent, [words, square_words(position, self.cursor)])
        self.once(heard, words, "%s: the new game" % what)
        self.after_box(heard, what + ", the settings dialog")

    # ---- the planned game ----

    def planned_game(self, game):
        steps = referee.plan_game(self.engine, game.human, game.first, game.seed, game.start)
        self.report.section("the keyboard game (seed %d): %d moves, by keys alone" % (
            game.seed, len(steps)))
        self.expected += [referee.move_sentence(step.mover, step.square) for step in steps]
        human_moves = 0
        for chain in referee.chains(steps, game.human):
            number = steps.index(chain[0]) + 1
            what = "move %d" % number
            if human_moves == MID_GAME_MOVE - 1:
                self.mid_game()
            self.go_to(chain[0].square, what)
            key = MOVE_KEYS[human_moves % len(MOVE_KEYS)]
            human_moves += 1
            self.follow(chain, self.press(key), number)
            if chain[-1].outcome == referee.GAME_OVER:
                break

    def follow(self, chain, sent, number):
        """A move and what it brings: each move's sentence once, then the chain's notices, each
        answered with Enter; after the last the cursor's square."""
        sentences = [referee.move_sentence(step.mover, step.square) for step in chain]
        notices = [step.text for step in chain if step.text]
        timeout = HEAR_TIMEOUT_S + expect.COMPUTER_DELAY_MS * len(chain) / 1000
        heard = self.hear(sent, sentences + notices[-1:], timeout_s=timeout)
        previous = sent
        for k, (step, sentence) in enumerate(zip(chain, sentences)):
            what = "move %d" % (number + k)
            said = self.once(heard, sentence, "%s (%s's on %s)" % (
                what, referee.COLOUR_NAME[step.mover], referee.square_name(step.square)))
            if said is not None:
                self.figures["move" if k == 0 else "reply"].append(
                    1000 * (said.at - previous))
                previous = said.at
        self.position = chain[-1].position
        # The notices opened one over another; the latest is on top and answered first. Each
        # is said as it opens, but a notice over another with the same text looks to Orca like
        # the one below, which it has said already: each text is heard at least once and at
        # most once for each notice that shows it.
        said = list(heard.said)
        for k, text in enumerate(reversed(notices)):
            heard = self.key("Return", [text] if k + 1 < len(notices) else
                             [square_words(self.position, self.cursor)])
            said += heard.said
        last = number + len(chain) - 1
        for text in sorted(set(notices), key=notices.index):
            count = Heard(sent, said).count(text)
            what = "move %d: the %s" % (last, "result" if text == notices[-1] and
                                        chain[-1].outcome == referee.GAME_OVER else "notice")
            self.check(1 <= count <= notices.count(text), "%s: Orca says \"%s\"" % (what, text),
                       "once for each of its %d notices, at least once" % notices.count(text),
                       "said %d times" % count)
        if notices:
            self.after_box(heard, "move %d: the last notice" % last)

    def mid_game(self):
        self.report.section("in the middle of the game: a square that takes no disc, the "
                            "dialogs")
        # The cursor stands on the square just played, which takes no disc now.
        heard = self.key("space", [expect.ILLEGAL_MOVE_WORD])
        self.once(heard, expect.ILLEGAL_MOVE_WORD, "Space on %s, taken" %
                  referee.square_name(self.cursor))
        self.check(not heard.moves(), "Space on a taken square: no move told", [], heard.moves())
        self.menu("g", "s", expect.SETTINGS_TITLE, "the settings dialog, Escape")
        self.after_box(self.key("Escape", [square_words(self.position, self.cursor)]),
                       "the settings dialog, Escape")
        heard = self.menu("h", "a", expect.ABOUT_TITLE, "the About box")
        self.once(self.hear(heard.sent, [expect.ABOUT_TEXT]), expect.ABOUT_TEXT,
                  "the About box")
        self.after_box(self.key("Return", [square_words(self.position, self.cursor)]),
                       "the About box")
        heard = self.menu("g", "x", expect.EXIT_TITLE, "the exit question, declined")
        self.once(self.hear(heard.sent, [expect.EXIT_TEXT]), expect.EXIT_TEXT,
                  "the exit question, declined")
        self.key("Tab", [expect.NO])
        self.after_box(self.key("space", [square_words(self.position, self.cursor)]),
                       "the exit question, declined")

    # ---- a two-person game ----

    def two_person_game(self):
        self.report.section("a two-person game: whose turn it is after each move")
        checked, sent = self.settings([expect.VS_HUMAN], "a two-person game")
        words = self.new_game_words(checked)
        self.position = referee.start_position()
        heard = self.hear(sent, [words, square_words(self.position, self.cursor)])
        self.once(heard, words, "a two-person game: the new game")
        self.after_box(heard, "a two-person game, the settings dialog")
        mover = referee.BLACK
        for number in (1, 2):
            square = referee.legal_moves(self.position, mover)[0]
            self.go_to(square, "two-person move %d" % number)
            sentence = referee.move_sentence(mover, square)
            self.expected.append(sentence)
            turn = expect.TURN_FORMAT % referee.COLOUR_WORD[referee.opponent(mover)]
            heard = self.key("space", [sentence, turn])
            what = "two-person move %d" % number
            self.once(heard, sentence, what)
            self.once(heard, turn, what + ": whose turn it is")
            self.position = referee.play(self.position, square, mover)
            mover = referee.opponent(mover)

    def confirm_exit(self):
        heard = self.menu("g", "x", expect.EXIT_TITLE, "the exit question, confirmed")
        self.once(self.hear(heard.sent, [expect.EXIT_TEXT]), expect.EXIT_TEXT,
                  "the exit question, confirmed")
        self.press("Return")
        if self.options.front_end == "gtk":
            try:
                code = self.program.wait(EXIT_TIMEOUT_S)
            except Exception:
                code = "still running"
            self.check(code == 0, "the exit question, confirmed: the program ends with 0", 0,
                       code)
        self.log_transcript()

    # ---- the whole ----

    def play(self):
        self.report.section("Orca %s beside the %s program" % (
            "43", self.options.front_end))
        self.start()
        self.cursor_walk()
        game = scenarios.PLANNED_GAMES["keyboard game"]
        self.new_game(scenarios.KEYBOARD_CHOICES, game.start, "new game by keyboard")
        self.planned_game(game)
        self.two_person_game()
        self.check(self.told == self.expected, "every move was told once, in order, and none "
                   "again later", self.expected, self.told)
        self.confirm_exit()

    def summary(self):
        for name, values in self.figures.items():
            if values:
                self.report.log("figure: key to speech, %s: median %.0f ms, worst %.0f ms, "
                                "%d times" % (name, statistics.median(values), max(values),
                                              len(values)))
        self.report.summary(time.time() - self.began)
        return self.report.failures == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--front-end", required=True, choices=programs.FRONT_ENDS)
    parser.add_argument("--program", required=True)
    parser.add_argument("--engine", required=True)
    parser.add_argument("--out", required=True)
    options = parser.parse_args()
    player = BlindPlayer(options)
    try:
        player.play()
    finally:
        ok = player.summary()
        if player.program is not None and player.program.poll() is None:
            player.program.terminate()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
