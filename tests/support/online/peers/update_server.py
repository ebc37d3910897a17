#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A loopback HTTP server for the update tests. Serves the files of --root and a few answers
# that real servers give when things go wrong; every request is logged as one JSON line.
#   /<path>/<name>          the file <name>, 200 with its length (404 when absent)
#   /status/<code>          that status with a small error page
#   /redirect/<n>/<name>    302 n times, then /<name>
#   /short/<name>           announces the full length, sends half, closes
#   /stall/<name>           announces the full length, sends half, then waits (30 s at most)
#   /empty                  200 with no body
import argparse, json, os, socket, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

args = None
log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def log_request_line(self):
        entry = {"path": self.path, "headers": {k: v for k, v in self.headers.items()}}
        with log_lock, open(args.log, "a") as f:
            f.write(json.dumps(entry) + "\n")

    def body_of(self, name):
        path = os.path.join(args.root, os.path.basename(name))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def send(self, code, body, length=None):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        self.log_request_line()
        parts = [p for p in self.path.split("?")[0].split("/") if p]
        # A request through a proxy carries the full address: keep its path only.
        if self.path.startswith("http://"):
            parts = parts[2:]
        if not parts:
            return self.send(404, b"<html>not here</html>")
        head = parts[0]
        if head == "status" and len(parts) > 1:
            return self.send(int(parts[1]), b"<html>error page</html>")
        if head == "redirect" and len(parts) > 2:
            n = int(parts[1])
            target = "/" + "/".join(parts[2:]) if n <= 1 else "/redirect/%d/%s" % (n - 1, "/".join(parts[2:]))
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            return
        if head == "empty":
            return self.send(200, b"")
        if head in ("short", "stall") and len(parts) > 1:
            body = self.body_of(parts[1])
            if body is None:
                return self.send(404, b"<html>not here</html>")
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            if head == "stall":
                end = time.time() + 30
                while time.time() < end:
                    time.sleep(0.1)
            self.close_connection = True
            return
        body = self.body_of(parts[-1])
        if body is None:
            return self.send(404, b"<html>not here</html>")
        return self.send(200, body)


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--log", required=True)
    args = p.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    # Ends by itself after ten minutes whatever happens to the test that started it.
    threading.Timer(600, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
