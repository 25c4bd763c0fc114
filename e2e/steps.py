"""The steps the scenario table is written in, played through any driver.

Timing is judged only from moments that are certain whatever the machine's load:
- a picture was certainly on the screen by the end of the first capture that shows it;
- it was certainly not there yet at the start of a capture that still shows exactly what came
  before it, nor before the input that causes it was sent;
so a slow machine can only make a check less sharp, never make it fail or pass.

After an input the suite follows what the program does by itself, as the referee has it (a
chain: the human's move, then the computer's moves on its timer's ticks while the human has to
pass, each message opening over the ones before), to its last move, and only then answers the
messages that are open, the top one first. So no box can open while the suite answers another,
whatever the timing, and every box is answered where the player meets it."""

import base64
import hashlib
import os
import re
import time

import expectations as expect
import picture
import referee
from frontend import DriverError

W, H = expect.PICTURE_WIDTH, expect.PICTURE_HEIGHT
MOUSE, KEYBOARD = "mouse", "keyboard"


POLL_PAUSE_MS = 10


def now_ms():
    return time.monotonic() * 1000.0


def poll(fetch, done=bool, timeout_ms=expect.UI_TIMEOUT_MS, pause_ms=POLL_PAUSE_MS):
    """The suite's one wait for what the program is to do: fetch() again and again, a pause
    apart, until done(value) or the timeout; returns the last value fetched, for the check to
    judge."""
    deadline = now_ms() + timeout_ms
    while True:
        value = fetch()
        if done(value) or now_ms() > deadline:
            return value
        time.sleep(pause_ms / 1000.0)


class Stop(Exception):
    """Ends the running scenario after a failed check it cannot go on from."""


class Seen:
    """A picture the driver gave: its pixels, when it was certainly not there yet (before),
    the start and end of the first capture that showed it; checked is the start of the latest
    capture that still showed it."""

    def __init__(self, data, before, start, end):
        self.data, self.before, self.start, self.end = data, before, start, end
        self.checked = start
        self.previous = None


class Shown:
    """When a position showed: certainly not before after (None when not told apart from the
    one before it), certainly by by; start is the start of the first capture that showed it,
    at which nothing after it was there yet; overtaken counts the positions it was seen
    together with, past the one waited for."""

    def __init__(self, after, by, start, overtaken=0):
        self.after, self.by, self.start, self.overtaken = after, by, start, overtaken


class Play:
    """One front end playing the scenarios: its driver, the report, the engine, the platform's
    own checks, and what the suite knows the program shows now. Everything the steps keep
    between them is here."""

    def __init__(self, driver, report, engine, out_folder, platform_points):
        self.driver, self.report, self.engine = driver, report, engine
        self.front_end = driver.front_end
        self.verbs = driver.verbs
        self.points = platform_points
        self.figures = {"human": [], "reply early": [], "reply late": []}
        self.moves_log = open(os.path.join(out_folder, "pictures.log"), "a", encoding="utf-8")
        self.reset()

    def reset(self):
        """A scenario's fresh start: nothing is known of a program yet."""
        self.position = referee.start_position()
        self.cursor = picture.Cursor()
        self.current = None  # the board's picture the driver gave last (a Seen)
        self.scaled_picture = None  # the same at the start's scale, as the driver gave it last
        self.announced = []  # announcements taken from the driver, not yet judged
        self.words = []  # the words only a screen reader says, taken, not yet judged
        self.two_person = False  # whether the game being played is of two people
        self.renamed_by_new_game = set()
        self.screenshots = set()
        self.board_area = None  # [w, h] as the start gave it
        self.scale = 1  # the screen's pixels per board-area pixel, as the start gave it
        self.human = referee.BLACK  # the colour the human plays in the game being played
        self.human_moves = 0
        self.move_number = 1
        self.cue = None  # when the input that starts the game was sent
        self.scenario_label = None  # the game whose pictures go to pictures.log
        self.result_screenshot = "04-result"

    def started(self, reply):
        """Takes in the start's reply: the suite knows of a fresh program."""
        self.reset()
        self.board_area = reply.get("board_area")
        self.scale = reply.get("scale") or 1

    def platform_checks(self, point, **context):
        """The platform's own checks at this point of a scenario (e2e/platform/)."""
        for check in self.points.get(point, []):
            check(self, **context)

    # ---- the driver ----

    def call(self, verb, *arguments):
        try:
            return self.driver.call(verb, *arguments)
        except DriverError as failure:
            self.check(False, "the %s driver carries out %s" % (self.driver.front_end, verb),
                       "done", failure)
            raise Stop() from failure

    def has(self, verb):
        return verb in self.verbs

    def check(self, ok, what, expected="", saw=""):
        return self.report.check(ok, what, expected, saw)

    def need(self, ok, what, expected="", saw=""):
        """A check the scenario cannot go on without."""
        if not self.check(ok, what, expected, saw):
            raise Stop()
        return True

    def screenshot(self, name, once=True):
        if once and name in self.screenshots:
            return
        self.screenshots.add(name)
        save_screenshot(self, name)

    def screenshot_on_failure(self, name):
        try:
            save_screenshot(self, name)
        except DriverError:
            pass

    def fetch(self, wait_ms):
        """The board's picture now: a new one from the driver, or the one it gave last, still
        showing. Returns (Seen, whether it is new)."""
        reply = self.call("board", W, H, int(wait_ms))
        if reply.get("same") and self.current is not None:
            self.current.checked = reply["checked"]
            return self.current, False
        seen = Seen(base64.b64decode(reply["pixels"]), reply["before"], reply["start"],
                    reply["end"])
        seen.previous = self.current
        self.current = seen
        return seen, True

    def shows(self, data, position, need_cursor=False):
        return picture.judge(data, position, self.cursor, need_cursor) is None


# ---- the board ----

def describe(play, seen, wanted, need_cursor=False):
    data = seen.data if seen else None
    account = picture.judge(data, wanted, play.cursor, need_cursor) or "no difference"
    boxes = [box["title"] for box in play.call("boxes")["boxes"]]
    return "%s\n     board seen (? = neither ground nor a reference disc):\n%s\n" \
           "     boxes open: %s" % (account, picture.seen_diagram(data) if data else "none",
                                    boxes or "none")


