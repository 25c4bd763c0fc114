"""The settings dialog, the About box, the exit question and the menu, with the mouse and
with the keyboard."""

import a11y
import driver
import referee
import report
import xscreen

STATE_CHECKED = a11y.pyatspi.STATE_CHECKED
STATE_FOCUSED = a11y.pyatspi.STATE_FOCUSED

# The settings dialog's controls: accessible id, role, text, the id of the frame it sits in.
SETTINGS_CONTROLS = [
    # id                role            text              frame
    ("first",          "radio button", "先手",           "turn-order-frame"),
    ("second",         "radio button", "後手",           "turn-order-frame"),
    ("colour-black",   "radio button", "黒",             "colour-frame"),
    ("colour-white",   "radio button", "白",             "colour-frame"),
    ("vs-cpu",         "radio button", "CPU",            "opponent-frame"),
    ("vs-human",       "radio button", "人間",           "opponent-frame"),
    ("handicap",       "check box",    "ハンデをつける", "handicap-frame"),
    ("handicap-black", "radio button", "黒",             "handicap-side-frame"),
    ("handicap-white", "radio button", "白",             "handicap-side-frame"),
    ("corners-1",      "radio button", "一つ",           "corners-frame"),
    ("corners-2",      "radio button", "二つ",           "corners-frame"),
    ("corners-3",      "radio button", "三つ",           "corners-frame"),
    ("corners-4",      "radio button", "四つ",           "corners-frame"),
    ("ok",             "push button",  "OK",             None),
    ("cancel",         "push button",  "ｷｬﾝｾﾙ",          None),
]
# The frames: id, title; the left column from the top, then the right column's.
SETTINGS_FRAMES = [
    ("turn-order-frame", "手番"),
    ("colour-frame", "色"),
    ("opponent-frame", "対戦相手"),
    ("handicap-frame", "ハンデ"),
    ("handicap-side-frame", "どちらに"),
    ("corners-frame", "角の数"),
]
LEFT_COLUMN = ["turn-order-frame", "colour-frame", "opponent-frame"]
RIGHT_COLUMN = ["handicap", "handicap-side-frame", "corners-frame"]
RADIO_GROUPS = [
    ["first", "second"],
    ["colour-black", "colour-white"],
    ["vs-cpu", "vs-human"],
    ["handicap-black", "handicap-white"],
    ["corners-1", "corners-2", "corners-3", "corners-4"],
]
DEFAULT_CHECKED = {"first", "colour-black", "vs-cpu"}
CHOICES = [row[0] for row in SETTINGS_CONTROLS if row[1] != "push button"]

MENU_ITEMS = [
    # id                  text                  its menu
    ("menu-game",         "ゲーム(G)",          None),
    ("menu-game-start",   "開始(S)",            "menu-game"),
    ("menu-game-exit",    "終了(X)",            "menu-game"),
    ("menu-help",         "ヘルプ(H)",          None),
    ("menu-help-about",   "バージョン情報(A)",  "menu-help"),
]
# The menu commands by their mnemonics: the menu's key, then the item's.
MNEMONICS = {"menu-game-start": ("g", "s"), "menu-game-exit": ("g", "x"),
             "menu-help-about": ("h", "a")}


def group_of(control):
    for group in RADIO_GROUPS:
        if control in group:
            return group
    return [control]


# ---- the menu ----

def check_menu_bar():
    """The menu bar's texts, in order, with their mnemonics."""
    ok = True
    places = {}
    for item_id, text, _ in MENU_ITEMS:
        item = a11y.find_id(driver.app, item_id)
        name = a11y.safe(lambda: item.name, None) if item is not None else None
        ok = report.check(name == text, "the menu item %s reads \"%s\"" % (item_id, text), text,
                          name) and ok
        places[item_id] = a11y.extents(item) if item is not None else None
    game, help_ = places["menu-game"], places["menu-help"]
    return report.check(game is not None and help_ is not None and game[0] < help_[0],
                        "ゲーム(G) stands left of ヘルプ(H) on the menu bar", "in that order",
                        "%s, %s" % (game, help_)) and ok


