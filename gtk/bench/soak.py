"""A soak of the GTK program, figures and not a test: many two-person games in one process,
played with real clicks, with the program's resident memory, open file descriptors and X
resources (xrestop) sampled as they go.

  soak.py --program PATH --out FOLDER [--games N] [--every N] [--seed N]

Each game starts from ゲーム → 開始 with 人間 as the opponent, and goes on with a random legal
move for the side to move, each click waited for until its disc shows, every pass notice and
the result answered with OK. A sample is taken before the first game and after every --every
games; the samples go to samples.tsv and figures.txt. The game's picture and texts are the
suite's business: here they are only waited for."""

import argparse
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import bench  # noqa: E402
import driver as gtk_driver  # noqa: E402
import expectations as expect  # noqa: E402
import picture  # noqa: E402
import referee  # noqa: E402

# The xrestop counts sampled, in the order of its report.
X_RESOURCES = ("windows", "GCs", "pixmaps", "pictures", "glyphsets", "fonts", "cursors",
               "pixmap bytes")

figures = None


def say(line):
    figures.write(line + "\n")
    figures.flush()


def x_resources(pid):
    """The program's X resources as xrestop reports them, by name."""
    output = subprocess.run(["xrestop", "-b", "-m", "1"], capture_output=True, text=True,
                            timeout=30).stdout
    counts, mine = {}, False
    for line in output.splitlines():
        if not line.startswith("\t"):
            mine = "PID:%d " % pid in line.replace("PID: ", "PID:") + " "
            continue
        name, _, value = line.strip().partition(":")
        name = name.strip()
        if mine and name in X_RESOURCES:
            counts[name] = int(value.strip().lstrip("~"))
    return counts


def sample(pid, games):
    rss = bench.resident_kb(pid)[0]
    descriptors = len(os.listdir("/proc/%d/fd" % pid))
    resources = x_resources(pid)
    return [games, rss, descriptors] + [resources.get(name, -1) for name in X_RESOURCES]


def new_two_person_game(driver):
    driver.call("menu", expect.GAME_MENU, expect.START_ITEM, "mouse")
    box = gtk_driver.wait_for(lambda: driver.call("boxes")["boxes"])
    if not box:
        return False
    driver.call("click_control", box[0]["id"], expect.VS_HUMAN)
    gtk_driver.wait_for(lambda: [c for c in driver.call("controls", box[0]["id"])["controls"]
                             if c["id"] == expect.VS_HUMAN and c["checked"]])
    driver.call("click_control", box[0]["id"], expect.OK)
    return gtk_driver.wait_for(lambda: not driver.call("boxes")["boxes"]) is not None


def play_game(driver, generator, number):
    situation = "game %d" % number
    if not new_two_person_game(driver):
        return False
    position, turn = referee.start_position(), referee.BLACK
    while True:
        moves = referee.legal_moves(position, turn)
        square = moves[generator.randrange(len(moves))]
        after = referee.play(position, square, turn)
        outcome, following, text = referee.after_move(after, turn)
        driver.call("click", *picture.square_centre(square))
        # A message opens over the middle of the board: the message itself shows the move.
        if outcome == referee.GOES_ON and bench.wait_for_disc(driver, square, turn) is None:
            say("%s: %s to move, %s clicked in\n%s" % (situation, referee.COLOUR_NAME[turn],
                                                     referee.square_name(square),
                                                     referee.diagram(position)))
            return False
        position = after
        if outcome != referee.GOES_ON:
            message = gtk_driver.wait_for(lambda: [b for b in driver.call("boxes")["boxes"]
                                               if b["texts"] == [text]])
            if not message:
                say("%s: no message \"%s\"" % (situation, text))
                return False
            driver.call("click_control", message[0]["id"], expect.OK)
            gtk_driver.wait_for(lambda: not driver.call("boxes")["boxes"])
        if outcome == referee.GAME_OVER:
            return True
        turn = following


def confirm_exit(driver):
    driver.call("menu", expect.GAME_MENU, expect.EXIT_ITEM, "mouse")
    box = gtk_driver.wait_for(lambda: [b for b in driver.call("boxes")["boxes"]
                                   if b["title"] == expect.EXIT_TITLE])
    if not box:
        return False
    driver.call("click_control", box[0]["id"], expect.YES)
    return driver.call("exit_status", expect.EXIT_TIMEOUT_MS) == {"ended": True, "code": 0}


def describe(samples):
    """First, after the first game, and last sample, and the largest rise in the second half."""
    names = ["resident KB", "file descriptors"] + list(X_RESOURCES)
    first, last = samples[0], samples[-1]
    settled = samples[1] if len(samples) > 1 else first
    half = samples[len(samples) // 2:]
    for i, name in enumerate(names, start=1):
        say("  %-17s start %9d, after game %d %9d, after game %d %9d; range over the last "
            "%d samples %d..%d" % (name, first[i], settled[0], settled[i], last[0], last[i],
                                   len(half), min(s[i] for s in half),
                                   max(s[i] for s in half)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--games", type=int, default=1000)
    parser.add_argument("--every", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    global figures
    figures = open(os.path.join(args.out, "figures.txt"), "a", encoding="utf-8")
    bench.figures = figures
    driver = gtk_driver.GtkDriver(["--program", args.program, "--out", args.out])
    started = driver.call("start", {})
    if "error" in started:
        say("the program did not start (%s); see %s" % (started["error"], args.out))
        return 1
    pid = driver.program.pid
    generator = random.Random(args.seed)
    samples = [sample(pid, 0)]
    table = open(os.path.join(args.out, "samples.tsv"), "w", encoding="utf-8")
    table.write("\t".join(["games", "resident KB", "fds"] + list(X_RESOURCES)) + "\n")
    table.write("\t".join(map(str, samples[0])) + "\n")
    say("soak: %d two-person games, a sample every %d (seed %d)" % (args.games, args.every,
                                                                    args.seed))
    played = 0
    for number in range(1, args.games + 1):
        if not play_game(driver, generator, number):
            say("game %d did not go as planned" % number)
            break
        played = number
        if number % args.every == 0 or number == 1:
            samples.append(sample(pid, number))
            table.write("\t".join(map(str, samples[-1])) + "\n")
            table.flush()
            if number % (args.every * 10) == 0:
                say("after game %d: %s" % (number, samples[-1][1:]))
    say("%d games played in one process" % played)
    describe(samples)
    ok = played == args.games and confirm_exit(driver)
    driver.call("stop")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
