"""What only the GTK program is asked, in the suite's words: its windows on the accessibility
bus, its command line, a second start, and every way it ends other than the exit question
(which the table covers): destroyed by another client, a signal (while the exit question is
open, too), the X server going away. Under a sanitizer build (e2e/run gtk --sanitize) every
end must come with no sanitizer report. The steps use the GTK driver's own verbs (bus_windows,
run, second_start, cover, windows, destroy, signal, closed_windows, output, lose_display and
the start option own_display: see gtk/e2e/driver.py)."""

import os
import re

import expectations as expect
import steps

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAM_NAME = "sorakusu"
USAGE = "usage: sorakusu [--help | --version]"
EXIT_BAD_USAGE = 2
SANITIZER_REPORT = re.compile(r"Sanitizer|runtime error")
LOST_DISPLAY_FORMAT = "sorakusu: lost the connection to the display %s"


def project_version():
    """The one version, from project(VERSION ...) of the top CMakeLists.txt."""
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as text:
        return re.search(r"^project\(sorakusu VERSION ([0-9.]+) ", text.read(), re.M).group(1)


# ---- at the table's points ----

def only_main_window_on_bus(play):
    titles = play.call("bus_windows")["titles"]
    play.check(titles == [expect.MAIN_TITLE], "start: the only window on the accessibility bus "
               "is the main window, titled \"%s\" there too" % expect.MAIN_TITLE,
               [expect.MAIN_TITLE], titles)


POINTS = {
    "start": [only_main_window_on_bus],
}


# ---- the platform's steps ----

def command_line(play, cases):
    """Each command line run with no display and no bus: the usage and the version on
    standard output with exit code 0, anything else refused with one line naming it and
    exit code 2."""
    usage = play.call("run", ["--help"])
    said = {"the usage": (0, usage["stdout"], ""),
            "the version": (0, "%s %s\n" % (PROGRAM_NAME, project_version()), "")}
    play.check(usage["code"] == 0 and usage["stdout"].startswith(USAGE + "\n"),
               "--help: the usage on standard output first", USAGE, usage["stdout"])
    for arguments, outcome in cases:
        seen = play.call("run", arguments)
        seen = (seen["code"], seen["stdout"], seen["stderr"])
        if outcome in said:
            wanted, what = said[outcome], "%s, exit code 0" % outcome
        else:
            wanted = (EXIT_BAD_USAGE, "", "%s: %s; %s\n" % (PROGRAM_NAME, outcome, USAGE))
            what = "one line naming it, exit code 2"
        play.check(seen == wanted, "%s: %s" % (" ".join(arguments), what), repr(wanted),
                   repr(seen))


def no_sanitizer_report(play, situation):
    output = play.call("output")["output"]
    reports = [line for line in output.splitlines() if SANITIZER_REPORT.search(line)]
    play.check(not reports, "%s: no sanitizer report" % situation, "none", "\n".join(reports[:5]))


def ends_with(play, situation, wanted):
    """The program ends by itself, as wanted says: {"code": N} or {"signal": NAME}."""
    status = play.call("exit_status", expect.EXIT_TIMEOUT_MS)
    seen = {key: status[key] for key in wanted if key in status}
    play.check(status["ended"] and seen == wanted, "%s: the program ends with %s" % (
        situation, describe(wanted)), describe(wanted),
        describe(status) if status["ended"] else "still running")
    no_sanitizer_report(play, situation)


def describe(status):
    if status.get("signal"):
        return "signal %s" % status["signal"]
    return "exit code %s" % status.get("code")


def second_start(play):
    """Another window over the game's, as when the player has gone on to something else; a
    second start brings the game's window to the front, gives it the keys and returns, and no
    second game opens."""
    cover = play.call("cover")["id"]
    second = play.call("second_start")
    play.check(second["code"] == 0, "the second start returns by itself with exit code 0", 0,
               "%s: %r" % (second["code"], second["output"]))

    def windows():
        return play.call("windows")["windows"]

    def raised(seen):
        order = [window["id"] for window in seen]
        main = [window["id"] for window in seen if window["main"]]
        return bool(main) and cover in order and order.index(main[0]) > order.index(cover)

    seen = windows()
    games = [window for window in seen if window["title"] == expect.MAIN_TITLE]
    running = not play.call("exit_status", 0)["ended"]
    play.check(len(games) == 1 and running, "no second game: one main window, the first "
               "program still running", "1 window, running", "%d windows, %s" % (
                   len(games), "running" if running else "ended"))
    play.check(raised(steps.poll(windows, raised)), "the running game's window is brought to "
               "the front", "above the window that covered it", "still below it")
    focused = steps.poll(windows, lambda seen: any(w["main"] and w["focused"] for w in seen))
    play.check(any(w["main"] and w["focused"] for w in focused), "the running game's window has "
               "the keyboard focus", "its window", [w["title"] for w in focused if w["focused"]])
    play.screenshot("lifecycle-second-start")


def destroyed_from_outside(play):
    play.call("destroy")
    ends_with(play, "the main window destroyed from outside", {"code": 0})


def exit_question_opens(play, asked):
    if asked == steps.CLOSE_REQUEST:
        play.call("close", None, False)
    else:
        steps.menu_command(play, expect.GAME_MENU, expect.EXIT_ITEM, steps.MOUSE)
    steps.await_box(play, expect.EXIT_TITLE, asked)


def ended_by_signal(play, name):
    """The signal ends the program by that signal, after it has closed its window itself as a
    confirmed exit does (a program killed outright tells the bus nothing)."""
    sent = play.call("signal", name)["sent"]
    ends_with(play, name, {"signal": name})
    closed = steps.poll(lambda: [t for t in play.call("closed_windows")["closed"] if t >= sent])
    play.check(closed, "%s: the program closed its window itself before it ended" % name,
               "window:destroy on the accessibility bus", "nothing")


def lost_display(play):
    """The program alone on an X server that then goes away: one line naming the lost display,
    a non-zero exit code."""
    started = play.call("start", {"own_display": True})
    play.need(started["title"] == expect.MAIN_TITLE, "the program's window shows on its own "
              "display %s" % started["display"], expect.MAIN_TITLE, started["title"])
    play.call("lose_display")
    status = play.call("exit_status", expect.EXIT_TIMEOUT_MS)
    play.check(status["ended"] and (status.get("code") or 0) > 0, "the display lost: a non-zero "
               "exit code", "greater than 0", describe(status) if status["ended"] else
               "still running")
    lines = play.call("output")["output"].splitlines()
    expected = LOST_DISPLAY_FORMAT % started["display"]
    play.check(lines == [expected], "the display lost: one line that says so", expected,
               "\n".join(lines))


ROWS = {
    "the command line with no display and no bus": command_line,
    "a second start brings the running game to the front": second_start,
    "the main window destroyed by another client ends the program": destroyed_from_outside,
    "the exit question opens": exit_question_opens,
    "a signal ends the program as a confirmed exit does": ended_by_signal,
    "the X server goes away under the program": lost_display,
}