def menu_command(item_id, by_keyboard):
    """Chooses a menu command as a player does: by clicks on the menu and the item, or by the
    menu's and the item's mnemonics (Alt+G, then S)."""
    menu_id = [row[2] for row in MENU_ITEMS if row[0] == item_id][0]
    if by_keyboard:
        driver.focus(driver.main_window)
        menu_key, item_key = MNEMONICS[item_id]
        xscreen.press_key(menu_key, ("Alt_L",))
    else:
        driver.click_accessible(a11y.find_id(driver.app, menu_id))
    item = driver.wait_for(lambda: _showing_item(item_id), driver.UI_TIMEOUT_MS)
    if not report.check(item is not None, "the menu of %s opens" % item_id, "its items showing",
                        "not showing"):
        return False
    if by_keyboard:
        xscreen.press_key(item_key)
    else:
        driver.click_accessible(item)
    return True


def _showing_item(item_id):
    item = a11y.find_id(driver.app, item_id)
    return item if item is not None and a11y.showing(item) else None


# ---- the settings dialog ----

def controls_of(dialog):
    return {row[0]: a11y.find_id(dialog, row[0]) for row in SETTINGS_CONTROLS}


def checked(control):
    return a11y.has_state(control, STATE_CHECKED)


def inside(inner, outer):
    return (inner is not None and outer is not None and inner[0] >= outer[0] and
            inner[1] >= outer[1] and inner[0] + inner[2] <= outer[0] + outer[2] and
            inner[1] + inner[3] <= outer[1] + outer[3])


def check_settings_dialog(dialog, window, situation, full):
    """The defaults every time it opens; with full, every control, text, frame, group, the
    layout in two columns and the default button as well."""
    controls = controls_of(dialog)
    missing = [name for name, control in controls.items() if control is None]
    if not report.check(not missing, "%s: every control is there" % situation, "all",
                        "missing %s" % missing):
        return None
    seen = sorted(name for name in CHOICES if checked(controls[name]))
    report.check(seen == sorted(DEFAULT_CHECKED),
                 "%s: it opens with 先手, 黒 and CPU checked and nothing else, the handicap "
                 "side and count with nothing chosen" % situation, sorted(DEFAULT_CHECKED), seen)
    if not full:
        return controls
    for control_id, role, text, frame_id in SETTINGS_CONTROLS:
        control = controls[control_id]
        saw = (a11y.role_name(control), a11y.safe(lambda: control.name, None),
               a11y.showing(control))
        frame = a11y.find_id(dialog, frame_id) if frame_id else dialog
        report.check(saw == (role, text, True) and
                     inside(a11y.extents(control), a11y.extents(frame)),
                     "%s: %s is a %s \"%s\" in %s" % (situation, control_id, role, text,
                                                      frame_id or "the dialog"),
                     (role, text, "showing", "inside " + str(frame_id)),
                     saw + (a11y.extents(control), a11y.extents(frame)))
    frames = {}
    for frame_id, title in SETTINGS_FRAMES:
        frame = a11y.find_id(dialog, frame_id)
        name = a11y.safe(lambda: frame.name, None) if frame is not None else None
        report.check(name == title, "%s: the frame %s is titled \"%s\"" % (situation, frame_id,
                                                                          title), title, name)
        frames[frame_id] = a11y.extents(frame) if frame is not None else None
    check_layout(dialog, controls, frames, situation)
    check_groups(dialog, controls, situation)
    hidden = [a11y.accessible_id(item) for item in a11y.descendants(dialog)
              if a11y.role_name(item) == "radio button" and a11y.showing(item) and
              a11y.accessible_id(item) not in controls]
    report.check(not hidden, "%s: no other radio button shows (the \"nothing chosen\" ones "
                 "stay hidden)" % situation, "none", hidden)
    default = a11y.has_state(controls["ok"], a11y.pyatspi.STATE_IS_DEFAULT)
    report.check(default, "%s: OK is the default button" % situation, "OK is-default",
                 "not default")
    return controls