def wait_for_position(play, wanted, what, previous=None, not_before=None,
                      timeout_ms=expect.UI_TIMEOUT_MS, need_cursor=False, later=()):
    """Polls the board until it shows wanted, and logs the check. Returns a Shown, or None.
    previous: what the board shows before; a capture showing it proves wanted was not there
    yet at its start. not_before: a moment before which wanted cannot have shown (the cue).
    later: positions that may follow wanted so soon that no capture sees it alone; seeing one
    passes the check as overtaken."""
    not_there = [not_before]
    waits = iter([0])

    def look():
        seen, new = play.fetch(next(waits, expect.BOARD_POLL_MS))
        if previous is not None:
            if new and seen.previous is not None and seen.before is not None and play.shows(
                    seen.previous.data, previous):
                not_there[0] = max(not_there[0] or seen.before, seen.before)
            elif not new and play.shows(seen.data, previous):
                not_there[0] = max(not_there[0] or seen.checked, seen.checked)
        return seen

    def showing(seen):
        """0 for wanted, k for the k-th of later, None for neither."""
        if play.shows(seen.data, wanted, need_cursor):
            return 0
        return next((k for k, position in enumerate(later, 1) if play.shows(seen.data, position)),
                    None)

    seen = poll(look, lambda seen: showing(seen) is not None, timeout_ms, pause_ms=0)
    shown = showing(seen)
    if shown == 0:
        play.check(True, what)
        return Shown(not_there[0], seen.end, seen.start)
    if shown is not None:
        play.check(True, what + " (shown together with the next move: too quick for a capture "
                   "to see it alone)")
        return Shown(None, seen.end, seen.start, overtaken=shown)
    expected = "within %d ms the picture of\n%s" % (timeout_ms, referee.diagram(wanted))
    if need_cursor:
        expected += "\n     with the cursor on %s" % referee.square_name(play.cursor.square)
    play.check(False, what, expected, describe(play, seen, wanted, need_cursor))
    return None


def need_position(play, wanted, what, **options):
    shown = wait_for_position(play, wanted, what, **options)
    if shown is None:
        raise Stop()
    return shown


def game_boxes(play):
    return [box for box in play.call("boxes")["boxes"]]


def nothing_happens(play, what, settle_ms=expect.SETTLE_MS, boxes_too=True):
    """For settle_ms the board still shows the position and (with boxes_too) no box opens."""
    end = now_ms() + settle_ms

    def look():
        boxes = game_boxes(play) if boxes_too else []
        seen, _ = play.fetch(min(expect.BOARD_POLL_MS, max(0, end - now_ms())))
        return boxes, seen

    boxes, seen = poll(look, lambda seen: seen[0] or not play.shows(seen[1].data, play.position),
                       settle_ms, pause_ms=0)
    if boxes:
        return play.check(False, what, "no box", ["%s: %s" % (box["title"], box["texts"])
                                                  for box in boxes])
    if not play.shows(seen.data, play.position):
        return play.check(False, what, "the picture stays\n" + referee.diagram(play.position),
                          describe(play, seen, play.position))
    return play.check(True, what)


def board_stays(play, what):
    """After a box has closed the board shows again as it was, and nothing more happens."""
    need_position(play, play.position, what + " (the board shows again)")
    return nothing_happens(play, what)


def settle_after(play, reply):
    """The wait for an input that must change nothing: from when the program had handled it
    where the driver can tell, else from when it was sent and a reaction's time longer."""
    return expect.SETTLE_MS if reply.get("handled") is not None else (expect.SETTLE_MS +
                                                                        expect.REACTION_MS)


def save_screenshot(play, name):
    """The whole screen as screens/NAME.png, once two captures a moment apart agree (a box
    that has just opened may still be painting)."""
    import pngfile
    shots = [None]

    def take():
        shots.append(play.driver.call("screenshot", name))
        return shots[-1]

    shot = poll(take, lambda shot: "unsupported" in shot or shot == shots[-2],
                expect.SCREENSHOT_SETTLE_MS, pause_ms=100)
    if "unsupported" in shot:
        return
    path = os.path.join(play.report.screens, name + ".png")
    if "png" in shot:
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["png"]))
    else:
        pngfile.write_png(path, shot["width"], shot["height"], base64.b64decode(shot["pixels"]))


def log_picture(play, label, seen):
    """The picture a move first showed, for comparing front ends move by move: its digest and
    what each square shows."""
    squares = "".join(picture.square_seen(seen.data, square) for square in referee.SQUARES)
    play.moves_log.write("%s %s %s\n" % (label, hashlib.sha256(seen.data).hexdigest()[:16],
                                          squares))
    play.moves_log.flush()


# ---- boxes ----

def find_box(play, title, exclude=()):
    for box in game_boxes(play):
        if box["title"] == title and box["id"] not in exclude:
            return box
    return None


def await_box(play, title, what, exclude=()):
    """The top open box with this title, once it is open."""
    box = poll(lambda: find_box(play, title, exclude))
    play.need(box is not None, "%s: a box titled \"%s\" opens" % (what, title), "the box",
              "boxes %s" % [b["title"] for b in game_boxes(play)])
    return box


def box_gone(play, box_id, timeout_ms=expect.UI_TIMEOUT_MS):
    return poll(lambda: find_box_by_id(play, box_id) is None, timeout_ms=timeout_ms)


def check_box(play, box, texts, buttons, what, icon=False):
    """A box's texts, exactly its buttons in order, its icon or none, modal over the main
    window."""
    ok = play.check(box["texts"] == texts, "%s: the text" % what, texts, box["texts"])
    names = [button["name"] for button in box["buttons"]]
    ok = play.check(names == buttons, "%s: the buttons" % what, buttons, names) and ok
    ok = play.check(box["icon"] == icon, "%s: %s" % (what, "the icon" if icon else "no icon"),
                    "an icon" if icon else "none", "an icon" if box["icon"] else "none") and ok
    return play.check(box["modal"], "%s: modal over the main window" % what, "modal",
                      "not modal") and ok


def button(box, name):
    for candidate in box["buttons"]:
        if candidate["name"] == name:
            return candidate
    return None


def wait_for_button(play, box, name):
    """The box's button once it has the keyboard focus (a box that has just opened gets it
    a moment later), or as it is after the wait."""
    return poll(lambda: button(find_box_by_id(play, box["id"]) or box, name),
                lambda chosen: chosen is not None and chosen["focused"])


def tab_in_box(play, box):
    """Tab in a box, and the box once its focus has moved to another button (or as it is after
    the wait)."""
    focused_before = [b["name"] for b in box["buttons"] if b["focused"]]
    play.call("key", "Tab", [], False)
    return poll(lambda: find_box_by_id(play, box["id"]) or box,
                lambda now: [b["name"] for b in now["buttons"] if b["focused"]] not in (
                    [], focused_before))


def find_box_by_id(play, box_id):
    for box in game_boxes(play):
        if box["id"] == box_id:
            return box
    return None


def answer(play, box, name, how, what):
    """Answers a box with one of its buttons: a click on it, or from the keyboard Enter on the
    focused default button."""
    if how == KEYBOARD:
        chosen = wait_for_button(play, box, name)
        play.check(chosen is not None and chosen["focused"] and chosen["default"],
                   "%s: the keys go to its default button %s" % (what, name),
                   "%s focused and default" % name, box["buttons"])
        play.call("key", "Return", [], False)
        how_said = "Enter"
    else:
        play.call("click_control", box["id"], name)
        how_said = "a click on " + name
    return play.need(box_gone(play, box["id"]), "%s: %s closes it" % (what, how_said),
                     "the box gone", "still open")


