"""What only the browser program is asked, in the suite's words: a phone held upright and
sideways played by taps, device pixel ratios whole and fractional, offline play after the first
load and an update of the site's files, the sentence that says why whenever the game cannot
start, the dialogs in the accessibility tree, the page installable as an app. The steps use the
browser driver's own verbs (layout, canvas_pixels, service_worker, plant_caches, offline,
reload, update_notice, has_rule, fetch, change_site, text, accessibility, installability and
the start options viewport, scale, touch, profile, without_webassembly, javascript, from_file,
fail, truncate: see web/e2e/agent.mjs); what a browser's driver cannot give is logged as not
run, with why."""

import base64
import math
import os
import re

import expectations as expect
import picture
import referee
import steps

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# What only a browser is asked, written here apart from the page on purpose.
UNSUPPORTED_NOTICE = ("このブラウザではソラクスを遊べないため、Chrome か Edge の 84 以降、"
                      "Firefox の 98 以降、または Safari の 15.4 以降（iPhone と iPad では iOS と "
                      "iPadOS の 15.4 以降）で開いてください。")
# A phone at ratio 3, held sideways and upright (the game is played upright, last).
PHONES = [("sideways", {"viewport": [844, 390], "scale": 3, "touch": True}),
          ("upright", {"viewport": [390, 844], "scale": 3, "touch": True})]
# Whole ratios and those of most Windows laptops and many phones.
PIXEL_RATIOS = [1.25, 1.5, 1.75, 2, 2.625, 3]
# What the grid fills of a phone's narrower side, and the height of a finger's tap target
# (Apple's 44 points).
GRID_FILLS = 0.95
FINGER_PX = 44
# How far the grid may be off centre: its place and size are whole device pixels.
CENTRED_PX = 2
# How far the board area may grow so that its canvas lies on whole device pixels (at ratio
# 2.625 only every eighth device pixel is a quarter CSS pixel).
BOARD_SIZE_SLACK = 0.01
PHONE_MOVES = 3
SERVICE_WORKER_WAIT_MS = 30000
# The page, its style written into it: the file a new version of the site changes.
PAGE_FILE = "index.html"
# Caches another site on the same origin keeps: one of its own, one of another copy of the game.
OTHER_SITES_CACHES = ["another site", "sorakusu http://127.0.0.1/elsewhere/ 0123456789abcdef"]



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
    canvas, screen = pixels_of(seen), pixels_of(seen, "screen")
    different = sum(canvas[i:i + 3] != screen[i:i + 3] for i in range(0, len(canvas), 3)) \
        if same_size else None
    play.check(different == 0, what, "the screen's pixels equal the canvas's, %d x %d" % (
        seen["width"], seen["height"]), "%d x %d on the screen, %s pixels differ" % (
            seen["screen_width"], seen["screen_height"], different))
    return seen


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


def centre_colour(seen, scale, square):
    """The colour at the centre of a square's disc box in the canvas part seen."""
    x, y = picture.square_centre(square)
    return picture.pixel(pixels_of(seen), int(x * scale) - seen["left"],
                         int(y * scale) - seen["top"], seen["width"])


def pure_colours(play, seen, what):
    data = pixels_of(seen)
    colours = {picture.pixel(data, x, y, seen["width"]) for y in range(seen["height"])
               for x in range(seen["width"])}
    play.check(colours <= set(picture.PURE), "%s: the board is drawn in its three colours "
               "only, no blended edges or seams" % what, sorted(picture.PURE), sorted(colours))