def check_layout(dialog, controls, frames, situation):
    place = dict(frames)
    for name in ("handicap", "ok", "cancel"):
        place[name] = a11y.extents(controls[name])
    if None in place.values():
        return report.check(False, "%s: the layout" % situation, "every part placed", place)
    def top(name):
        return place[name][1]
    left_right = max(place[name][0] + place[name][2] for name in LEFT_COLUMN)
    in_columns = all(place[name][0] >= left_right for name in RIGHT_COLUMN)
    ordered = ([top(name) for name in LEFT_COLUMN] == sorted(top(name) for name in LEFT_COLUMN)
               and [top(name) for name in RIGHT_COLUMN] ==
               sorted(top(name) for name in RIGHT_COLUMN))
    lowest = max(place[name][1] + place[name][3] for name in LEFT_COLUMN + ["handicap-frame"])
    buttons = (place["ok"][0] < place["cancel"][0] and top("ok") >= lowest and
               top("cancel") >= lowest)
    report.check(in_columns and ordered and buttons,
                 "%s: two columns, 手番, 色, 対戦相手 on the left, ハンデ with its check box, "
                 "どちらに and 角の数 on the right, OK and ｷｬﾝｾﾙ below" % situation,
                 "that layout", place)


def check_groups(dialog, controls, situation):
    """Each showing radio button's group is exactly its frame's buttons (the hidden
    "nothing chosen" member aside)."""
    for group in RADIO_GROUPS:
        for name in group:
            relations = a11y.safe(controls[name].getRelationSet, []) or []
            members = set()
            for relation in relations:
                if relation.getRelationType() == a11y.pyatspi.RELATION_MEMBER_OF:
                    for i in range(relation.getNTargets()):
                        target = relation.getTarget(i)
                        if a11y.showing(target):
                            members.add(a11y.accessible_id(target))
            if members != set(group):
                return report.check(False, "%s: the radio groups" % situation,
                                    "%s with %s" % (name, group), sorted(members))
    return report.check(True, "%s: the five radio groups are 先手/後手, 黒/白, CPU/人間, 黒/白 "
                        "of どちらに and 一つ to 四つ" % situation)


def open_settings(situation, by_keyboard, full=False):
    """Opens the dialog from the menu; returns (accessible, X window, controls) or None."""
    if not menu_command("menu-game-start", by_keyboard):
        return None
    found = driver.await_window(driver.SETTINGS_TITLE, situation)
    if found is None:
        return None
    dialog, window = found
    report.screenshot("02-settings-dialog", once=True)
    if by_keyboard:
        driver.focus(window)
    controls = check_settings_dialog(dialog, window, situation, full)
    return None if controls is None else (dialog, window, controls)


def choose_by_mouse(controls, control_id, situation):
    driver.click_accessible(controls[control_id])
    return report.check(driver.wait_for(lambda: checked(controls[control_id]),
                                        driver.UI_TIMEOUT_MS) is not None,
                        "%s: a click on %s checks it" % (situation, control_id), "checked",
                        "not checked")


def focused_control(dialog):
    for item in a11y.descendants(dialog):
        if a11y.has_state(item, STATE_FOCUSED):
            return a11y.accessible_id(item)
    return None


def press_and_wait_focus(dialog, key, old):
    xscreen.press_key(key)
    return driver.wait_for(lambda: (lambda now: now if now != old else None)(
        focused_control(dialog)), driver.UI_TIMEOUT_MS)


def arrow_towards(dialog, from_id, to_id):
    """The arrow key a player presses to go from one button of a group to another: the
    direction in which it lies on the screen."""
    here = a11y.extents(a11y.find_id(dialog, from_id)) if from_id else None
    there = a11y.extents(a11y.find_id(dialog, to_id))
    if here is None or there is None:
        return "Down"
    if there[1] > here[1] + here[3] // 2:
        return "Down"
    if there[1] + there[3] // 2 < here[1]:
        return "Up"
    return "Right" if there[0] > here[0] else "Left"