def stays_open(play, box, reply, what):
    """After a key or request the box must ignore: still open once the program has handled it
    (where the driver can tell), or a reaction's time later."""
    if reply.get("handled") is None:
        gone = box_gone(play, box["id"], expect.REACTION_MS)
    else:
        gone = all(b["id"] != box["id"] for b in game_boxes(play))
    return play.check(not gone, what, "still open", "closed")


# ---- the menu ----

def check_menu_bar(play):
    menus = play.call("menu_bar")["menus"]
    seen = [(menu["text"], menu["mnemonic"], [(item["text"], item["mnemonic"])
                                               for item in menu["items"]]) for menu in menus]
    ok = play.check(seen == expect.MENUS, "the menu bar: its menus, items and mnemonics, in "
                    "order", expect.MENUS, seen)
    places = [menu["place"][0] for menu in menus]
    return play.check(places == sorted(places), "the menus stand left to right in that order",
                      "increasing x", places) and ok


def menu_command(play, menu, item, how):
    return play.call("menu", menu, item, how)["sent"]


# ---- the settings dialog ----

def controls_of(play, box):
    return {control["id"]: control for control in play.call("controls", box["id"])["controls"]}


def checked_choices(controls):
    return {name for name in expect.CHOICES if controls.get(name, {}).get("checked")}


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])


def open_settings(play, how, what, full=False):
    """Opens the dialog from the menu; checks its defaults (and with full, every control, frame,
    group and the layout). Returns (box, controls)."""
    menu_command(play, expect.GAME_MENU, expect.START_ITEM, how)
    box = await_box(play, expect.SETTINGS_TITLE, what)
    play.screenshot("02-settings-dialog")
    controls = controls_of(play, box)
    missing = sorted(set(expect.CHOICES + expect.SETTINGS_BUTTONS) - set(controls))
    play.need(not missing, "%s: every control is there" % what, "all", "missing %s" % missing)
    seen = checked_choices(controls)
    play.check(seen == expect.DEFAULT_CHECKED, "%s: it opens with 先手, 黒 and CPU checked and "
               "nothing else, the handicap side and count with nothing chosen" % what,
               sorted(expect.DEFAULT_CHECKED), sorted(seen))
    if full:
        check_settings_dialog(play, box, controls, what)
        play.platform_checks("settings dialog", box=box)
    return box, controls


def check_settings_dialog(play, box, controls, what):
    """Every control, frame, radio group, the layout in two columns and the default button."""
    choices = sorted(name for name, control in controls.items()
                     if control["kind"] in ("radio", "check"))
    play.check(choices == sorted(expect.CHOICES), "%s: no other radio button or check box shows "
               "(groups with nothing chosen show none checked)" % what, sorted(expect.CHOICES),
               choices)
    frames = {control["label"]: control for control in controls.values()
              if control["kind"] == "frame"}
    play.check(sorted(frames) == sorted(title for title, _ in expect.SETTINGS_FRAMES),
               "%s: the frames are titled 手番, 色, 対戦相手, ハンデ, どちらに, 角の数" % what,
               sorted(title for title, _ in expect.SETTINGS_FRAMES), sorted(frames))
    kinds = {name: ("check" if name == expect.HANDICAP_ON else "radio")
             for name in expect.CHOICES}
    kinds.update({name: "button" for name in expect.SETTINGS_BUTTONS})
    for name, kind in kinds.items():
        control = controls[name]
        frame = control["frame"]
        place_ok = frame is None or (frame in frames and inside(control["place"],
                                                                frames[frame]["place"]))
        play.check((control["kind"], control["enabled"]) == (kind, True) and place_ok,
                   "%s: %s is an enabled %s inside its frame" % (what, name, kind),
                   (kind, "enabled", frame), (control["kind"], control["enabled"],
                                              control["place"], frame))
    groups = {name: sorted(controls[name]["group"]) for group in expect.RADIO_GROUPS
              for name in group}
    wanted = {name: sorted(group) for group in expect.RADIO_GROUPS for name in group}
    play.check(groups == wanted, "%s: the five radio groups are 先手/後手, 黒/白, CPU/人間, 黒/白 "
               "of どちらに and 一つ to 四つ" % what, wanted, groups)
    for inner in expect.INSIDE_HANDICAP:
        place = controls[inner]["place"] if inner in controls else frames.get(inner, {}).get(
            "place")
        play.check(place is not None and inside(place, frames[expect.HANDICAP]["place"]),
                   "%s: %s lies inside the frame ハンデ" % (what, inner), "inside",
                   place)
    check_layout(play, controls, frames, what)
    play.check(controls[expect.OK]["default"] and not controls[expect.CANCEL]["default"],
               "%s: OK is the default button" % what, "OK default",
               [(name, controls[name]["default"]) for name in expect.SETTINGS_BUTTONS])


def check_layout(play, controls, frames, what):
    def place(name):
        return controls[name]["place"] if name in controls else frames[name]["place"]

    left_right = max(place(name)[0] + place(name)[2] for name in expect.LEFT_COLUMN)
    in_columns = all(place(name)[0] >= left_right for name in expect.RIGHT_COLUMN)
    tops_left = [place(name)[1] for name in expect.LEFT_COLUMN]
    tops_right = [place(name)[1] for name in expect.RIGHT_COLUMN]
    lowest = max(place(name)[1] + place(name)[3] for name in expect.LEFT_COLUMN +
                 [expect.HANDICAP])
    buttons = (place(expect.OK)[0] < place(expect.CANCEL)[0] and
               min(place(expect.OK)[1], place(expect.CANCEL)[1]) >= lowest)
    play.check(in_columns and tops_left == sorted(tops_left) and tops_right == sorted(tops_right)
               and buttons, "%s: two columns, 手番, 色, 対戦相手 on the left, ハンデをつける, "
               "どちらに and 角の数 on the right, OK and ｷｬﾝｾﾙ below" % what, "that layout",
               {name: place(name) for name in expect.LEFT_COLUMN + expect.RIGHT_COLUMN +
                [expect.OK, expect.CANCEL]})


def expected_after(choices):
    """The buttons checked after choosing these, in order, on a fresh dialog."""
    checked = set(expect.DEFAULT_CHECKED)
    for name in choices:
        if name == expect.HANDICAP_ON:
            checked ^= {name}
            continue
        group = [g for g in expect.RADIO_GROUPS if name in g][0]
        checked = (checked - set(group)) | {name}
    return checked


