"""A blind player's game beside a screen reader (e2e/run FRONT_END --orca): the steps of
scenarios.SCREEN_READER_SCENARIOS. The player goes by keys alone, as they reach the program
from the keyboard, and everything the screen reader says (the driver's verb speech) is held to
the referee's game.

What a player must hear, each checked: the cursor's square (its name, once, and no other
square) at the start, on every arrow key and after every dialog; the word for an arrow at the
board's edge and for Space on a square that takes no disc; at a new game who plays which colour
and who moves first; in the settings dialog the choice each arrow key makes; each move's
sentence once (the player's and the computer's, a move that opens a notice included), and in a
two-person game whose turn it is; the texts of the notices, the result, the About box and the
exit question. The time from a key to the words it brings is reported. Keys and utterances, in
time order, land in FOLDER/transcript.log."""

import os
import re
import statistics

import expectations as expect
import referee
import scenarios
import steps

# How long the reader is given: to say what a key brings (its first words come within a tenth
# of a second on an idle machine), and the silence after which nothing more is coming from it.
HEAR_TIMEOUT_MS = 10000
QUIET_MS = 500
START_TIMEOUT_MS = 60000
START_QUIET_MS = 2000

COLOURS = "(%s|%s)" % (expect.BLACK_WORD, expect.WHITE_WORD)
SQUARE = expect.SQUARE_NAME_FORMAT.replace("%d", "[1-8]")
SQUARE_NAME = re.compile(expect.CELL_NAME_FORMAT % (SQUARE, "(%s|%s|%s)" % (
    expect.BLACK_WORD, expect.WHITE_WORD, expect.EMPTY_WORD)))
MOVE_SENTENCE = re.compile(expect.MOVE_SENTENCE_FORMAT % (COLOURS, SQUARE))
# Orca's own English word for a checked radio button and check box (Debian 12's catalogue is
# untranslated).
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
READS_FIRST_ROW = {"web-firefox": "Orca 43 reads the row of the page's first focus in Firefox"}
FIGURES = {"arrow": "an arrow to what it names (a square, a radio button)",
           "move": "the player's move to its sentence",
           "reply": "a move's sentence to the computer's reply's"}


def words(text):
    """A text as a reader says it: its blanks run together (a browser's accessible text does
    so; one blank or three sound the same)."""
    return " ".join(text.split())


def square_words(position, square):
    word = {referee.BLACK: expect.BLACK_WORD, referee.WHITE: expect.WHITE_WORD,
            referee.EMPTY: expect.EMPTY_WORD}[referee.at(position, square)]
    return expect.CELL_NAME_FORMAT % (referee.square_name(square), word)


class Heard:
    """What the reader said in answer to one input: its utterances ({"text", "time"} on the
    driver's clock), from the input on."""

    def __init__(self, sent, said):
        self.sent, self.said = sent, said

    def texts(self):
        return [u["text"] for u in self.said]

    def squares(self):
        return [m.group(0) for u in self.said for m in SQUARE_NAME.finditer(u["text"])]

    def moves(self):
        return [m.group(0) for u in self.said for m in MOVE_SENTENCE.finditer(u["text"])]

    def count(self, text):
        return sum(words(u["text"]).count(words(text)) for u in self.said)

    def first(self, text):
        for u in self.said:
            if words(text) in words(u["text"]):
                return u
        return None