def grid_fills(play, what):
    """Where the board area does not fit, the grid fills the client area's narrower side,
    centred, whole; the canvas has a pixel for each of the screen's."""
    layout = play.call("layout")
    area, client, ratio = layout["area"], layout["client"], layout["ratio"]
    fit = area[2] / layout["boardPixels"][0]
    grid = [area[0] + picture.DRAWING_FIRST * fit, area[1] + picture.DRAWING_FIRST * fit,
            area[0] + (picture.DRAWING_LAST + 1) * fit, area[1] + (picture.DRAWING_LAST + 1) * fit]
    room = [client[0], client[1], client[0] + client[2], client[1] + client[3]]
    inside = all(grid[i] >= room[i] - 1 for i in (0, 1)) and all(
        grid[i] <= room[i] + 1 for i in (2, 3))
    play.check(inside, "%s: the whole grid shows" % what, "within %s" % room, grid)
    narrow = min(client[2], client[3])
    play.check(grid[2] - grid[0] >= narrow * GRID_FILLS, "%s: the grid fills the screen's "
               "narrower side" % what, "at least %d%% of %d px" % (GRID_FILLS * 100, narrow),
               "%.1f px" % (grid[2] - grid[0]))
    margins = [grid[0] - room[0], room[2] - grid[2], grid[1] - room[1], room[3] - grid[3]]
    play.check(abs(margins[0] - margins[1]) <= CENTRED_PX and
               abs(margins[2] - margins[3]) <= CENTRED_PX,
               "%s: the grid is centred" % what, "equal margins", margins)
    play.check(abs(layout["devicePixels"][0] - area[2] * ratio) <= 1, "%s: the canvas has a "
               "pixel for each of the screen's" % what, area[2] * ratio, layout["devicePixels"][0])
    return layout


def phone_by_taps(play):
    """A phone held upright and sideways: the grid fills the screen, whole, at the phone's
    resolution; the settings dialog's controls are large enough for a finger; a game is played
    by taps on the squares, the menu and the dialog."""
    for held, settings in PHONES:
        what = "a phone held %s" % held
        reply = play.call("start", settings)
        if "unsupported" in reply:
            # The phone's viewport all the same, at ratio 1 and by the mouse.
            play.report.skip("%s, at ratio 3 by taps" % what, reply["unsupported"])
            reply = play.call("start", {"viewport": settings["viewport"]})
            if "unsupported" in reply:
                play.report.skip(what, reply["unsupported"])
                return
        layout = grid_fills(play, what)
        seen = shown_unscaled(play, "%s: the screen shows the canvas unscaled" % what)
        pure_colours(play, seen, what)
    play.call("menu", expect.GAME_MENU, expect.START_ITEM, "mouse")
    box = steps.await_box(play, expect.SETTINGS_TITLE, "a phone: the settings")
    small = [(control["id"], control["place"][3]) for control in
             play.call("controls", box["id"])["controls"] if control["kind"] != "frame" and
             control["place"][3] < FINGER_PX]
    if not layout["coarse_pointer"]:
        play.report.skip("a phone: the settings dialog's controls for a finger", "the browser's "
                         "emulated touch screen leaves the pointer fine")
    else:
        play.check(not small, "a phone: every control of the settings dialog is at least %d px "
                   "tall, for a finger" % FINGER_PX, "none smaller", small)
    play.call("click_control", box["id"], expect.OK)
    play.need(steps.box_gone(play, box["id"]), "a phone: a tap on OK closes the settings",
              "closed", "open")
    what = "a phone held %s" % PHONES[-1][0]
    position = referee.start_position()
    scale = layout["devicePixels"][0] / layout["boardPixels"][0]
    for move in range(PHONE_MOVES):
        square = referee.legal_moves(position, referee.BLACK)[0]
        play.call("click", *picture.square_centre(square), False)
        name = referee.square_name(square)
        said = referee.move_sentence(referee.BLACK, square)
        play.check(next_announcement(play, lambda text: text == said) is not None,
                   "%s: a tap on %s plays it" % (what, name), said)
        cells = play.call("cells")["cells"]
        play.check(cells[referee.index(square)].endswith(expect.BLACK_WORD),
                   "%s: the cell of %s holds black" % (what, name), "黒",
                   cells[referee.index(square)])
        position = referee.play(position, square, referee.BLACK)
        reply_square = wait_for_reply(play, position)
        if reply_square is None:
            play.check(False, "%s: the computer answers the tap on %s" % (what, name))
            return
        position = referee.play(position, reply_square, referee.WHITE)
        seen = play.call("canvas_pixels")
        play.check(centre_colour(seen, scale, square) ==
                   picture.DISC_PIXEL[referee.at(position, square)],
                   "%s: the picture shows %s's disc after the reply" % (what, name))