def focused(controls):
    return [name for name, control in controls.items() if control["focused"]]


def key_and_wait_focus(play, box, key, old):
    """A key in the dialog, then the focus once it has moved to another control (on its way
    no control may have it for a moment), or what it is after a wait."""
    play.call("key", key, [], False)
    controls = poll(lambda: controls_of(play, box),
                    lambda controls: focused(controls) not in ([], old))
    return controls, focused(controls)


def arrow_towards(controls, here, there):
    """The arrow key a player presses to go from one button of a group to another: the
    direction in which it lies on the screen."""
    a, b = controls[here]["place"], controls[there]["place"]
    if b[1] > a[1] + a[3] // 2:
        return "Down"
    if b[1] + b[3] // 2 < a[1]:
        return "Up"
    return "Right" if b[0] > a[0] else "Left"


def choose_by_keyboard(play, box, controls, name, what):
    """Tab to the control's group, then the arrow keys within it, as a keyboard user does.
    Tab visits each group once, so one round finds it. Returns the controls, and whether
    arrows were pressed (an arrow checks the radio button it moves to)."""
    group = [g for g in expect.RADIO_GROUPS if name in g]
    group = group[0] if group else [name]
    now = focused(controls)
    for _ in range(len(controls) + 1):
        if now and now[0] in group:
            break
        controls, now = key_and_wait_focus(play, box, "Tab", now)
    arrows = False
    for _ in range(len(group)):
        if now == [name] or not now:
            break
        controls, now = key_and_wait_focus(play, box, arrow_towards(controls, now[0], name),
                                           now)
        arrows = True
    play.need(now == [name], "%s: %s can be reached with Tab and the arrow keys" % (what, name),
              name, now)
    return controls, arrows


def wait_for_checked(play, box, wanted):
    return poll(lambda: controls_of(play, box), lambda controls: checked_choices(controls) ==
                wanted)


def new_game(play, choices, how, what, full=False):
    """Opens the dialog, makes the choices in order and confirms with OK (a click, or Tab to OK
    and Enter). Returns the time just before OK; the game's start position is the suite's."""
    box, controls = open_settings(play, how, what, full)
    for count, name in enumerate(choices, 1):
        wanted = expected_after(choices[:count])
        if how == KEYBOARD:
            controls, arrows = choose_by_keyboard(play, box, controls, name, what)
            # Space for a check box, or a button Tab lands on unchecked; never after an arrow.
            if checked_choices(controls) != wanted and not arrows:
                play.call("key", "space", [], False)
        else:
            play.call("click_control", box["id"], name)
        controls = wait_for_checked(play, box, wanted)
        play.need(checked_choices(controls) == wanted, "%s: %s %s leaves %s checked" % (
            what, "the keys to" if how == KEYBOARD else "a click on", name,
            ", ".join(sorted(wanted))), sorted(wanted), sorted(checked_choices(controls)))
    if how == KEYBOARD:
        now = focused(controls)
        for _ in range(len(controls) + 1):
            if now == [expect.OK]:
                break
            controls, now = key_and_wait_focus(play, box, "Tab", now)
        play.need(now == [expect.OK], "%s: Tab reaches OK" % what, expect.OK, now)
        sent = play.call("key", "Return", [], False)["sent"]
        closed = "Enter on OK"
    else:
        sent = play.call("click_control", box["id"], expect.OK)["sent"]
        closed = "a click on OK"
    play.need(box_gone(play, box["id"]), "%s: %s closes the dialog" % (what, closed), "closed",
              "still open")
    new_position = start_position_for(choices)
    play.renamed_by_new_game |= changed_squares(play.position, new_position)
    play.position = new_position
    checked = expected_after(choices)
    play.two_person = expect.VS_HUMAN in checked
    check_words(play, [new_game_words(checked)], "%s: a screen reader is told who plays which "
                "colour and who moves first" % what)
    return sent


def new_game_words(checked):
    """What a screen reader is told at a new game with these buttons checked."""
    person = referee.WHITE if expect.COLOUR_WHITE in checked else referee.BLACK
    first = person if expect.FIRST in checked else referee.opponent(person)
    if expect.VS_HUMAN in checked:
        return expect.NEW_TWO_PERSON_GAME_FORMAT % referee.COLOUR_WORD[first]
    return expect.NEW_GAME_FORMAT % (referee.COLOUR_WORD[person],
                                     referee.COLOUR_WORD[referee.opponent(person)],
                                     expect.YOU_WORD if first == person else expect.COMPUTER_WORD)


def start_position_for(choices):
    """The position a new game starts from with these choices."""
    checked = expected_after(choices)
    if expect.HANDICAP_ON not in checked:
        return referee.start_position()
    side = (referee.BLACK if expect.HANDICAP_BLACK in checked else
            referee.WHITE if expect.HANDICAP_WHITE in checked else None)
    corners = [i + 1 for i, name in enumerate(expect.CORNER_COUNTS) if name in checked]
    if side is None or not corners:
        return referee.start_position()
    return referee.start_position(side, corners[0])


def cancel_settings(play, how, what, opened_by=MOUSE):
    """Opens the dialog, closes it without OK; the board and the game stay as they were."""
    box, controls = open_settings(play, opened_by, what)
    if how == expect.CANCEL:
        play.call("click_control", box["id"], expect.CANCEL)
    elif how == "Escape":
        play.call("key", "Escape", [], False)
    else:
        play.call("close", box["id"], False)
    play.need(box_gone(play, box["id"]), "%s: %s closes the settings dialog" % (what, how),
              "closed", "still open")
    return board_stays(play, "%s: the board stays as it was" % what)


# ---- assistive technology: the board's cells and the announcements ----

def supported(play, verb, what):
    if play.has(verb):
        return True
    play.report.skip(what, "the driver has no %s yet" % verb)
    return False


def check_cells(play, position, what):
    """The board's 64 cells name the position (polled: the names follow the move)."""
    if not supported(play, "cells", what):
        return True
    wanted = referee.cell_names(position)
    names = poll(lambda: play.call("cells")["cells"], lambda names: names == wanted)
    wrong = ["%s (should be %s)" % (seen, name) for seen, name in zip(names, wanted)
             if seen != name]
    return play.check(names == wanted, what, "the 64 cells named by\n" + referee.diagram(
        position), "%d wrong: %s" % (len(wrong) + abs(len(names) - 64), wrong[:6]))


def check_focused_cell(play, square, what):
    if not supported(play, "focused_cell", what):
        return True
    wanted = referee.cell_names(play.position)[referee.index(square)]

    def seen():
        reply = play.call("focused_cell")
        # Where the front end has a selection, the focused cell is also the selected one.
        return (reply["cell"], reply.get("selected", reply["cell"]))

    seen = poll(seen, lambda seen: seen == (wanted, wanted))
    return play.check(seen == (wanted, wanted), what, wanted,
                      "focused %s, selected %s" % seen if seen[0] != seen[1] else seen[0])


