"""The GTK program's life as a process: its command line, a second start, and every way it
ends other than the exit question (which the suite covers).

  lifecycle.py [--sanitize] --program PATH --version-header PATH --out FOLDER

- --help, -h, --version and refused command lines, with no display and no bus at all;
- a second start brings the running game's window to the front and opens no second game;
- the main window destroyed by another client ends the program;
- the X server going away: one line naming the lost display, a non-zero exit;
- SIGINT and SIGTERM (while the exit question is open, too) end it by that signal after it
  closed its window, as a confirmed exit does; under --sanitize with no sanitizer report."""

import argparse
import base64
import os
import re
import signal
import subprocess
import sys

import driver  # the GTK program's driver of the end-to-end suite (and the suite's modules)
import a11y  # noqa: E402
import expectations as expect  # noqa: E402
import pngfile  # noqa: E402
import xscreen  # noqa: E402
from report import Report  # noqa: E402

from Xlib import X, display as xdisplay  # noqa: E402

PROGRAM_NAME = "sorakusu"
USAGE = "usage: sorakusu [--help | --version]"
EXIT_BAD_USAGE = 2
# Displays of the lost-display check's own X server.
OWN_DISPLAYS = range(90, 100)
SANITIZER_REPORT = re.compile(r"Sanitizer|runtime error")

args = None
gtk = None  # the driver, which starts and ends the program
report = None
starts = 0
closed_windows = []  # when the bus told of a window the program closed itself


def on_window_destroy(event):
    closed_windows.append(xscreen.now_ms())


def run_command_line(arguments):
    """The program with no display, no Wayland and no bus: (exit code, stdout, stderr)."""
    env = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "HOME": args.out}
    env.update(driver.sanitizer_environment() if args.sanitize else {})
    done = subprocess.run([args.program] + arguments, env=env, capture_output=True,
                          timeout=expect.EXIT_TIMEOUT_MS / 1000)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode(
        "utf-8", "replace")


def command_line(version):
    report.log("== The command line, with no display and no bus")
    help_code, help_out, help_err = run_command_line(["--help"])
    report.check(help_code == 0 and help_out.startswith(USAGE + "\n") and help_err == "",
                 "--help: usage on standard output, exit code 0", "the usage line first, 0",
                 "%r, %r, %s" % (help_out, help_err, help_code))
    short = run_command_line(["-h"])
    report.check(short == (help_code, help_out, help_err), "-h: the same as --help",
                 repr((help_code, help_out, help_err)), repr(short))
    expected = "%s %s\n" % (PROGRAM_NAME, version)
    shown = run_command_line(["--version"])
    report.check(shown == (0, expected, ""), "--version: the name and version, exit code 0",
                 repr((0, expected, "")), repr(shown))
    # clang-format off
    refused = [
        (["--bogus"],             "unknown option '--bogus'"),
        (["-x"],                  "unknown option '-x'"),
        (["game.txt"],            "unexpected argument 'game.txt'"),
        (["--version", "--help"], "unknown option '--help'"),
        (["--help", "more"],      "unexpected argument 'more'"),
    ]
    # clang-format on
    for arguments, problem in refused:
        line = "%s: %s; %s\n" % (PROGRAM_NAME, problem, USAGE)
        seen = run_command_line(arguments)
        report.check(seen == (EXIT_BAD_USAGE, "", line),
                     "%s: one line naming it, exit code 2" % " ".join(arguments),
                     repr((EXIT_BAD_USAGE, "", line)), repr(seen))


def start(situation):
    global starts
    starts += 1
    try:
        gtk.call("start", {})
    except driver.DriverError as failure:
        return report.check(False, "%s: the program's main window and its board show, on the "
                            "accessibility bus too" % situation, "shown", failure)
    return True


def end_program():
    gtk.call("stop")


def program_output():
    gtk.log.flush()
    with open(gtk.log.name, encoding="utf-8", errors="replace") as log:
        return log.read()