class Listener:
    """The blind player's side of a game: the keys sent, where the cursor stands, every move
    told and every move played, the key-to-speech times (kept in play.speech_figures)."""

    def __init__(self, play, started):
        self.play = play
        self.began = started
        self.keys = []
        self.cursor = (1, 1)
        self.told = []       # every move sentence the reader said, in order
        self.expected = []   # every move sentence of the games played, in order

    def press(self, key):
        *modifiers, name = key.split("+")
        sent = self.play.call("key", name, modifiers, False)["sent"]
        self.keys.append((sent, key))
        return sent

    def since(self, sent):
        return Heard(sent, self.play.call("speech", sent)["speech"])

    def hear(self, sent, wanted=(), timeout_ms=HEAR_TIMEOUT_MS, quiet_ms=QUIET_MS):
        """What the reader says from sent on: once every text of wanted has come (or the
        timeout has passed), until it has been quiet for quiet_ms."""
        steps.poll(lambda: self.since(sent),
                   lambda heard: all(heard.count(text) > 0 for text in wanted), timeout_ms)

        def quiet(now_and_heard):
            now, heard = now_and_heard
            last = heard.said[-1]["time"] if heard.said else sent
            return now - last >= quiet_ms
        _, heard = steps.poll(lambda: (self.play.call("now")["now"], self.since(sent)), quiet,
                              timeout_ms)
        self.told += heard.moves()
        return heard

    def key(self, key, wanted=(), **options):
        return self.hear(self.press(key), wanted, **options)

    def check(self, ok, what, expected="", saw=""):
        return self.play.check(ok, what, expected, saw)

    def figure(self, name, value):
        self.play.speech_figures[name].append(value)

    def once(self, heard, text, what):
        count = heard.count(text)
        self.check(count == 1, "%s: the reader says \"%s\" once" % (what, text), text,
                   "said %d times in %s" % (count, heard.texts()))
        return heard.first(text)

    def only_square(self, heard, square, what, figure=None):
        """The cursor's square named once, and no other square."""
        name = square_words(self.play.position, square)
        self.check(heard.squares() == [name], "%s: the reader names the cursor's square %s "
                   "once, and no other" % (what, referee.square_name(square)), name,
                   heard.texts())
        said = heard.first(name)
        if said is not None and figure is not None:
            self.figure(figure, said["time"] - heard.sent)

    def after_box(self, heard, what):
        """A box has closed: the cursor's square is named once, and no move is told again."""
        self.only_square(heard, self.cursor, "%s, once it has closed" % what)
        self.check(not heard.moves(), "%s, once it has closed: no move told again" % what, [],
                   heard.moves())

    def transcript(self, folder):
        """Keys and utterances so far, in time order, into FOLDER/transcript.log."""
        events = [(at, "key   " + key) for at, key in self.keys]
        events += [(u["time"], "said  " + u["text"]) for u in self.since(self.began).said]
        with open(os.path.join(folder, "transcript.log"), "a", encoding="utf-8") as log:
            for at, line in sorted(events):
                log.write("%9.3f %s\n" % ((at - self.began) / 1000.0, line))


def listener(play):
    if play.listener is None:
        play.need(False, "a blind player's game begins with the start beside the screen reader",
                  "started", "not started")
    return play.listener


# ---- the steps ----

def start(play):
    """The program starts beside the reader: the cursor's square is named once (and no other
    square, where the reader can)."""
    play.need(steps.supported(play, "speech", "the start beside a screen reader"),
              "the driver gives what the screen reader says", "the verb speech", "none")
    reply = play.call("start", {})
    play.started(reply)
    play.listener = you = Listener(play, reply["started"])
    name = square_words(play.position, you.cursor)
    heard = you.hear(reply["started"], [name], START_TIMEOUT_MS, START_QUIET_MS)
    if play.front_end in READS_FIRST_ROW:
        you.once(heard, name, "at the start, the cursor's square")
        play.report.skip("at the start: the reader names no other square",
                         READS_FIRST_ROW[play.front_end])
    else:
        you.only_square(heard, you.cursor, "at the start")


def arrow(play, key, what):
    you = play.listener
    column, row = you.cursor
    step = {"Left": (-1, 0), "Right": (1, 0), "Up": (0, -1), "Down": (0, 1)}[key]
    target = (column + step[0], row + step[1])
    if target[0] in referee.LINES and target[1] in referee.LINES:
        you.cursor = target
        heard = you.key(key, [square_words(play.position, target)])
        you.only_square(heard, target, "%s, %s" % (what, key), "arrow")
    else:
        heard = you.key(key, [expect.BOARD_EDGE_WORD])
        you.once(heard, expect.BOARD_EDGE_WORD, "%s, %s at the edge" % (what, key))
        you.check(not heard.squares(), "%s, %s at the edge: no square named" % (what, key), [],
                  heard.squares())


def cursor_walk(play, walk):
    listener(play)
    for keys, _ in walk:
        for key in keys:
            arrow(play, key, "the cursor walk")


def go_to(play, square, what):
    column, row = listener(play).cursor
    keys = (["Right"] * (square[0] - column) + ["Left"] * (column - square[0]) +
            ["Down"] * (square[1] - row) + ["Up"] * (row - square[1]))
    for key in keys:
        arrow(play, key, what)


def menu(play, mnemonic, item, title, what):
    """Alt and the menu's letter, then the item's: the box titled title opens."""
    you = listener(play)
    you.key("alt+" + mnemonic)
    heard = you.key(item, [title])
    you.check(heard.count(title) > 0, "%s: the reader says the box's title %s" % (what, title),
              title, heard.texts())
    return heard


# ---- the settings dialog ----

