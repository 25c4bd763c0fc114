"""A front end as the suite sees it: its driver, a process of its own that answers the verbs of
protocol.md over the line protocol (JSON arrays in, JSON objects out, one line each). Every
front end's driver is started and spoken to the same way; the suite asks with
call(verb, arguments...) and gets the reply's object. A verb the driver lacks answers
{"unsupported": why}; a request it could not carry out raises DriverError."""

import json
import subprocess


class DriverError(Exception):
    pass


class Driver:
    def __init__(self, command, stderr):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=stderr)
        hello = self.call("hello")
        self.front_end = hello["front_end"]
        self.verbs = set(hello.get("verbs", []))

    def call(self, verb, *arguments):
        line = json.dumps([verb] + list(arguments), ensure_ascii=False) + "\n"
        try:
            self.process.stdin.write(line.encode("utf-8"))
            self.process.stdin.flush()
            answer = self.process.stdout.readline()
        except OSError as failure:
            raise DriverError("%s: the driver is gone (%s)" % (verb, failure))
        if not answer:
            raise DriverError("%s: the driver ended (exit code %s)" % (verb, self.process.poll()))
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
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
