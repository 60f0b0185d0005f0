#!/usr/bin/env python3
"""A static web server for the game's page, on 127.0.0.1 only and a port the system picks.

  serve.py DIRECTORY     serves DIRECTORY and prints its address; Ctrl+C ends it

The tests run it inside their own process (serve()), so it ends with them and no server is left behind.
"""
import functools
import http.server
import sys
import threading
import time

# Browsers compile WebAssembly as it streams in only when it comes with its own type.
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html", ".json": "application/json",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def do_GET(self):
        # A test may have the game's package of files come late, as over a slow network.
        if self.path.split("?")[0].endswith(".data"):
            time.sleep(self.server.data_delay)
        if not self.broken():
            super().do_GET()

    def do_HEAD(self):
        if not self.broken():
            super().do_HEAD()

    def broken(self):
        """Answers for a file a test has broken: an error status, a web page in its place ("page", as a
        site that answers every address with its home page), or no answer at all ("drop": the connection
        closed, as when the network is gone)."""
        fault = self.server.broken.get(self.path.split("?")[0].rsplit("/", 1)[-1])
        if fault == "drop":
            self.close_connection = True
        elif fault == "page":
            body = b"<!DOCTYPE html><html><body>Welcome to our site</body></html>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if self.command == "GET":
                self.wfile.write(body)
        elif fault is not None:
            self.send_error(fault)
        return fault is not None

    def end_headers(self):
        # Every run of a test gets the files as they are now, never a copy a browser kept.
        self.send_header("Cache-Control", "no-store")
        for name, value in self.server.headers.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.log:
            self.server.log.write("%s\n" % (format % args))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    log = None
    data_delay = 0.0

    def handle_error(self, request, client_address):
        # A browser closed while a file was still on its way is no fault of the page's.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def serve(directory, log=None, data_delay=0.0, broken=None, headers=None):
    """Starts serving DIRECTORY in a thread of this process, each package of files (.data) DATA_DELAY
    seconds late; returns the server and its address. BROKEN maps file names to the error status they are
    answered with, or to "drop" for no answer; HEADERS are sent with every answer."""
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
    server.log = log
    server.data_delay = data_delay
    server.broken = dict(broken or {})
    server.headers = dict(headers or {})
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    server, url = serve(argv[1], sys.stderr)
    print(url, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.shutdown()


if __name__ == "__main__":
    main(sys.argv)
