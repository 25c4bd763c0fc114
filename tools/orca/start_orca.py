"""Starts Debian's Orca with its debug log written line by line, so that what it says can be
read while it runs (Orca's own --debug-file is written in blocks of 8 KB).

  start_orca.py LOG_FILE [ORCA OPTIONS]

Only Orca's informative messages go to the log, every utterance ("SPEECH OUTPUT: '...'")
among them, each with the time of day it was said."""

import runpy
import sys

from orca import debug

ORCA = "/usr/bin/orca"

debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
sys.argv = [ORCA] + sys.argv[2:]
runpy.run_path(ORCA, run_name="__main__")