def focus_by_keyboard(dialog, control_id, situation):
    """Tab to the control's group, then the arrow keys within it, as a keyboard user does.
    Tab visits each group once, so a full round is enough to find it."""
    group = group_of(control_id)
    now = focused_control(dialog)
    for _ in range(len(SETTINGS_CONTROLS) + 1):
        if now in group:
            break
        now = press_and_wait_focus(dialog, "Tab", now)
    for _ in range(len(group)):
        if now == control_id:
            break
        now = press_and_wait_focus(dialog, arrow_towards(dialog, now, control_id), now)
    return report.check(now == control_id, "%s: %s can be reached with Tab and the arrow keys" %
                        (situation, control_id), control_id, now)


def choose_by_keyboard(dialog, controls, control_id, situation):
    if not focus_by_keyboard(dialog, control_id, situation):
        return False
    if not checked(controls[control_id]):
        xscreen.press_key("space")
    return report.check(driver.wait_for(lambda: checked(controls[control_id]),
                                        driver.UI_TIMEOUT_MS) is not None,
                        "%s: %s is checked from the keyboard" % (situation, control_id),
                        "checked", "not checked")


def new_game(choices, situation, by_keyboard, full=False):
    """Opens the dialog, makes the choices (ids of the controls to check, in order) and
    confirms with OK (a click, or Enter for the default button). Returns the time before OK
    was pressed, or None."""
    opened = open_settings(situation, by_keyboard, full)
    if opened is None:
        return None
    dialog, window, controls = opened
    for control_id in choices:
        chosen = (choose_by_keyboard(dialog, controls, control_id, situation) if by_keyboard
                  else choose_by_mouse(controls, control_id, situation))
        if not chosen:
            return None
    wanted = set(choices) | {name for name in DEFAULT_CHECKED
                             if not set(group_of(name)) & set(choices)}
    seen = {name for name in CHOICES if checked(controls[name])}
    report.check(seen == wanted, "%s: exactly the chosen buttons are checked" % situation,
                 sorted(wanted), sorted(seen))
    cue = xscreen.now_ms()
    if not driver.answer_box(dialog, window, "OK", by_keyboard, situation):
        return None
    return cue


def start_position_for(choices):
    """The position a new game starts from with these choices."""
    if "handicap" not in choices:
        return referee.start_position()
    side = (referee.BLACK if "handicap-black" in choices else
            referee.WHITE if "handicap-white" in choices else None)
    corners = [int(name[-1]) for name in choices if name.startswith("corners-")]
    if side is None or not corners:
        return referee.start_position()
    return referee.start_position(side, corners[-1])


CANCEL_BUTTON, CANCEL_ESCAPE, CANCEL_CLOSE_REQUEST = "ｷｬﾝｾﾙ", "Escape", "the close request"


def cancel_settings(how, situation):
    """Opens the dialog, closes it without OK; the board and the game stay as they were."""
    opened = open_settings(situation, by_keyboard=False)
    if opened is None:
        return False
    dialog, window, controls = opened
    if how == CANCEL_BUTTON:
        driver.click_accessible(controls["cancel"])
    elif how == CANCEL_ESCAPE:
        driver.focus(window)
        xscreen.press_key("Escape")
    else:
        xscreen.request_close(window)
    if not report.check(driver.wait_closed(dialog, window, driver.UI_TIMEOUT_MS),
                        "%s: %s closes the settings dialog" % (situation, how), "closed",
                        "still open"):
        return False
    return driver.check_board_stays("%s: the board stays as it was" % situation)


# ---- the About box ----

def check_about_box(by_keyboard):
    situation = "About box" + (" (keyboard)" if by_keyboard else "")
    if not menu_command("menu-help-about", by_keyboard):
        return False
    found = driver.await_window(driver.ABOUT_TITLE, situation)
    if found is None:
        return False
    box, window = found
    report.screenshot("05-about-box", once=True)
    texts = [label for label in a11y.labels(box) if label]
    ok = report.check(texts == [driver.ABOUT_TEXT], "%s: its text" % situation,
                      [driver.ABOUT_TEXT], texts)
    names = [name for name, _ in a11y.buttons(box)]
    ok = report.check(names == ["OK"], "%s: one OK button" % situation, ["OK"], names) and ok
    icons = [item for item in a11y.descendants(box)
             if a11y.role_name(item) in ("icon", "image") and a11y.showing(item)]
    ok = report.check(len(icons) == 1, "%s: it shows the icon" % situation, "one image",
                      len(icons)) and ok
    driver.focus(window)
    xscreen.press_key("Escape")
    stays = driver.wait_for(lambda: not a11y.showing(box), driver.REACTION_MS) is None
    ok = report.check(stays, "%s: Escape leaves it open" % situation, "open", "closed") and ok
    if stays and not by_keyboard:
        xscreen.request_close(window)
        stays = driver.wait_for(lambda: not a11y.showing(box), driver.REACTION_MS) is None
        ok = report.check(stays, "%s: the close request leaves it open" % situation, "open",
                          "closed") and ok
    if stays:
        ok = driver.answer_box(box, window, "OK", by_keyboard, situation) and ok
    return ok