def settings(play, choices, what):
    """Opens the settings, makes the choices by keys, as the suite's keyboard player does, and
    goes to OK; returns the buttons checked and the time Enter went on OK."""
    you = listener(play)
    menu(play, "g", "s", expect.SETTINGS_TITLE, what)
    checked = set(expect.DEFAULT_CHECKED)
    stop = 0  # the tab stop that has the focus: the first, 手番's checked button
    focus = expect.FIRST
    for name in choices:
        frame = expect.HANDICAP if name == expect.HANDICAP_ON else name.split("/")[0]
        while TAB_STOPS[stop] != frame:
            stop = next_stop(stop, checked)
            you.key("Tab")
            focus = landing(TAB_STOPS[stop], checked)
        if name == expect.HANDICAP_ON:
            heard = you.key("space")
            checked ^= {name}
            you.check(any(CHECKED.search(t) for t in heard.texts()),
                      "%s: Space ticks %s, and the reader says so" % (
                          what, expect.HANDICAP_CHECK), "checked", heard.texts())
            continue
        group = [g for g in expect.RADIO_GROUPS if name in g][0]
        if focus == name and name not in checked:
            # Tab landed on a button of a group with none checked: Space checks it.
            you.key("space")
            checked = (checked - set(group)) | {name}
        while focus != name:
            forward = group.index(name) > group.index(focus)
            key = NEXT_ARROW[frame][0 if forward else 1]
            focus = group[group.index(focus) + (1 if forward else -1)]
            label = focus.split("/")[1]
            heard = you.key(key, [label])
            checked = (checked - set(group)) | {focus}
            said = [u for u in heard.said if u["text"].rstrip(".") == label]
            you.check(bool(said) and any(SELECTED.search(t) for t in heard.texts()),
                      "%s: %s in %s checks %s, and the reader says so" % (
                          what, key, frame, label), "%s selected" % label, heard.texts())
            if said:
                you.figure("arrow", said[0]["time"] - heard.sent)
    while TAB_STOPS[stop] != expect.OK:
        stop = next_stop(stop, checked)
        you.key("Tab")
    return checked, you.press("Return")


def next_stop(stop, checked):
    stop = (stop + 1) % len(TAB_STOPS)
    while (TAB_STOPS[stop] in (expect.HANDICAP_SIDE, expect.CORNERS) and
           expect.HANDICAP_ON not in checked):
        stop = (stop + 1) % len(TAB_STOPS)
    return stop


def landing(frame, checked):
    """Where Tab lands in a radio group: its checked button, or its first."""
    if frame not in NEXT_ARROW:
        return frame
    group = [g for g in expect.RADIO_GROUPS if g[0].startswith(frame + "/")][0]
    for button in group:
        if button in checked:
            return button
    return group[0]


def new_game(play, choices, what):
    """A new game by the settings dialog's keys: who plays which colour and who moves first are
    said once, then the cursor's square."""
    you = listener(play)
    checked, sent = settings(play, choices, what)
    told = steps.new_game_words(checked)
    play.position = steps.start_position_for(choices)
    play.two_person = expect.VS_HUMAN in checked
    heard = you.hear(sent, [told, square_words(play.position, you.cursor)])
    you.once(heard, told, "%s: the new game" % what)
    you.after_box(heard, what + ", the settings dialog")


# ---- the planned game ----

def planned_game(play, name):
    you = listener(play)
    game = scenarios.PLANNED_GAMES[name]
    play.need(play.position == game.start, "%s: the new game starts from the game's position" %
              name, game.start, play.position)
    plan = referee.plan_game(play.engine, game.human, game.first, game.seed, game.start)
    play.report.log("   (%s, seed %d: %d moves, by keys alone)" % (name, game.seed, len(plan)))
    you.expected += [referee.move_sentence(step.mover, step.square) for step in plan]
    human_moves = 0
    for chain in referee.chains(plan, game.human):
        number = plan.index(chain[0]) + 1
        if human_moves == steps.MID_GAME_MOVE - 1:
            mid_game(play)
        go_to(play, chain[0].square, "move %d" % number)
        key = MOVE_KEYS[human_moves % len(MOVE_KEYS)]
        human_moves += 1
        follow(play, chain, you.press(key), number)
        if chain[-1].outcome == referee.GAME_OVER:
            break


def follow(play, chain, sent, number):
    """A move and what it brings: each move's sentence once, then the chain's notices, each
    answered with Enter; after the last the cursor's square."""
    you = play.listener
    sentences = [referee.move_sentence(step.mover, step.square) for step in chain]
    notices = [step.text for step in chain if step.text]
    timeout = HEAR_TIMEOUT_MS + expect.COMPUTER_DELAY_MS * len(chain)
    heard = you.hear(sent, sentences + notices[-1:], timeout)
    previous = sent
    for k, (step, sentence) in enumerate(zip(chain, sentences)):
        said = you.once(heard, sentence, "move %d (%s's on %s)" % (
            number + k, referee.COLOUR_NAME[step.mover], referee.square_name(step.square)))
        if said is not None:
            you.figure("move" if k == 0 else "reply", said["time"] - previous)
            previous = said["time"]
    play.position = chain[-1].position
    # The notices opened one over another; the latest is on top and answered first. Each is
    # said as it opens, but a notice over another with the same text looks to Orca like the one
    # below, which it has said already: each text is heard at least once and at most once for
    # each notice that shows it.
    said = list(heard.said)
    for k, text in enumerate(reversed(notices)):
        heard = you.key("Return", [text] if k + 1 < len(notices) else
                        [square_words(play.position, you.cursor)])
        said += heard.said
    last = number + len(chain) - 1
    for text in sorted(set(notices), key=notices.index):
        count = Heard(sent, said).count(text)
        what = "move %d: the %s" % (last, "result" if text == notices[-1] and
                                    chain[-1].outcome == referee.GAME_OVER else "notice")
        you.check(1 <= count <= notices.count(text), "%s: the reader says \"%s\"" % (what, text),
                  "once for each of its %d notices, at least once" % notices.count(text),
                  "said %d times" % count)
    if notices:
        you.after_box(heard, "move %d: the last notice" % last)


