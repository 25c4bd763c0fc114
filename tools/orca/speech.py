"""What Orca said, read from its debug log as tools/orca/session has it written, and the keys of
a blind player, sent by xdotool with the time each went.

Orca logs each utterance as a line "HH:MM:SS.ffffff - SPEECH OUTPUT: 'TEXT'" (the voice's settings
or name after it), a text with line breaks going on in lines indented by 18 blanks. Times
here are seconds since the epoch, as time.time() gives them."""

import datetime
import os
import re
import subprocess
import time

UTTERANCE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - SPEECH OUTPUT: '(.*)'(?:\s*\{.*\}| .*)?$",
                       re.DOTALL)
CONTINUATION = " " * 18
POLL_S = 0.01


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

    def since(self, moment):
        return [said for said in self.read() if said.at >= moment]

    def wait_for(self, wanted, since, timeout_s):
        """The first utterance after since for which wanted(text) is true, or None."""
        deadline = time.time() + timeout_s
        while True:
            for said in self.since(since):
                if wanted(said.text):
                    return said
            if time.time() > deadline:
                return None
            time.sleep(POLL_S)

    def settle(self, quiet_s, timeout_s):
        """Waits until Orca has said nothing for quiet_s (at most timeout_s); returns the time."""
        deadline = time.time() + timeout_s
        while True:
            said = self.read()
            last = said[-1].at if said else 0
            now = time.time()
            if now - last >= quiet_s or now > deadline:
                return now
            time.sleep(POLL_S)


def press(key):
    """Sends one key (an xdotool name, "alt+g" for a combination) as a person types it;
    returns the time just before it went."""
    sent = time.time()
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
    return sent