def _words_pattern(text_format, *choices):
    return re.compile("^%s$" % (text_format % tuple("(%s)" % "|".join(c) for c in choices)))


COLOUR_WORDS = (expect.BLACK_WORD, expect.WHITE_WORD)
SCREEN_READER_WORDS = [
    _words_pattern(expect.NEW_GAME_FORMAT, COLOUR_WORDS, COLOUR_WORDS,
                   (expect.YOU_WORD, expect.COMPUTER_WORD)),
    _words_pattern(expect.NEW_TWO_PERSON_GAME_FORMAT, COLOUR_WORDS),
    re.compile("^(%s|%s)$" % (expect.ILLEGAL_MOVE_WORD, expect.BOARD_EDGE_WORD)),
]
SHORT_WORDS = SCREEN_READER_WORDS[-1]


def take_announcements(play):
    """The announcements the driver has heard since it was last asked: the moves' into
    play.announced, the words only a screen reader says (what a sighted player sees happen) into
    play.words; returns the moves' not yet judged."""
    for item in play.call("announcements")["announcements"]:
        text = item["text"] or ""
        if any(pattern.match(text) for pattern in SCREEN_READER_WORDS):
            play.words.append(text)
        elif text and all(SHORT_WORDS.match(word) for word in text.split(" ")):
            # Several keys handled at once may have their words told together.
            play.words += text.split(" ")
        else:
            play.announced.append(item)
    return play.announced


def check_words(play, wanted, what):
    """The words only a screen reader says, told since the last such check: exactly wanted, in
    order."""
    if not supported(play, "announcements", what):
        return True
    poll(lambda: (take_announcements(play), play.words)[1],
         lambda words: len(words) >= len(wanted))
    take_announcements(play)
    seen, play.words = play.words, []
    return play.check(seen == wanted, what, wanted, seen)


def changed_squares(before, after):
    return {square for square in referee.SQUARES
            if before[referee.index(square)] != after[referee.index(square)]}


def check_announcement(play, colour, square, what, later=(), before=None, after=None,
                       turn=None):
    """The move is told once: the next announcement is its sentence. later: the moves that
    follow it by themselves (the rest of its chain). Where a front end tells only that the
    board's live region changed and the driver reads its text after the event, a loaded machine
    may have put a later move's sentence there first: that names the move as told, not its
    sentence, and its sentence is not judged. Where the driver hears the cells renamed before
    the announcement, they are the ones the move changed from before to after (and those a new
    game changed since the last move). turn: in a two-person game, the colour whose turn the
    sentence says it is next."""
    if not supported(play, "announcements", what):
        return True
    wanted = referee.move_sentence(colour, square)
    if turn is not None:
        wanted += " " + expect.TURN_FORMAT % referee.COLOUR_WORD[turn]
    if not play.announced:
        poll(lambda: take_announcements(play))
    item = play.announced.pop(0) if play.announced else {"text": None}
    if "renamed" in item and before is not None:
        changed = changed_squares(before, after)
        renamed = {tuple(cell) for cell in item["renamed"]}
        play.check(changed <= renamed <= changed | play.renamed_by_new_game,
                   "%s: the cells it changed are renamed before it is told" %
                   what.rsplit(": ", 1)[0],
                   sorted(changed), sorted(renamed))
        play.renamed_by_new_game = set()
    seen = item["text"]
    if seen != wanted and seen in [referee.move_sentence(step.mover, step.square)
                                   for step in later]:
        return play.check(True, what + " (its sentence already replaced by the next move's "
                          "when the driver read it: the sentence not judged this run)")
    return play.check(seen == wanted, what, wanted, seen or "no announcement")


def check_no_more_announcements(play, what):
    """Nothing was told beyond the moves: checked once the program has had time to."""
    if not supported(play, "announcements", what):
        return True
    take_announcements(play)
    extra, play.announced = [item["text"] for item in play.announced], []
    return play.check(not extra, what, "no announcement beyond the moves", extra)


# ---- moves ----

def move_cursor_to(play, square, what):
    """The arrow keys from the cursor's square to this one; the cursor must show there."""
    column, row = play.cursor.square or (1, 1)
    keys = (["Right"] * (square[0] - column) + ["Left"] * (column - square[0]) +
            ["Down"] * (square[1] - row) + ["Up"] * (row - square[1]))
    if not keys:
        # The cursor already stands there: a step away and back shows it anew.
        keys = ["Left", "Right"] if column > 1 else ["Right", "Left"]
    for key in keys:
        play.call("key", key, [], False)
    play.cursor.square = square
    need_position(play, play.position, "%s: the cursor moves to %s" % (
        what, referee.square_name(square)), need_cursor=True)


def human_input(play, square, how, what):
    """A person's move: a click on the square, or the cursor taken there with the arrow keys
    and played with Space and Enter in turn. Returns the time just before the deciding input."""
    if how == KEYBOARD:
        play.platform_checks("keyboard move")
        move_cursor_to(play, square, what)
        play.human_moves += 1
        return play.call("key", "space" if play.human_moves % 2 else "Return", [], False)["sent"]
    play.human_moves += 1
    return play.call("click", *picture.square_centre(square), False)["sent"]


def judge_computer_timing(play, step, shown, cue, cue_by, what):
    """A computer's move on tick k after its cue came no sooner than k ticks after the cue, and
    (where a moment is known by which its timer had certainly started) no later than its tick
    was due and the allowance."""
    due = expect.COMPUTER_DELAY_MS * step.tick
    earlier_ticks = expect.COMPUTER_DELAY_MS * (step.tick - 1)
    early = shown.by - cue
    play.figures["reply early"].append(early - earlier_ticks)
    play.check(early >= due - expect.EARLY_ALLOWANCE_MS, "%s: not before %d ms after its cue "
               "(certainly on the screen %.0f ms after)" % (what, due, early), ">= %d ms" % due,
               "%.0f ms" % early)
    if shown.after is not None and cue_by is not None:
        late = shown.after - cue_by
        play.figures["reply late"].append(late - earlier_ticks)
        play.check(late <= due + expect.LATE_ALLOWANCE_MS, "%s: not later than %d ms after its "
                   "tick was due (certainly not there %.0f ms after the cue)" % (
                       what, expect.LATE_ALLOWANCE_MS, late),
                   "<= %d ms" % (due + expect.LATE_ALLOWANCE_MS), "%.0f ms" % late)


