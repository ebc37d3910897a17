#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A loopback SMTP server (aiosmtpd) for the feedback tests: each accepted message is written
# to --out as N.eml (the data as received, dots already unstuffed) and N.env (sender and
# recipients, one a line).
import argparse, os, signal, threading, time
from aiosmtpd.controller import Controller


class Sink:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        n = self.count
        self.count += 1
        with open(os.path.join(self.out, "%d.eml.part" % n), "wb") as f:
            f.write(envelope.original_content)
        with open(os.path.join(self.out, "%d.env" % n), "w") as f:
            f.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        os.rename(os.path.join(self.out, "%d.eml.part" % n), os.path.join(self.out, "%d.eml" % n))
        return "250 Message accepted"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    controller = Controller(Sink(a.out), hostname="127.0.0.1", port=a.port)
    controller.start()
    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: done.set())
    done.wait(600)  # ends by itself after ten minutes
    controller.stop()


if __name__ == "__main__":
    main()
