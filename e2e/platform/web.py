"""What only the browser program is asked, in the suite's words: a phone's viewport played by
taps, device pixel ratios of 2 and 3, offline play after the first load and an update of the
site's files, the notice where the browser cannot run the game, the dialogs in the
accessibility tree, the page installable as an app. The steps use the browser driver's own
verbs (layout, canvas_pixels, service_worker, offline, reload, fetch, change_site, text,
accessibility, installability and the start options viewport, scale, touch, profile,
without_webassembly: see web/e2e/agent.mjs); what a browser's driver cannot give is logged as
not run, with why."""

import base64

import expectations as expect
import picture
import referee
import steps

# What only a browser is asked, written here apart from the page on purpose.
UNSUPPORTED_NOTICE = ("このブラウザではソラクスを遊べないため、Chrome か Edge の 84 以降、"
                      "Firefox の 98 以降、または Safari の 15.4 以降（iPhone と iPad では iOS と "
                      "iPadOS の 15.4 以降）で開いてください。")
PHONE = {"viewport": [390, 844], "scale": 3, "touch": True}
PHONE_MOVES = 3
SERVICE_WORKER_WAIT_MS = 30000
STYLE_FILE = "style.css"

POINTS = {}


def pixels_of(reply, key="pixels"):
    return base64.b64decode(reply[key])


def crop(data, row_width, width, height):
    """The top-left width x height pixels of RGB rows row_width pixels long."""
    stride, line = row_width * 3, width * 3
    return b"".join(data[y * stride:y * stride + line] for y in range(height))


def shown_unscaled(play, what):
    """The screen shows the canvas pixel for pixel: the browser scales nothing, so the board is
    as sharp as the program drew it."""
    seen = play.call("canvas_pixels")
    same_size = (seen["width"], seen["height"]) == (seen["screen_width"], seen["screen_height"])
    equal = same_size and pixels_of(seen) == pixels_of(seen, "screen")
    play.check(equal, what, "the screen's pixels equal the canvas's, %d x %d" % (
        seen["width"], seen["height"]), "%d x %d on the screen, %s" % (
            seen["screen_width"], seen["screen_height"], "equal" if equal else "different"))
    return seen


def centre_colour(data, width, scale, square):
    x, y = picture.square_centre(square)
    return picture.pixel(data, int(x * scale), int(y * scale), width)


def next_announcement(play, wanted):
    """Waits for an announcement that wanted(text) accepts and returns its text, or None; the
    announcements before it are passed over, those after it kept for the next wait."""
    def heard():
        while play.announced:
            text = play.announced.pop(0)["text"]
            if wanted(text):
                return text
        steps.take_announcements(play)
        return None

    return steps.poll(heard, pause_ms=0)


def new_game_on_the_defaults(play, what):
    """ゲーム → 開始 by the pointer (a tap where the page is touched), then OK once the dialog
    shows; returns when it has closed."""
    play.call("menu", expect.GAME_MENU, expect.START_ITEM, "mouse")
    box = steps.await_box(play, expect.SETTINGS_TITLE, what)
    play.call("click_control", box["id"], expect.OK)
    play.need(steps.box_gone(play, box["id"]), "%s: OK closes the settings" % what, "closed",
              "open")


def started(play, settings, what):
    """Starts the page with these settings; where the browser cannot be given them (WebDriver
    emulates no device pixel ratio or touch screen), the check is logged as not run."""
    reply = play.call("start", settings)
    if "unsupported" in reply:
        play.report.skip(what, reply["unsupported"])
        return False
    return True


