"""Figures of the GTK program, not tests: nothing here passes or fails on time.

  bench.py --program PATH --bare PATH --engine PATH --out FOLDER [--starts N] [--games N]

- exec -> first painted frame, the game against a bare GtkWindow built the same way (a
  GtkApplication of its own, registered on the same session bus); each start is timed to the end of the first capture that shows the window's pixels;
- resident memory of both once painted, and whether the GL stack was loaded;
- click -> painted frame: from the click's sending to the first capture showing the disc;
- the computer's reply delay: from the human's click, as an interval between the start of
  the last capture that did not show the reply and the end of the first that did."""

import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import a11y  # noqa: E402
import driver as gtk_driver  # noqa: E402
import expectations as expect  # noqa: E402
import picture  # noqa: E402
import referee  # noqa: E402
import xscreen  # noqa: E402

STARTUP_TIMEOUT_MS = 30000
SETTLE_MS = 500
PROBE = 4  # the side of the square of pixels polled for the first frame
GL_LIBRARIES = ("libGL", "libEGL", "libLLVM", "libgallium")
GAME = "ソラクス"
# The bare window as the game starts: a GtkApplication too, and without GDK's GL probe.
BARE_AS_GAME = "bare, GDK_GL=disable"


figures = None


def say(line):
    """A line of figures, into figures.txt (which the session shows as it grows)."""
    figures.write(line + "\n")
    figures.flush()


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def summary(values):
    return "median %.1f, p90 %.1f, min %.1f, max %.1f (n = %d)" % (
        statistics.median(values), percentile(values, 0.9), min(values), max(values),
        len(values))