def wait_for_end(situation, expected_code):
    """The program ends by itself with expected_code (negative: by that signal), and says
    nothing a sanitizer would."""
    try:
        code = gtk.program.wait(timeout=expect.EXIT_TIMEOUT_MS / 1000)
    except subprocess.TimeoutExpired:
        code = None
    output = program_output()
    ended = report.check(code == expected_code, "%s: the program ends with %s" % (
        situation, describe_code(expected_code)), describe_code(expected_code),
        "still running" if code is None else describe_code(code))
    reports = [line for line in output.splitlines() if SANITIZER_REPORT.search(line)]
    if args.sanitize:
        report.check(ended and not reports, "%s: no sanitizer report" % situation, "none",
                     "\n".join(reports[:5]) or "the program did not end")
    end_program()
    return output


def describe_code(code):
    if code is not None and code < 0:
        return "signal %s" % signal.Signals(-code).name
    return "exit code %s" % code


def second_start():
    report.log("== A second start")
    if not start("the first start"):
        return end_program()
    first, window = gtk.program, gtk.main
    # Another window over the game's, as when the player has gone on to something else.
    cover = xscreen.root.create_window(0, 0, 800, 700, 0, X.CopyFromParent,
                                       background_pixel=0)
    cover.map()
    xscreen.connection.sync()
    second = subprocess.Popen([args.program], env=dict(os.environ, **(
        driver.sanitizer_environment() if args.sanitize else {})), stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE)
    try:
        second_output = second.communicate(timeout=expect.EXIT_TIMEOUT_MS / 1000)[1]
    except subprocess.TimeoutExpired:
        second_output = b"still running"
    titles = [w for w in xscreen.root.query_tree().children if xscreen.is_viewable(w) and
              xscreen.window_title(w) == expect.MAIN_TITLE]
    if second.poll() is None:
        second.kill()
        second.wait()
    report.check(second.returncode == 0, "the second start returns by itself with exit code 0",
                 "0", "%s: %r" % (describe_code(second.returncode), second_output[-500:]))
    report.check(len(titles) == 1 and first.poll() is None,
                 "no second game: one main window, the first program still running",
                 "1 window, running", "%d windows, exit code %s" % (len(titles), first.poll()))
    raised = gtk.wait_for(lambda: stacked_above(window, cover), expect.UI_TIMEOUT_MS)
    report.check(raised, "the running game's window is brought to the front",
                 "above the window that covered it", "still below it")
    focus = gtk.wait_for(lambda: xscreen.connection.get_input_focus().focus == window,
                         expect.UI_TIMEOUT_MS)
    report.check(focus, "the running game's window has the keyboard focus", "its window",
                 "another window")
    report.screenshot("lifecycle-second-start")
    cover.destroy()
    xscreen.connection.sync()
    os.kill(first.pid, signal.SIGTERM)
    wait_for_end("the first program after SIGTERM", -signal.SIGTERM)


def stacked_above(window, other):
    children = [w.id for w in xscreen.root.query_tree().children]
    return window.id in children and other.id in children and children.index(
        window.id) > children.index(other.id)


def destroyed_from_outside():
    report.log("== The main window destroyed by another client")
    if not start("destroyed from outside"):
        return end_program()
    # What xdotool windowclose does: XDestroyWindow on the main window.
    gtk.main.destroy()
    xscreen.connection.sync()
    wait_for_end("the main window destroyed from outside", 0)


def ended_by_signal(signal_number, with_question):
    name = signal.Signals(signal_number).name
    situation = "%s%s" % (name, " with the exit question open" if with_question else "")
    report.log("== " + situation)
    if not start(situation):
        return end_program()
    if with_question:
        xscreen.request_close(gtk.main)
        question = gtk.wait_for(lambda: xscreen.find_window(gtk.program.pid, expect.EXIT_TITLE),
                                expect.UI_TIMEOUT_MS)
        if not report.check(question is not None, "%s: the exit question is open" % situation,
                            expect.EXIT_TITLE, "no such window"):
            return end_program()
    sent = xscreen.now_ms()
    os.kill(gtk.program.pid, signal_number)
    wait_for_end(situation, -signal_number)
    # A program killed outright tells the bus nothing; one that closes its window does.
    closed = gtk.wait_for(lambda: [t for t in closed_windows if t >= sent],
                          expect.UI_TIMEOUT_MS)
    report.check(closed, "%s: the program closed its window itself before it ended" %
                 situation, "window:destroy on the accessibility bus", "nothing")