def phone_by_taps(play):
    """A phone held upright: the whole board is shown, smaller, at the phone's resolution, and
    a game is played by taps on the squares and on the menu and the dialog."""
    if not started(play, PHONE, "a phone's viewport played by taps"):
        return
    layout = play.call("layout")
    area, viewport = layout["area"], layout["viewport"]
    play.check(area[0] >= 0 and area[0] + area[2] <= viewport[0] + 0.5 and area[1] + area[3] <=
               viewport[1] + 0.5 and area[2] < expect.BOARD_AREA_MINIMUM[0],
               "a phone's viewport: the whole board area shows, scaled down to its width",
               "within %s" % viewport, area)
    play.check(abs(layout["devicePixels"][0] - area[2] * PHONE["scale"]) <= 1,
               "a phone's viewport: the canvas has a pixel for each of the screen's",
               area[2] * PHONE["scale"], layout["devicePixels"][0])
    seen = shown_unscaled(play, "a phone's viewport: the screen shows the canvas unscaled")
    data = pixels_of(seen)
    blended = {picture.pixel(data, x, y, seen["width"]) for y in range(seen["height"])
               for x in range(seen["width"])}
    play.check(blended <= set(picture.PURE), "a phone's viewport: the board is drawn in its "
               "three colours only, no blended edges", sorted(picture.PURE), sorted(blended))
    new_game_on_the_defaults(play, "a phone's viewport: taps on the menu and on OK")
    position = referee.start_position()
    scale = layout["devicePixels"][0] / layout["boardPixels"][0]
    for move in range(PHONE_MOVES):
        square = referee.legal_moves(position, referee.BLACK)[0]
        play.call("click", *picture.square_centre(square), False)
        name = referee.square_name(square)
        said = referee.move_sentence(referee.BLACK, square)
        play.check(next_announcement(play, lambda text: text == said) is not None,
                   "a phone's viewport: a tap on %s plays it" % name, said)
        cells = play.call("cells")["cells"]
        play.check(cells[referee.index(square)].endswith(expect.BLACK_WORD),
                   "a phone's viewport: the cell of %s holds black" % name, "黒",
                   cells[referee.index(square)])
        position = referee.play(position, square, referee.BLACK)
        reply_square = wait_for_reply(play, position)
        if reply_square is None:
            play.check(False, "a phone's viewport: the computer answers the tap on %s" % name)
            return
        position = referee.play(position, reply_square, referee.WHITE)
        pixels = play.call("canvas_pixels")
        play.check(centre_colour(pixels_of(pixels), pixels["width"], scale, square) ==
                   picture.DISC_PIXEL[referee.at(position, square)],
                   "a phone's viewport: the picture shows %s's disc after the reply" % name)


def wait_for_reply(play, position):
    """The computer's answer, from its announcement: its square, or None."""
    replies = {referee.move_sentence(referee.WHITE, square): square
               for square in referee.legal_moves(position, referee.WHITE)}
    return replies.get(next_announcement(play, lambda text: text in replies))


def hidpi(play, scale):
    """A device pixel ratio of 2 or 3: the picture drawn at that resolution, every line and
    disc at its place and size there, shown unscaled."""
    if not started(play, {"scale": scale}, "device pixel ratio %d" % scale):
        return
    seen = shown_unscaled(play, "device pixel ratio %d: the screen shows the canvas "
                          "unscaled" % scale)
    wanted = (scale * expect.BOARD_AREA_MINIMUM[0], scale * expect.BOARD_AREA_MINIMUM[1])
    play.check((seen["width"], seen["height"]) == wanted, "device pixel ratio %d: the "
               "canvas has %d times the board area's pixels each way" % (scale, scale),
               wanted, (seen["width"], seen["height"]))
    problems = picture.scaled_differences(
        crop(pixels_of(seen), seen["width"], scale * expect.PICTURE_WIDTH,
             scale * expect.PICTURE_HEIGHT), referee.start_position(), scale)
    play.check(not problems, "device pixel ratio %d: every grid line and disc at its place "
               "and size, in pure colours" % scale, "the start position", problems)


def installable(play):
    """The browser would install the page as an app: its manifest and icons as the browser
    itself judges them."""
    play.call("start", {"profile": True})
    play.call("service_worker", SERVICE_WORKER_WAIT_MS)
    verdict = play.call("installability")
    if "unsupported" in verdict:
        play.report.skip("the page can be installed as an app", verdict["unsupported"])
        return
    play.check(not verdict["errors"] and not verdict["manifest_errors"], "the browser can "
               "install the page as an app", "no installability errors", verdict)
    manifest = verdict["manifest"] or {}
    play.check((manifest.get("name"), manifest.get("lang")) == (expect.MAIN_TITLE, "ja"),
               "the app is named ソラクス, in Japanese", (expect.MAIN_TITLE, "ja"),
               (manifest.get("name"), manifest.get("lang")))


