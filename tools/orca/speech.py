"""What Orca said, read from its debug log as tools/orca/session has it written.

Orca logs each utterance as a line "HH:MM:SS.ffffff - SPEECH OUTPUT: 'TEXT'" (the voice's settings
or name after it), a text with line breaks going on in lines indented by 18 blanks. Times
here are seconds since the epoch, as time.time() gives them.

A driver written in Python reads the log with Speech; one in another language runs

  speech.py LOG

which writes every utterance, as Orca says it, as a line of JSON: {"at": SECONDS, "text": TEXT}."""

import datetime
import json
import os
import re
import sys
import time

UTTERANCE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - SPEECH OUTPUT: '(.*)'(?:\s*\{.*\}| .*)?$",
                       re.DOTALL)
CONTINUATION = " " * 18
FOLLOW_PAUSE_S = 0.005


class Utterance:
    def __init__(self, at, text):
        self.at, self.text = at, text

    def __repr__(self):
        return "%.3f %r" % (self.at, self.text)


def time_of_day(hours, minutes, seconds, micros):
    """The moment of today (or of yesterday, just after midnight) at this time of day."""
    now = datetime.datetime.now()
    moment = now.replace(hour=hours, minute=minutes, second=seconds, microsecond=micros)
    if moment - now > datetime.timedelta(hours=12):
        moment -= datetime.timedelta(days=1)
    return moment.timestamp()


class Speech:
    """Everything Orca has said so far, read on from the log as it grows."""

    def __init__(self, log_path=None):
        self.path = log_path or os.environ["SORAKUSU_ORCA_LOG"]
        self.file = open(self.path, encoding="utf-8", errors="replace")
        self.partial = ""
        self.entry = None
        self.said = []

    def take(self, entry):
        """One log entry, its continuation lines joined: an utterance when it is one."""
        match = UTTERANCE.match(entry)
        if match is None:
            return False
        hours, minutes, seconds, micros = (int(group) for group in match.groups()[:4])
        self.said.append(Utterance(time_of_day(hours, minutes, seconds, micros),
                                   match.group(5)))
        return True

    def read(self):
        """Reads what was written since the last call; returns the whole list of utterances."""
        self.partial += self.file.read()
        lines = self.partial.split("\n")
        self.partial = lines.pop()
        for line in lines:
            if line.startswith(CONTINUATION) and self.entry is not None:
                self.entry += "\n" + line[len(CONTINUATION):]
            else:
                self.entry = line
            # An utterance's entry is taken once it is complete: its closing quote has come.
            if self.take(self.entry):
                self.entry = None
        return self.said


def follow(log_path):
    speech = Speech(log_path)
    written = 0
    while True:
        said = speech.read()
        for utterance in said[written:]:
            print(json.dumps({"at": utterance.at, "text": utterance.text}, ensure_ascii=False),
                  flush=True)
        written = len(said)
        time.sleep(FOLLOW_PAUSE_S)


if __name__ == "__main__":
    follow(sys.argv[1])