def wait_for_reply(play, position):
    """The computer's answer, from its announcement: its square, or None."""
    replies = {referee.move_sentence(referee.WHITE, square): square
               for square in referee.legal_moves(position, referee.WHITE)}
    return replies.get(next_announcement(play, lambda text: text in replies))


def first_pixel_at(board, ratio):
    """The first device pixel whose centre lies at or beyond board coordinate board."""
    return math.ceil(board * ratio - 0.5)


def grid_lines_at(play, seen, ratio, what):
    """Along the first row of squares (empty at the start), the device pixels of each of the
    nine vertical grid lines: those whose centres lie inside the line, none beside it."""
    data, width = pixels_of(seen), seen["width"]
    y = int(picture.square_centre((1, 1))[1] * ratio)
    black = [x for x in range(width) if picture.pixel(data, x, y, width) == picture.BLACK_PIXEL]
    wanted = []
    for line in range(expect.GRID_LINES):
        centre = expect.GRID_ORIGIN + line * picture.PITCH
        first = first_pixel_at(centre - expect.GRID_LINE_WIDTH // 2, ratio)
        wanted += range(first, first_pixel_at(centre + expect.GRID_LINE_WIDTH // 2 + 1, ratio))
    play.check(black == wanted, "%s: every grid line on the device pixels whose centres it "
               "covers, as sharp as at ratio 1" % what, wanted, black)


def hidpi(play):
    """Device pixel ratios, whole and fractional: the picture drawn at that resolution on a
    canvas of a device pixel for each of the screen's, shown unscaled, in its three pure
    colours with no resampling seams; at whole ratios every line and disc at its place and
    size, at every ratio the grid lines on their device pixels."""
    for ratio in PIXEL_RATIOS:
        what = "device pixel ratio %g" % ratio
        if not started(play, {"scale": ratio}, what):
            continue
        seen = shown_unscaled(play, "%s: the screen shows the canvas unscaled" % what)
        area = play.call("layout")["area"]
        exact = [side * ratio for side in area[2:]]
        play.check([seen["canvas_width"], seen["canvas_height"]] == exact, "%s: the canvas has "
                   "a pixel for each of the screen's" % what, exact,
                   [seen["canvas_width"], seen["canvas_height"]])
        play.check(all(abs(shown - side) <= side * BOARD_SIZE_SLACK for shown, side in
                       zip(area[2:], expect.BOARD_AREA_MINIMUM)), "%s: the board area at its "
                   "own size, to whole device pixels" % what, expect.BOARD_AREA_MINIMUM, area[2:])
        pure_colours(play, seen, what)
        grid_lines_at(play, seen, seen["canvas_width"] / expect.BOARD_AREA_MINIMUM[0], what)
        if ratio == int(ratio):
            scale = int(ratio)
            problems = picture.scaled_differences(
                crop(pixels_of(seen), seen["width"], scale * expect.PICTURE_WIDTH,
                     scale * expect.PICTURE_HEIGHT), referee.start_position(), scale)
            play.check(not problems, "%s: every grid line and disc at its place and size" %
                       what, "the start position", problems)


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
    files change, a page left open is told, the first reload shows them and they are kept for
    offline play. The worker drops only its own older copies: another site's on the same
    origin stay."""
    play.call("start")
    worker = play.call("service_worker", SERVICE_WORKER_WAIT_MS)
    play.need(worker["controlled"] and len(worker["caches"]) == 1, "offline: after the first "
              "load a service worker controls the page and keeps one copy of the site",
              "controlled, one cache", worker)
    play.call("plant_caches", OTHER_SITES_CACHES)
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
    changed = play.call("change_site", PAGE_FILE)
    told = play.call("update_notice", SERVICE_WORKER_WAIT_MS)
    play.check(told["shown"], "update: a page left open says that a new version is there",
               "the notice", told)
    play.call("reload")
    play.check(play.call("has_rule", changed["mark"])["has"], "update: the first reload shows "
               "the new version", "the changed page", "the old one")
    now = play.call("service_worker", SERVICE_WORKER_WAIT_MS)
    play.check(now["caches"] != worker["caches"] and len(now["caches"]) == 1, "update: the new "
               "version makes a new copy and drops the old one", "one new cache", now["caches"])
    play.check(sorted(now["others"]) == sorted(OTHER_SITES_CACHES), "update: the other sites' "
               "copies on the same origin are kept", OTHER_SITES_CACHES, now["others"])
    play.call("offline", True)
    play.call("reload")
    fetched = play.call("fetch", PAGE_FILE)
    play.check(changed["mark"] in fetched["text"], "offline: the changed file is the one kept",
               changed["mark"], fetched["text"][-80:])
    play.call("offline", False)


def page_sentence(element_id):
    """A sentence of the page's own, as its index.html has it."""
    with open(os.path.join(REPO, "web", "page", "index.html"), encoding="utf-8") as page:
        found = re.search(r'<p id="%s"[^>]*>(.*?)</p>' % element_id, page.read(), re.S)
    return re.sub(r"<[^>]+>", "", found.group(1))


# Where the game cannot start: how the page is opened or served, the sentence that must show
# (its element's id) and the file it must name, one of these (the whole sentence where None).
# The page's scripts and style are written into it: the program is the one file it loads.
CANNOT_START = [
    # what                       start settings                     sentence       words
    ("without WebAssembly",      {"without_webassembly": True},     "unsupported", None),
    ("with scripts off",         {"javascript": False},             "no-script",   None),
    ("opened from a file",       {"from_file": True},               "from-file",   None),
    ("the .wasm missing",        {"fail": {"sorakusu.wasm": 404}},  "not-loaded",  ["sorakusu.wasm"]),
    ("the .wasm a server error", {"fail": {"sorakusu.wasm": 500}},  "not-loaded",  ["sorakusu.wasm"]),
    ("the .wasm cut short",      {"truncate": "sorakusu.wasm"},     "not-loaded",  ["sorakusu.wasm"]),
]


def cannot_start(play):
    """Whenever the game cannot start, one sentence says why, and no board or menu shows; a
    browser that cannot run it is told the browsers and versions that can."""
    for what, settings, sentence, words in CANNOT_START:
        if not started(play, settings, what):
            continue
        wanted = UNSUPPORTED_NOTICE if sentence == "unsupported" else page_sentence(sentence)
        notice = play.call("text", sentence)
        if words is None:
            play.check(notice["shown"] and notice["text"] == wanted, "%s: the page says why in "
                       "one sentence" % what, wanted, notice)
        else:
            play.check(notice["shown"] and any(" %s " % word in notice["text"] for word in words),
                       "%s: the page says which file it could not load" % what, words, notice)
        for part in ("client-area", "menu-bar"):
            play.check(not play.call("text", part)["shown"], "%s: no %s shows" % (what, part))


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


POINTS = {}

ROWS = {
    "a game by taps on a phone": phone_by_taps,
    "the canvas at every device pixel ratio": hidpi,
    "offline after the first load, updated when the site changes": offline_reload,
    "whenever the game cannot start, the page says why": cannot_start,
    "the dialogs in the accessibility tree": accessible_dialogs,
    "installable as an app": installable,
}
