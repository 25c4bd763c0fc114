"""A front end as the suite sees it: the verbs of protocol.md. A driver is asked with
call(verb, arguments...) and answers with the reply's object; a verb it lacks answers
{"unsupported": why}, an input it could not give raises DriverError.

LineDriver speaks the line protocol with an agent process (JSON arrays in, JSON objects out);
a driver in the suite's own process subclasses Driver and answers from its methods."""

import json
import subprocess


class DriverError(Exception):
    pass


class Driver:
    front_end = "?"
    # Checks that only this platform can make: a list of functions per point of a scenario,
    # each called with (driver, play) where play is the running scenario (see steps.py).
    PLATFORM_CHECKS = {}

    def call(self, verb, *arguments):
        method = getattr(self, "verb_" + verb, None)
        if method is None:
            return {"unsupported": "the %s driver has no %s" % (self.front_end, verb)}
        reply = method(*arguments)
        if "error" in reply:
            raise DriverError("%s: %s" % (verb, reply["error"]))
        return reply

    def platform_checks(self, point, play):
        for check in self.PLATFORM_CHECKS.get(point, []):
            check(self, play)

    def close(self):
        pass


class LineDriver(Driver):
    """An agent that reads requests on its standard input and writes replies on its standard
    output, one line each."""

    def __init__(self, command, env=None, stderr=None):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=stderr, env=env)
        self.front_end = LineDriver.call(self, "hello")["front_end"]

    def call(self, verb, *arguments):
        line = json.dumps([verb] + list(arguments), ensure_ascii=False) + "\n"
        try:
            self.process.stdin.write(line.encode("utf-8"))
            self.process.stdin.flush()
            answer = self.process.stdout.readline()
        except OSError as failure:
            raise DriverError("%s: the agent is gone (%s)" % (verb, failure))
        if not answer:
            raise DriverError("%s: the agent ended (exit code %s)" % (verb, self.process.poll()))
        reply = json.loads(answer.decode("utf-8"))
        if "error" in reply:
            raise DriverError("%s: %s" % (verb, reply["error"]))
        return reply

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("quit")
            except DriverError:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