def follow(play, chain, sent, cue_by, how, what, during=None, label=None, modal_check=None):
    """Follows what an input sent at sent brings about by itself: every move of the chain must
    show (a later one may overtake an earlier one before a capture sees it), the computer's in
    time; then every message of the chain must be open, the latest on top, and is answered
    from the top down. during: called once the chain's first move has shown, while the rest
    is still to come. cue_by: a moment by which the program had certainly handled the input,
    or None. modal_check: the human's colour, to check before answering that a click on the
    board while the message is open plays nothing. Returns what during returned, or None."""
    reached = 0
    previous = play.position
    not_before = sent
    held = None
    while reached < len(chain):
        step = chain[reached]
        move_what = move_label(what, play.move_number + reached)
        if step.tick:
            scan, best = play.engine.choose(previous, step.mover)
            play.check(sorted(scan) == sorted(referee.legal_moves(previous, step.mover)) and
                       best == step.square, "%s: the engine's legal moves are the referee's" %
                       move_what, referee.legal_moves(previous, step.mover), scan)
            seen_what = "%s: the computer's move (%s) on %s appears" % (
                move_what, referee.COLOUR_NAME[step.mover], referee.square_name(step.square))
        else:
            seen_what = "%s: %s's move on %s shows" % (move_what, referee.COLOUR_NAME[step.mover],
                                                      referee.square_name(step.square))
        timeout = expect.UI_TIMEOUT_MS + expect.COMPUTER_DELAY_MS * step.tick
        shown = need_position(play, step.position, seen_what, previous=previous,
                              not_before=not_before, timeout_ms=timeout,
                              later=[later.position for later in chain[reached + 1:]])
        if label:
            log_picture(play, "%s move %d" % (label, play.move_number + reached +
                                              shown.overtaken), play.current)
        for k in range(reached, reached + shown.overtaken + 1):
            done = chain[k]
            done_what = move_label(what, play.move_number + k)
            if done.tick:
                judge_computer_timing(play, done, shown, sent, cue_by, done_what)
            else:
                play.figures["human"].append(shown.by - sent)
                # The program starts the computer's timer while it handles the move and paints
                # the move only afterwards.
                cue_by = shown.by
            check_announcement(play, done.mover, done.square, "%s: the move is announced once" %
                               done_what, later=chain[k + 1:],
                               before=chain[k - 1].position if k else play.position,
                               after=done.position,
                               turn=done.following if play.two_person and
                               done.outcome == referee.GOES_ON else None)
        if reached == 0 and during is not None and len(chain) > 1 + shown.overtaken:
            held = during()
        reached += shown.overtaken + 1
        previous = chain[reached - 1].position
        not_before = shown.start
    play.position = chain[-1].position
    if modal_check is not None:
        check_modal_notice(play, modal_check, move_label(what, play.move_number))
    answer_messages(play, chain, how, what)
    play.move_number += len(chain)
    return held


def move_label(what, number):
    return "%s, move %d" % (what, number) if what else "move %d" % number


def answer_messages(play, chain, how, what):
    """The chain's messages, all open once its last move has shown, the latest on top; each is
    checked and answered, the top one first."""
    wanted = [(play.move_number + k, step) for k, step in enumerate(chain) if step.text]
    if not wanted:
        return
    open_boxes = poll(lambda: [box for box in game_boxes(play)
                               if box["title"] == expect.MESSAGE_TITLE],
                      lambda boxes: len(boxes) >= len(wanted))
    # Read after the chain's last move showed: a notice of an earlier move that is open now
    # stayed open while the computer moved on.
    moved_on = " (the computer moved on under it)" if wanted[0][1] is not chain[-1] else ""
    play.need(len(open_boxes) == len(wanted), "%s: %s open, the latest on top%s" % (
        move_label(what, wanted[-1][0]), "its message is" if len(wanted) == 1 else
        "the %d messages of its moves are" % len(wanted), moved_on),
        ["確認: " + step.text for _, step in reversed(wanted)],
        ["%s: %s" % (box["title"], box["texts"]) for box in open_boxes])
    for box, (number, step) in zip(open_boxes, reversed(wanted)):
        box_what = "%s: the %s" % (move_label(what, number), "result" if step.outcome ==
                                   referee.GAME_OVER else "pass notice")
        check_box(play, box, [step.text], [expect.OK], box_what)
        play.screenshot(play.result_screenshot if step.outcome == referee.GAME_OVER else
                        "03-pass-notice")
        answer(play, box, expect.OK, how, box_what)


def check_modal_notice(play, human, what):
    """While a pass notice is open, a click on a legal move of the board plays nothing."""
    notice = await_box(play, expect.MESSAGE_TITLE, what)
    square = referee.legal_moves(play.position, human)[0]
    reply = play.call("click", *picture.square_centre(square), True)
    nothing_happens(play, "%s: a click on a legal move while the notice is open plays nothing"
                    % what, settle_after(play, reply), boxes_too=False)
    return notice


def planned_game(play, game, how, what, mid_game=None, cells=False, about_during_reply=False):
    """Plays a planned game through the program: the human's moves by mouse or keyboard, every
    position and the computer's moves checked on the picture and in time, every message by its
    text. cells: the 64 cell names checked in every position where the human is to move and
    at the end. mid_game: called before the human's move MID_GAME_MOVE (the table's rows for
    the middle of the game).
    about_during_reply: once, after a later human move, the About box is opened while the
    computer's reply is due, and the reply must come while it stays open."""
    play.human = game.human
    steps = referee.plan_game(play.engine, game.human, game.first, game.seed, game.start)
    human_passes, computer_passes = referee.passes(steps, game.human)
    nested = referee.longest_chain(steps, game.human)
    play.report.section("%s (seed %d): %d moves, %d passes of the human, %d of the computer, "
                        "at most %d computer moves in a row, ends with \"%s\"" % (
                            what, game.seed, len(steps), human_passes, computer_passes, nested,
                            steps[-1].text))
    has = {"a pass of the human": human_passes > 0, "a pass of the computer": computer_passes > 0,
           "computer moves in a row": nested > 1,
           # A third move in a row comes while the notices of the first two are open.
           "two notices open at once": nested > 2}
    play.check(all(has[feature] for feature in game.shows),
               "the planned game shows what the table asks of it: %s" % ", ".join(game.shows),
               game.shows, sorted(feature for feature, seen in has.items() if seen))
    play.move_number = 1
    modal_checked = about_done = not_moving_checked = False
    for chain in referee.chains(steps, game.human):
        first = chain[0]
        cue_by = None
        if first.mover == game.human:
            if cells:
                check_cells(play, play.position, "%s: the 64 cells name the position" %
                            move_label("", play.move_number))
            if play.human_moves == MID_GAME_MOVE - 1 and mid_game is not None:
                play.report.log("-- in the middle of the game")
                mid_game()
                play.report.log("-- the game goes on")
            sent = human_input(play, first.square, how, move_label("", play.move_number))
        else:
            sent = play.cue
        during = None
        if (about_during_reply and not about_done and first.mover == game.human and
                play.human_moves > MID_GAME_MOVE and len(chain) == 2 and not chain[1].text):
            during = lambda: about_box_during_reply(play, chain[0].position, chain[1].position,
                                                    sent, move_label("", play.move_number + 1))
        notice_after_human = (first.mover == game.human and len(chain) == 1 and
                              first.outcome == referee.PASS_NOTICE)
        modal = game.human if notice_after_human and not modal_checked else None
        modal_checked = modal_checked or modal is not None
        held = follow(play, chain, sent, cue_by, how, "", during=during, modal_check=modal,
                      label=play.scenario_label)
        # When the reply came together with the move, the box was not opened: a later move
        # tries again.
        if held is not None:
            close_about_during_reply(play, *held)
            about_done = True
        if chain[-1].outcome == referee.GAME_OVER:
            break
        if notice_after_human and not not_moving_checked:
            nothing_happens(play, "%s: after the computer's pass the computer does not move" %
                            move_label("", play.move_number - 1))
            not_moving_checked = True
    if cells:
        check_cells(play, play.position, "%s: the 64 cells name the final position" % what)
    board_stays(play, "%s: after the end nothing more happens" % what)
    check_no_more_announcements(play, "%s: one announcement per move, no more" % what)