def resident_kb(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return int(fields["VmRSS"].split()[0]), int(fields["VmHWM"].split()[0])


def gl_loaded(pid):
    with open("/proc/%d/maps" % pid) as maps:
        text = maps.read()
    return sorted({name for name in GL_LIBRARIES if name in text})


def first_frame(path, point, painted, env):
    """Starts path; returns (ms to the end of the first capture showing painted pixels at
    point, the process)."""
    started = xscreen.now_ms()
    process = subprocess.Popen([path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    while xscreen.now_ms() - started < STARTUP_TIMEOUT_MS:
        picture = xscreen.capture(point[0], point[1], PROBE, PROBE)
        done = xscreen.now_ms()
        if picture is not None and painted(picture):
            return done - started, process
    return None, process


def stop(process):
    process.terminate()
    process.wait()


def startup(args):
    """The two programs started in turn, so that both see the same machine."""
    env = dict(os.environ)
    # A point inside the disc box of the board's first square (53 to 100 on both axes of the
    # board) for any menu bar from 15 to 35 pixels high: the ground's green.
    point = (70, 90)
    green = bytes(expect.GROUND[::-1] + (0,)) * (PROBE * PROBE)  # as X gives it: BGRX
    root_colour = xscreen.capture(point[0], point[1], PROBE, PROBE).data
    # The game turns GDK's GL probe off itself; the bare window is started both ways.
    no_gl = dict(env, GDK_GL="disable")
    kinds = {
        "bare GtkWindow": (args.bare, lambda picture: picture.data != root_colour, env),
        BARE_AS_GAME: (args.bare, lambda picture: picture.data != root_colour, no_gl),
        GAME: (args.program, lambda picture: picture.data == green, env),
    }
    times = {name: [] for name in kinds}
    memory = {}
    for _ in range(args.starts):
        for name, (path, painted, kind_env) in kinds.items():
            elapsed, process = first_frame(path, point, painted, kind_env)
            if elapsed is not None:
                times[name].append(elapsed)
            if name not in memory:
                xscreen.pause_ms(SETTLE_MS)
                memory[name] = resident_kb(process.pid) + (gl_loaded(process.pid),)
            stop(process)
    say("exec -> first painted frame, ms:")
    for name, values in times.items():
        say("  %-22s %s" % (name, summary(values) if values else "never painted"))
    if times[GAME] and times[BARE_AS_GAME]:
        say("  %s / %s, medians of this run: %.2f" % (
            GAME, BARE_AS_GAME,
            statistics.median(times[GAME]) / statistics.median(times[BARE_AS_GAME])))
    say("resident memory once painted:")
    for name, (rss, peak, gl) in memory.items():
        say("  %-22s %.1f MB (peak %.1f MB), GL libraries loaded: %s" % (
            name, rss / 1024.0, peak / 1024.0, ", ".join(gl) or "none"))


def disc_box(driver, square):
    left, top = (picture.box_origin(line) for line in square)
    return (driver.origin[0] + left, driver.origin[1] + top, picture.DIAMETER, picture.DIAMETER)


def shows_disc(driver, square, colour):
    shot = xscreen.capture(*disc_box(driver, square))
    return shot is not None and gtk_driver.rgb(shot.data) == b"".join(picture.DISC_ROWS[colour])


def wait_for_disc(driver, square, colour):
    """(start of the last capture without the disc or None, end of the first with it)."""
    last_absent = None
    deadline = xscreen.now_ms() + STARTUP_TIMEOUT_MS
    while xscreen.now_ms() < deadline:
        before = xscreen.now_ms()
        if shows_disc(driver, square, colour):
            return last_absent, xscreen.now_ms()
        last_absent = before
    say("the disc on %s never showed" % referee.square_name(square))
    return None


def answer_boxes(driver):
    """Answers every box that opens within a moment with OK, the top one first."""
    deadline = xscreen.now_ms() + SETTLE_MS
    while xscreen.now_ms() < deadline:
        for box in driver.call("boxes")["boxes"]:
            driver.call("click_control", box["id"], expect.OK)
            deadline = xscreen.now_ms() + SETTLE_MS
        xscreen.pause_ms(20)


def games(args, engine):
    clicks, replies_by, replies_after = [], [], []
    driver = gtk_driver.GtkDriver(["--program", args.program, "--out", args.out])
    for number in range(args.games):
        driver.call("start", {})
        driver.call("menu", expect.GAME_MENU, expect.START_ITEM, "mouse")
        box = gtk_driver.wait_for(lambda: driver.call("boxes")["boxes"])
        driver.call("click_control", box[0]["id"], expect.OK)
        # A click sent while the dialog is still open would land on the disabled main window.
        gtk_driver.wait_for(lambda: not driver.call("boxes")["boxes"])
        steps = referee.plan_game(engine, referee.BLACK, referee.BLACK, 100 + number,
                                  referee.start_position())
        human_by = None
        click_sent = None
        timed = False  # the next reply follows a click the benchmark timed
        for step in steps:
            if step.mover == referee.BLACK:
                click_sent = driver.call("click", *picture.square_centre(step.square))["sent"]
                shown = wait_for_disc(driver, step.square, step.mover)
                if shown is None:
                    break
                human_by = shown[1]
                clicks.append(human_by - click_sent)
                timed = True
            else:
                shown = wait_for_disc(driver, step.square, step.mover)
                if shown is None:
                    break
                if timed:
                    replies_by.append(shown[1] - click_sent)
                    if shown[0] is not None:
                        replies_after.append(shown[0] - human_by)
                timed = False
            if step.outcome != referee.GOES_ON:
                # A pass notice or the result, answered; a reply after a pass counts from the
                # tick before, not from a click, so it is left out of the figures.
                answer_boxes(driver)
                timed = False
                if step.outcome == referee.GAME_OVER:
                    break
        driver.call("stop")
    say("click -> painted disc, ms: %s" % summary(clicks))
    say("computer's reply after the click, certainly shown by, ms: %s" % summary(replies_by))
    if replies_after:
        say("computer's reply after the human's disc showed, certainly not before, ms: %s" %
              summary(replies_after))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--engine", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--starts", type=int, default=20)
    parser.add_argument("--games", type=int, default=2)
    args = parser.parse_args()
    global figures
    figures = open(os.path.join(args.out, "figures.txt"), "a", encoding="utf-8")
    xscreen.connect()
    engine = referee.Engine(args.engine)
    startup(args)
    games(args, engine)
    engine.close()
    a11y.pump()
    return 0


if __name__ == "__main__":
    sys.exit(main())