def mid_game(play):
    """In the middle of the game: Space on the square just played, which takes no disc now,
    then the settings cancelled by Escape, the About box and the exit declined."""
    you = play.listener
    play.report.log("   (in the middle of the game: a square that takes no disc, the dialogs)")
    heard = you.key("space", [expect.ILLEGAL_MOVE_WORD])
    you.once(heard, expect.ILLEGAL_MOVE_WORD, "Space on %s, taken" %
             referee.square_name(you.cursor))
    you.check(not heard.moves(), "Space on a taken square: no move told", [], heard.moves())
    menu(play, "g", "s", expect.SETTINGS_TITLE, "the settings dialog, Escape")
    you.after_box(you.key("Escape", [square_words(play.position, you.cursor)]),
                  "the settings dialog, Escape")
    heard = menu(play, "h", "a", expect.ABOUT_TITLE, "the About box")
    you.once(you.hear(heard.sent, [expect.ABOUT_TEXT]), expect.ABOUT_TEXT, "the About box")
    you.after_box(you.key("Return", [square_words(play.position, you.cursor)]),
                  "the About box")
    heard = menu(play, "g", "x", expect.EXIT_TITLE, "the exit question, declined")
    you.once(you.hear(heard.sent, [expect.EXIT_TEXT]), expect.EXIT_TEXT,
             "the exit question, declined")
    you.key("Tab", [expect.NO])
    you.after_box(you.key("space", [square_words(play.position, you.cursor)]),
                  "the exit question, declined")


# ---- a two-person game ----

def two_person_moves(play, count, what):
    """Moves of a two-person game, each on the mover's first legal square: its sentence once,
    and whose turn it is next."""
    you = listener(play)
    mover = referee.BLACK
    for number in range(1, count + 1):
        square = referee.legal_moves(play.position, mover)[0]
        go_to(play, square, "%s, move %d" % (what, number))
        sentence = referee.move_sentence(mover, square)
        you.expected.append(sentence)
        turn = expect.TURN_FORMAT % referee.COLOUR_WORD[referee.opponent(mover)]
        heard = you.key("space", [sentence, turn])
        you.once(heard, sentence, "%s, move %d" % (what, number))
        you.once(heard, turn, "%s, move %d: whose turn it is" % (what, number))
        play.position = referee.play(play.position, square, mover)
        mover = referee.opponent(mover)


def every_move_told(play):
    you = listener(play)
    you.check(you.told == you.expected, "every move was told once, in order, and none again "
              "later", you.expected, you.told)


def confirm_exit(play):
    """The exit question by its menu item, said with its text, confirmed by Enter: the program
    ends with exit status 0."""
    you = listener(play)
    heard = menu(play, "g", "x", expect.EXIT_TITLE, "the exit question, confirmed")
    you.once(you.hear(heard.sent, [expect.EXIT_TEXT]), expect.EXIT_TEXT,
             "the exit question, confirmed")
    you.press("Return")
    status = play.call("exit_status", expect.EXIT_TIMEOUT_MS)
    play.need(status["ended"], "the exit question, confirmed: the program ends", "ended",
              "still running")
    play.check(status["code"] in (0, None), "the exit question, confirmed: exit status 0", 0,
               status["code"])


def transcript(play, folder):
    listener(play).transcript(folder)


def report_figures(play):
    for name, values in play.speech_figures.items():
        if values:
            play.report.log("[%s] key to speech, %s: median %.0f ms, worst %.0f ms, %d times" % (
                play.front_end, FIGURES[name], statistics.median(values), max(values),
                len(values)))


ROWS = {
    "start beside the screen reader": start,
    "the cursor walk, heard": cursor_walk,
    "new game by keys, heard": new_game,
    "play the planned game, heard": planned_game,
    "two-person moves, heard": two_person_moves,
    "every move told once": every_move_told,
    "confirm the exit, heard": confirm_exit,
}