MID_GAME_MOVE = 3


def about_box_during_reply(play, before_reply, after_reply, sent, what):
    """Opens the About box while the computer's reply is due. When a capture taken after the
    box showed still shows the board before the reply, the reply comes while the box is open;
    when the reply came first (a slow machine), that is not judged."""
    # By its mnemonics, the quickest way to it: the reply is due 700 ms after the move.
    menu_command(play, expect.HELP_MENU, expect.ABOUT_ITEM, KEYBOARD)
    box = await_box(play, expect.ABOUT_TITLE, what + ": the About box, the computer to move")
    # The box opens over the board, and the driver moves it aside before its captures: the
    # first capture that shows the board again shows one of the two positions.
    seen = poll(lambda: play.fetch(expect.BOARD_POLL_MS)[0], lambda seen: play.shows(
        seen.data, before_reply) or play.shows(seen.data, after_reply), pause_ms=0)
    before = play.shows(seen.data, before_reply)
    if not before:
        play.report.log("     (the computer's reply came before the About box was seen open, %.0f "
                        "ms after the move: not judged this run)" % (seen.start - sent))
    return box, before


def close_about_during_reply(play, box, judged):
    if judged:
        play.check(any(b["id"] == box["id"] for b in game_boxes(play)), "the computer's reply "
                   "came while the About box stayed open", "open", "closed")
    answer(play, box, expect.OK, MOUSE, "the About box opened during the reply")


# ---- clicks and keys that are not moves ----

def click_and_wait(play, x, y):
    return play.call("click", x, y, True)


def clicks_ignored(play, colour, what):
    """Clicks that are not moves: off the squares, beyond the board, on a disc, on an empty
    square that is not a legal move; nothing may change or open."""
    legal = set(referee.legal_moves(play.position, colour)) if colour else set()
    disc = next(s for s in referee.SQUARES if referee.at(play.position, s) != referee.EMPTY)
    empty = [s for s in referee.SQUARES
             if referee.at(play.position, s) == referee.EMPTY and s not in legal]
    last = picture.DRAWING_LAST + 20
    points = [(0, 0), (last, last), picture.square_centre(disc)] + [
        picture.square_centre(square) for square in empty[:1]]
    reply = None
    for point in points:
        reply = click_and_wait(play, *point)
    return nothing_happens(play, "%s: clicks off the legal moves change nothing" % what,
                           settle_after(play, reply))


def all_clicks_ignored(play, what):
    reply = None
    for square in referee.SQUARES:
        reply = click_and_wait(play, *picture.square_centre(square))
    return nothing_happens(play, "%s: clicks on all 64 squares change nothing and open nothing"
                           % what, settle_after(play, reply))


def keys_ignored(play, colour, what):
    """Space on a disc and Enter on an empty square that is not a legal move play nothing:
    each key is followed by an arrow, and once the cursor shows moved the key has been
    handled; then nothing more may happen."""
    legal = set(referee.legal_moves(play.position, colour))
    disc = next(s for s in referee.SQUARES if referee.at(play.position, s) != referee.EMPTY)
    empty = [s for s in referee.SQUARES
             if referee.at(play.position, s) == referee.EMPTY and s not in legal]
    cases = [
        # square        key       name
        (disc,          "space",  "Space on a disc"),
        (empty[0],      "Return", "Enter on an empty square that is not a move"),
    ]
    for square, key, name in cases:
        move_cursor_to(play, square, "%s: %s" % (what, name))
        play.call("key", key, [], False)
        away = (square[0] + 1, square[1]) if square[0] < referee.SIZE else (square[0] - 1,
                                                                             square[1])
        play.call("key", "Right" if away[0] > square[0] else "Left", [], False)
        play.cursor.square = away
        need_position(play, play.position, "%s: %s plays nothing" % (what, name),
                      need_cursor=True)
    check_words(play, [expect.ILLEGAL_MOVE_WORD] * len(cases), "%s: a screen reader is told "
                "\"%s\" for each" % (what, expect.ILLEGAL_MOVE_WORD))
    return nothing_happens(play, "%s: keys off the legal moves change nothing" % what)


# ---- the computer's wait, restarted ----

def restarted_wait(play, game, what):
    """While the computer is to move, a click restarts its 700 ms. The click is followed by an
    arrow key, and the program takes input in order: a picture with the cursor moved and no
    reply yet proves the click was handled before the computer's tick could play, so the reply
    must come 700 ms after the click. When the reply shows first (a slow machine), the restart
    is not judged; the reply's time from the human's move still is."""
    steps = referee.plan_game(play.engine, game.human, game.first, game.seed, game.start)
    chains = referee.chains(steps, game.human)
    play.move_number = 1
    follow(play, chains[0], play.cue, None, MOUSE, what)
    human_move, reply = chains[1][0], chains[1][1]
    sent = human_input(play, human_move.square, MOUSE, "%s, move %d" % (what, play.move_number))
    need_position(play, human_move.position, "%s, move %d: black's move on %s shows" % (
        what, play.move_number, referee.square_name(human_move.square)),
        previous=play.position, not_before=sent, later=[reply.position])
    check_announcement(play, human_move.mover, human_move.square, "%s, move %d: the move is "
                       "announced once" % (what, play.move_number), later=[reply],
                       before=play.position, after=human_move.position)
    play.position = human_move.position
    play.move_number += 1
    elapsed = play.call("now")["now"] - sent
    time.sleep(max(0.0, expect.RESTART_CLICK_MS - elapsed) / 1000.0)
    restart = play.call("click", 0, 0, False)["sent"]
    play.call("key", "Right", [], False)
    play.cursor.square = (2, 1)
    seen = need_position(play, play.position, "%s: a click off the board while the computer is "
                         "to move, then an arrow key" % what, need_cursor=True,
                         later=[reply.position])
    cue_by = seen.by
    if seen.overtaken:
        play.report.log("     (the reply came before the cursor showed: the restart is not "
                        "judged this run)")
        restart, cue_by = sent, None
    follow(play, [reply], restart, cue_by, MOUSE, what + ", 700 ms after the click that "
           "restarted the wait")