def offline_reload(play):
    """After the first load the game loads and plays with no server at all; when the site's
    files change, the next visit online fetches them and keeps them for offline play."""
    play.call("start")
    worker = play.call("service_worker", SERVICE_WORKER_WAIT_MS)
    play.need(worker["controlled"] and len(worker["caches"]) == 1, "offline: after the first "
              "load a service worker controls the page and keeps one copy of the site",
              "controlled, one cache", worker)
    play.call("offline", True)
    reloaded = play.call("reload")
    play.need(reloaded["loaded"], "offline: with the server gone, a reload shows the board",
              "the board", reloaded)
    board = play.call("board", expect.PICTURE_WIDTH, expect.PICTURE_HEIGHT, 0)
    play.check(picture.judge(pixels_of(board), referee.start_position()) is None,
               "offline: the start picture, pixel for pixel")
    new_game_on_the_defaults(play, "offline: a new game")
    square = referee.legal_moves(referee.start_position(), referee.BLACK)[0]
    play.call("click", *picture.square_centre(square), False)
    position = referee.play(referee.start_position(), square, referee.BLACK)
    play.check(wait_for_reply(play, position) is not None, "offline: a move is played and the "
               "computer answers it")

    play.call("offline", False)
    changed = play.call("change_site", STYLE_FILE)
    play.call("reload")
    now = steps.poll(lambda: play.call("service_worker", 0), lambda now: now["controlled"] and
                     len(now["caches"]) == 1 and now["caches"] != worker["caches"],
                     SERVICE_WORKER_WAIT_MS, pause_ms=0)
    play.check(now["caches"] != worker["caches"] and len(now["caches"]) == 1, "offline: a "
               "change to the site's files makes a new copy and drops the old one",
               "one new cache", now["caches"])
    play.call("offline", True)
    play.call("reload")
    fetched = play.call("fetch", STYLE_FILE)
    play.check(changed["mark"] in fetched["text"], "offline: the changed file is the one kept",
               changed["mark"], fetched["text"][-80:])
    play.call("offline", False)


def unsupported_notice(play):
    """A browser that cannot run the game (here one without WebAssembly): one sentence naming
    the browsers and versions that work, and no board."""
    play.call("start", {"without_webassembly": True})
    notice = play.call("text", "unsupported")
    play.check(notice["shown"] and notice["text"] == UNSUPPORTED_NOTICE, "without WebAssembly: "
               "the page says in one sentence which browsers and versions play the game",
               UNSUPPORTED_NOTICE, notice)
    for part in ("client-area", "menu-bar"):
        play.check(not play.call("text", part)["shown"], "without WebAssembly: no %s shows" %
                   part)


def accessible_dialogs(play):
    """The dialogs as assistive technology gets them: dialogs named by their titles, modal,
    their controls labelled; the question an alert dialog described by its text."""
    play.call("start")
    play.call("menu", expect.GAME_MENU, expect.START_ITEM, "mouse")
    tree = play.call("accessibility")
    if "unsupported" in tree:
        play.report.skip("the dialogs in the accessibility tree", tree["unsupported"])
        return
    nodes = tree["nodes"]
    dialog = [node for node in nodes if node["role"] == "dialog"]
    play.check([(node["name"], node["modal"]) for node in dialog] == [(expect.SETTINGS_TITLE,
                                                                       True)],
               "the accessibility tree: the settings dialog is a modal dialog named by its title",
               [(expect.SETTINGS_TITLE, True)], [(node["name"], node["modal"]) for node in dialog])
    radios = sorted(node["name"] for node in nodes if node["role"] == "radio" and
                    node["inside"] == expect.SETTINGS_TITLE)
    wanted = sorted(label for _, labels in expect.SETTINGS_FRAMES for label in labels)
    play.check(radios == wanted, "the accessibility tree: the dialog's radio buttons are named "
               "by their labels", wanted, radios)
    play.call("key", "Escape", [], True)
    play.call("menu", expect.GAME_MENU, expect.EXIT_ITEM, "mouse")
    nodes = play.call("accessibility")["nodes"]
    alert = [(node["name"], node["description"], node["modal"]) for node in nodes
             if node["role"] == "alertdialog"]
    play.check(alert == [(expect.EXIT_TITLE, expect.EXIT_TEXT, True)], "the accessibility tree: "
               "the exit question is a modal alert dialog named by its title, described by its "
               "text", [(expect.EXIT_TITLE, expect.EXIT_TEXT, True)], alert)
    box = play.call("boxes")["boxes"][0]
    play.call("click_control", box["id"], expect.NO)


ROWS = {
    "a game by taps on a phone": phone_by_taps,
    "the canvas at a device pixel ratio": hidpi,
    "offline after the first load, updated when the site changes": offline_reload,
    "the notice without WebAssembly": unsupported_notice,
    "the dialogs in the accessibility tree": accessible_dialogs,
    "installable as an app": installable,
}
