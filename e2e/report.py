"""The suite's log, the same for every front end: one line per check, "ok   " or "FAIL " and
then the front end, the scenario and the step; a failure adds what was expected and what was
seen, and a screenshot. Checks that need a verb the front end's driver lacks are logged as
"--   " with the reason, once per scenario and verb, and counted."""

import os


class Report:
    def __init__(self, front_end, out_folder):
        self.front_end = front_end
        self.scenario = ""
        self.checks = 0
        self.failures = 0
        self.not_run = 0
        self.told = set()
        self.screens = os.path.join(out_folder, "screens")
        os.makedirs(self.screens, exist_ok=True)
        self.file = open(os.path.join(out_folder, "e2e.log"), "a", encoding="utf-8")
        self.screenshot = None  # set by the suite: takes a screenshot by name

    def log(self, line):
        self.file.write(line + "\n")
        self.file.flush()

    def where(self, what):
        return "[%s] %s, %s" % (self.front_end, self.scenario, what)

    def check(self, ok, what, expected="", saw=""):
        self.checks += 1
        if ok:
            self.log("ok   " + self.where(what))
            return True
        self.failures += 1
        self.log("FAIL " + self.where(what))
        if expected != "" or saw != "":
            self.log("     expected: " + indent(expected))
            self.log("     saw:      " + indent(saw))
        if self.screenshot is not None:
            name = "fail-%02d" % self.failures
            self.log("     screenshot: screens/%s.png" % name)
            self.screenshot(name)
        return False

    def skip(self, what, why):
        """A check that cannot run on this front end; logged once per scenario and reason."""
        self.not_run += 1
        if (self.scenario, why) not in self.told:
            self.told.add((self.scenario, why))
            self.log("--   %s (not run here: %s; the same below in this scenario)" % (
                self.where(what), why))

    def section(self, title):
        self.log("== [%s] %s" % (self.front_end, title))

    def summary(self, seconds):
        line = "[%s] %d checks, %d failed, %d not run on this front end, %.1f s" % (
            self.front_end, self.checks, self.failures, self.not_run, seconds)
        self.log(line)
        return line


def indent(text):
    return str(text).replace("\n", "\n     ")