# ---- two people ----

def two_person_moves(play, first, squares, what, result_screenshot=None):
    """A two-person game along the squares (the first legal move each turn when None), every
    message answered. Returns the colour to move next."""
    turn = first
    for number, square in enumerate(squares, 1):
        square = square or referee.legal_moves(play.position, turn)[0]
        step = referee.two_person_step(play.position, turn, square)
        move_what = "%s, move %d" % (what, number)
        sent = human_input(play, square, MOUSE, move_what)
        play.move_number = number
        follow(play, [step], sent, None, MOUSE, what)
        if step.outcome == referee.GAME_OVER:
            return None
        turn = step.following
    return turn


# ---- the About box and the exit question ----

def about_box(play, how, what):
    menu_command(play, expect.HELP_MENU, expect.ABOUT_ITEM, how)
    box = await_box(play, expect.ABOUT_TITLE, what)
    play.screenshot("05-about-box")
    check_box(play, box, [expect.ABOUT_TEXT], [expect.OK], what, icon=True)
    play.platform_checks("about box", box=box)
    # Escape must reach the box for "Escape leaves it open" to mean anything.
    chosen = wait_for_button(play, box, expect.OK)
    play.check(chosen is not None and chosen["focused"], "%s: the keys go to it" % what,
               "%s focused" % expect.OK, (find_box_by_id(play, box["id"]) or box)["buttons"])
    reply = play.call("key", "Escape", [], True)
    stays_open(play, box, reply, "%s: Escape leaves it open" % what)
    if how == MOUSE:
        reply = play.call("close", box["id"], True)
        stays_open(play, box, reply, "%s: the close request leaves it open" % what)
    answer(play, find_box(play, expect.ABOUT_TITLE) or box, expect.OK, how, what)
    return board_stays(play, "%s: the board stays as it was" % what)


MENU_EXIT, CLOSE_REQUEST = "終了 from the menu", "the close request"


def ask_exit(play, asked, how):
    """Asks to exit; returns the question's box and the step's name, or (None, name) where the
    front end has no such request (a browser's page cannot ask before its tab closes)."""
    what = asked + (" by keyboard" if how == KEYBOARD else "")
    if asked == MENU_EXIT:
        menu_command(play, expect.GAME_MENU, expect.EXIT_ITEM, how)
    else:
        reply = play.call("close", None, False)
        if "unsupported" in reply:
            play.report.skip(what, reply["unsupported"])
            return None, what
    box = await_box(play, expect.EXIT_TITLE, what)
    check_box(play, box, [expect.EXIT_TEXT], exit_buttons(play), what)
    yes = button(box, exit_buttons(play)[0])
    play.check(yes is not None and yes["default"], "%s: はい is the default button" % what,
               "default", yes)
    play.screenshot("06-exit-question")
    return box, what


def exit_buttons(play):
    return expect.EXIT_BUTTONS.get(play.front_end, expect.DEFAULT_EXIT_BUTTONS)


def decline_exit(play, asked, how):
    """Asks to exit and answers いいえ (by keyboard: Tab to it and Space): the program and the
    game go on as they were."""
    box, what = ask_exit(play, asked, how)
    if box is None:
        return True
    what += ", answered いいえ"
    if how == KEYBOARD:
        no_name = exit_buttons(play)[1]
        # The focus comes to the question a moment after it opens, on はい.
        wait_for_button(play, box, exit_buttons(play)[0])
        box = find_box_by_id(play, box["id"]) or box
        for _ in range(len(box["buttons"]) + 1):
            no = button(box, no_name)
            if no and no["focused"]:
                break
            box = tab_in_box(play, box)
        no = button(box, no_name)
        play.need(no is not None and no["focused"], "%s: Tab reaches いいえ" % what, "focused",
                  box["buttons"])
        play.call("key", "space", [], False)
        play.need(box_gone(play, box["id"]), "%s: Space closes the question" % what, "closed",
                  "open")
    else:
        answer(play, box, exit_buttons(play)[1], MOUSE, what)
    status = play.call("exit_status", 0)
    play.check(not status["ended"], "%s: the program goes on" % what, "running", status)
    return board_stays(play, "%s: the board stays as it was" % what)


def confirm_exit(play, asked, how):
    """Asks to exit and answers はい (from the keyboard Enter on it, the default): the program
    ends with exit status 0."""
    box, what = ask_exit(play, asked, how)
    if box is None:
        return True
    what += ", answered はい"
    if how == KEYBOARD:
        answer_yes = wait_for_button(play, box, exit_buttons(play)[0])
        play.check(answer_yes is not None and answer_yes["focused"], "%s: the keys go to はい" %
                   what, "focused", box["buttons"])
        play.call("key", "Return", [], False)
    else:
        play.call("click_control", box["id"], exit_buttons(play)[0])
    status = play.call("exit_status", expect.EXIT_TIMEOUT_MS)
    play.need(status["ended"], "%s: the program ends" % what, "ended", "still running")
    return play.check(status["code"] in (0, None), "%s: exit status 0" % what, 0, status["code"])


# ---- the window's size ----

def check_green_outside(play, what):
    """The board area beyond the board's picture is the ground's green (polled: a newly
    exposed part of a grown window is painted a moment after the board shows)."""
    def green():
        whole = play.call("board_area")
        return picture.green_outside(base64.b64decode(whole["pixels"]), whole["width"],
                                     whole["height"])

    return play.check(poll(green, pause_ms=50), "%s: the rest of the board area is the "
                      "ground's green" % what, "green", "other pixels")


def enlarged_window(play):
    before = play.board_area
    wanted = expect.ENLARGED_BOARD_AREA
    reply = play.call("resize", *wanted)
    if "unsupported" in reply:
        play.report.skip("enlarged window", reply["unsupported"])
        return
    area = reply["board_area"]
    play.check(area[0] >= wanted[0] and area[1] >= wanted[1], "enlarged window: the board area "
               "grows", "at least %d x %d" % tuple(wanted), "%d x %d (was %d x %d)" % (
                   tuple(area) + tuple(before)))
    need_position(play, play.position, "enlarged window: the board where it was, the same size")
    check_green_outside(play, "enlarged window")
    play.screenshot("07-enlarged")
    play.platform_checks("window size")