# ---- the exit question ----

EXIT_FROM_MENU, EXIT_FROM_CLOSE_REQUEST = "終了 from the menu", "the close request"


def await_exit_question(how, by_keyboard):
    if how == EXIT_FROM_MENU:
        if not menu_command("menu-game-exit", by_keyboard):
            return None
    else:
        xscreen.request_close(driver.main_window)
    found = driver.await_window(driver.EXIT_TITLE, how)
    if found is None:
        return None
    question, window = found
    driver.check_box(question, window, driver.EXIT_TEXT, ["はい", "いいえ"], how)
    names = [name for name, _ in a11y.buttons(question)]
    report.check(names == ["はい", "いいえ"], "%s: はい stands before いいえ" % how,
                 ["はい", "いいえ"], names)
    yes = dict(a11y.buttons(question)).get("はい")
    report.check(yes is not None and a11y.has_state(yes, a11y.pyatspi.STATE_IS_DEFAULT),
                 "%s: はい is the default button" % how, "is-default", "not default")
    report.screenshot("06-exit-question", once=True)
    return question, window


def decline_exit(how, by_keyboard=False):
    """Asks to exit and answers いいえ: the program and the game go on as they were."""
    found = await_exit_question(how, by_keyboard)
    if found is None:
        return False
    question, window = found
    situation = "%s, answered いいえ" % how
    if by_keyboard:
        driver.focus(window)
        if focus_by_keyboard_button(question, "いいえ", situation):
            xscreen.press_key("space")
        closed = driver.wait_closed(question, window, driver.UI_TIMEOUT_MS)
        driver.focus(driver.main_window)
        report.check(closed, "%s: Tab to いいえ and Space close the question" % situation,
                     "closed", "open")
    elif not driver.answer_box(question, window, "いいえ", False, situation):
        return False
    report.check(driver.program.poll() is None, "%s: the program goes on" % situation,
                 "running", "exit code %s" % driver.program.poll())
    return driver.check_board_stays("%s: the board stays as it was" % situation)


def focus_by_keyboard_button(question, name, situation):
    button = dict(a11y.buttons(question)).get(name)
    for _ in range(4):
        if button is not None and a11y.has_state(button, STATE_FOCUSED):
            return report.check(True, "%s: %s can be reached with Tab" % (situation, name))
        xscreen.press_key("Tab")
        driver.wait_for(lambda: a11y.has_state(button, STATE_FOCUSED), driver.REACTION_MS)
    return report.check(False, "%s: %s can be reached with Tab" % (situation, name), "focused",
                        "not focused")


def confirm_exit(how, by_keyboard=False):
    """Asks to exit and answers はい (Enter, the default, from the keyboard): exit code 0."""
    found = await_exit_question(how, by_keyboard)
    if found is None:
        return False
    question, window = found
    situation = "%s, answered はい" % how
    if by_keyboard:
        driver.focus(window)
        xscreen.press_key("Return")
    else:
        button = dict(a11y.buttons(question)).get("はい")
        driver.click_accessible(button)
    try:
        code = driver.program.wait(driver.EXIT_TIMEOUT_MS / 1000.0)
    except Exception:
        code = None
    if not report.check(code is not None, "%s: the program ends" % situation, "ended",
                        "still running"):
        return False
    return report.check(code == 0, "%s: exit code 0" % situation, 0, code)