def free_display():
    """A display number whose lock file is absent or left by a server that has ended (Xvfb
    takes such a number over)."""
    for number in OWN_DISPLAYS:
        try:
            with open("/tmp/.X%d-lock" % number) as lock:
                os.kill(int(lock.read().strip()), 0)
        except FileNotFoundError:
            return number
        except (ProcessLookupError, ValueError):
            return number
        except PermissionError:  # another user's server
            continue
    return None


def shows_main_window(connection):
    """Whether a viewable top-level window titled as the main window is on the display."""
    name, utf8 = connection.intern_atom("_NET_WM_NAME"), connection.intern_atom("UTF8_STRING")
    for window in connection.screen().root.query_tree().children:
        title = window.get_full_property(name, utf8)
        if (title is not None and title.value.decode("utf-8", "replace") == expect.MAIN_TITLE
                and window.get_attributes().map_state == X.IsViewable):
            return True
    return False


def lost_display():
    report.log("== The X server goes away")
    number = free_display()
    if not report.check(number is not None, "a free display for an X server of its own",
                        "one of :%d to :%d" % (OWN_DISPLAYS[0], OWN_DISPLAYS[-1]), "none"):
        return
    name = ":%d" % number
    server = subprocess.Popen(["Xvfb", name, "-nolisten", "tcp", "-screen", "0", "800x700x24"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        own = None
        deadline = xscreen.now_ms() + expect.STARTUP_TIMEOUT_MS
        while own is None and xscreen.now_ms() < deadline and server.poll() is None:
            try:
                own = xdisplay.Display(name)
            except Exception:  # not listening yet
                xscreen.pause_ms(driver.POLL_MS * 10)
        if not report.check(own is not None, "the own X server %s starts" % name, "running",
                            "exit code %s" % server.poll()):
            return
        global starts
        starts += 1
        log = open(os.path.join(args.out, "program-%d.log" % starts), "w+")
        env = dict(os.environ, DISPLAY=name)
        env.update(driver.sanitizer_environment() if args.sanitize else {})
        program = subprocess.Popen([args.program], stdout=log, stderr=subprocess.STDOUT,
                                   env=env)
        shown = gtk.wait_for(lambda: shows_main_window(own), expect.STARTUP_TIMEOUT_MS)
        if not report.check(shown, "the program's window shows on %s" % name, "its window",
                            "none, exit code %s" % program.poll()):
            program.kill()
            program.wait()
            return
        own.close()
        server.terminate()
        server.wait()
        try:
            code = program.wait(timeout=expect.EXIT_TIMEOUT_MS / 1000)
        except subprocess.TimeoutExpired:
            program.kill()
            code = program.wait()
        log.seek(0)
        lines = log.read().splitlines()
        expected = "%s: lost the connection to the display %s" % (PROGRAM_NAME, name)
        report.check(code is not None and code > 0, "the display lost: a non-zero exit code",
                     "greater than 0", describe_code(code))
        report.check(lines == [expected], "the display lost: one line that says so",
                     expected, "\n".join(lines))
    finally:
        if server.poll() is None:
            server.terminate()
            server.wait()


def read_version(header):
    with open(header, encoding="utf-8") as text:
        found = re.search(r'#define SORAKUSU_VERSION "([^"]+)"', text.read())
    return found.group(1) if found else None


def screenshot(name):
    shot = gtk.verb_screenshot(name)
    if "pixels" in shot:
        pngfile.write_png(os.path.join(report.screens, name + ".png"), shot["width"],
                          shot["height"], base64.b64decode(shot["pixels"]))


def main():
    global args, gtk, report
    parser = argparse.ArgumentParser()
    parser.add_argument("--sanitize", action="store_true")
    parser.add_argument("--program", required=True)
    parser.add_argument("--version-header", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    report = Report("gtk", args.out)
    report.scenario = "lifecycle"
    report.screenshot = screenshot
    gtk = driver.GtkDriver(["--program", args.program, "--out", args.out] +
                           (["--sanitize"] if args.sanitize else []))
    a11y.pyatspi.Registry.registerEventListener(on_window_destroy, "window:destroy")
    command_line(read_version(args.version_header))
    second_start()
    destroyed_from_outside()
    ended_by_signal(signal.SIGINT, False)
    ended_by_signal(signal.SIGTERM, True)
    lost_display()
    a11y.pump()
    report.log("%d checks, %d failed" % (report.checks, report.failures))
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
