#!/usr/bin/env python3
"""A stand-in for the web, for end-to-end runs and the demo.

Listens on a loopback port and speaks as an HTTP proxy: the program's http_proxy points here, it
opens CONNECT tunnels (or sends absolute-URI requests), and every page it asks for is made up on
the spot: the search engine's result page, a movie's title page, plot-summary page and
user-comments page, and a poster image. Movies are derived from the search words, so any file
name gets a believable lookup. A search containing "Unfindable" finds nothing.

Every request is appended to the log file as one JSON line: {"host": ..., "path": ...}.

Tests can slow every answer down (--delay) or hold each search until they release it
(--hold-searches), so that what the program shows while a lookup waits can be looked at. A request
sent to the server directly (not through it as a proxy) for /__fixture/release lets one held
search through; such control requests are not logged.
"""

import argparse
import json
import socketserver
import struct
import threading
import time
import urllib.parse
import zlib

DATABASE_HOST = "www.imdb.com"
POSTER_HOST = "posters.fixture.test"
CONTROL_PREFIX = "/__fixture/"
HELD_SEARCH_LIMIT = 120  # seconds; a forgotten release must not hang the server for ever

log_lock = threading.Lock()


def movie_id(words):
    return "tt%07d" % (zlib.crc32(words.lower().encode("utf-8")) % 10000000)


def movie_facts(tt, words=None):
    """The facts of a movie; words are the search words that found it (remembered by default)."""
    n = int(tt[2:])
    words = words or MOVIE_WORDS.get(tt, "Movie %d" % n)
    return {
        "title": "%s (%d)" % (words.title(), 1950 + n % 70),
        "rating": "%d.%d/10" % (4 + n % 6, n % 10),
        "synopsis": "%s is a story about people who keep going when things go wrong. " % words.title(),
        "colour": ((n * 37) % 256, (n * 91) % 256, (n * 53) % 256),
    }


MOVIE_WORDS = {}


def search_page(query):
    words = urllib.parse.unquote_plus(query.split("+imdb")[0])
    body = "<html><head><title>%s - Search</title></head><body>\n" % words
    if "unfindable" not in words.lower():
        tt = movie_id(words)
        MOVIE_WORDS[tt] = words
        body += '<h3><a href="http://www.imdb.com/title/%s/" class="l">%s - IMDb</a></h3>\n' % (tt, words)
        body += '<div>Also: <a href="http://www.imdb.com/title/%s/plotsummary">Plot</a></div>\n' % tt
    else:
        body += "<p>Your search did not match any documents.</p>\n"
    return body + "</body></html>\n"


def cast_rows(tt):
    people = [("Ann Example", "Herself"), ("Bob Placeholder", "The Driver"),
              ("Carla Someone-With-A-Long-Name", "Dr. Night"), ("Dev Null", "Guard #2")]
    rows = []
    for i, (name, character) in enumerate(people, 1):
        click = "onclick=\"(new Image()).src='/rg/castlist/position-%d/b.gif?link=/name/nm%d/';\"" % (i, i)
        rows.append(
            '<tr><td class="hs"><a href="/name/nm%d/" %s><img src="/x.gif" width="23"></a></td>'
            '<td class="nm"><a href="/name/nm%d/" %s>%s</a></td><td class="ddd"> ... </td>'
            '<td class="char"><a href="/character/ch%d/">%s</a></td></tr>' % (i, click, i, click, name, i, character))
    return "\n".join(rows)


def title_page(tt):
    facts = movie_facts(tt)
    return (
        "<html><head><title>%(title)s</title>\n"
        '<meta name="description" content="%(synopsis)sVisit IMDb for photos, showtimes, and more.">\n'
        "<script>var __vrtg = '%(rating)s';</script></head><body>\n"
        '<a name="poster" href="/media/%(tt)s" title="%(title)s"><img border="0" alt="poster" '
        'src="http://%(poster)s/%(tt)s.png" height="140" width="95"></a>\n'
        '<table class="cast">\n%(cast)s\n<tr><td class="nm"><a href="/full" '
        "onclick=\"(new Image()).src='/rg/more';\">more</a></td></tr></table>\n"
        "</body></html>\n" % dict(facts, tt=tt, poster=POSTER_HOST, cast=cast_rows(tt)))


def plot_page(tt):
    facts = movie_facts(tt)
    return (
        "<html><head><title>%(title)s - Plot summary</title></head><body>\n"
        '<p class="plotpar">\nWhen the last train leaves, %(title)s follows a night watchman and the '
        "stranger he lets on board, across a city that never quite sleeps. <i>Written by "
        '<a href="/SearchPlotWriters?w=a">someone@example.test</a></i></p>\n\n'
        '<p class="plotpar">A second summary: two people, one timetable, and a long way home before '
        "morning.</p>\n<hr>\n</body></html>\n" % facts)


def comments_page(tt):
    reviews = [("A quiet gem", "I did not expect much.<br>It stayed with me for days."),
               ("Too slow for me", "Beautiful to look at, but I fell asleep twice.")]
    parts = ["<html><head><title>User comments</title></head><body>"]
    for i, (heading, body) in enumerate(reviews, 1):
        parts.append(
            "<small>%d out of %d people found the following comment useful:-</small><br>\n"
            '<a href="/user/ur%d/"><b>%s</b></a>, <small>1 January 2005</small><br>\n'
            "<p><b>*** This comment may contain spoilers ***</b></p>\n<p>\n%s\n</p>\n" % (i, i + 3, i, heading, body))
    return "\n".join(parts) + "</body></html>\n"


def png(width, height, rgb):
    row = b"\x00" + bytes(rgb) * width
    raw = zlib.compress(row * height)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def respond(host, path):
    """Returns (status, content type, body bytes) for a request."""
    host = host.split(":")[0].lower()
    if path.startswith("/search?q="):
        return 200, "text/html", search_page(path[len("/search?q="):]).encode("latin-1", "replace")
    if host == POSTER_HOST and path.endswith(".png"):
        tt = path.strip("/")[:-4]
        return 200, "image/png", png(200, 300, movie_facts(tt)["colour"])
    parts = path.strip("/").split("/")
    if host == DATABASE_HOST and len(parts) >= 2 and parts[0] == "title":
        tt, page = parts[1], (parts[2] if len(parts) > 2 else "")
        pages = {"": title_page, "plotsummary": plot_page, "usercomments": comments_page}
        if page in pages:
            return 200, "text/html", pages[page](tt).encode("latin-1", "replace")
    return 404, "text/html", b"<html><body>Not found</body></html>"


class Handler(socketserver.StreamRequestHandler):
    def read_head(self):
        lines = []
        while True:
            line = self.rfile.readline(65536)
            if not line or line in (b"\r\n", b"\n"):
                return lines
            lines.append(line.decode("latin-1").rstrip("\r\n"))

    def answer(self, status, kind, body):
        reason = "OK" if status == 200 else "Not Found"
        self.wfile.write(("HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                          % (status, reason, kind, len(body))).encode("latin-1") + body)

    def handle(self):
        head = self.read_head()
        if not head:
            return
        method, target, _ = (head[0].split(" ") + ["", ""])[:3]
        if target.startswith(CONTROL_PREFIX):
            self.answer(*self.server.control(target[len(CONTROL_PREFIX):]))
            return
        host = ""
        if method == "CONNECT":
            host = target
            self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
            head = self.read_head()
            if not head:
                return
            method, target, _ = (head[0].split(" ") + ["", ""])[:3]
        for line in head[1:]:
            if line.lower().startswith("host:") and not host:
                host = line[5:].strip()
        if target.startswith("http://"):
            parsed = urllib.parse.urlsplit(target)
            host, target = parsed.netloc, parsed.path + ("?" + parsed.query if parsed.query else "")
        self.server.log_request(host, target)
        if target.startswith("/search?q="):
            self.server.wait_for_release()
        time.sleep(self.server.delay)
        self.answer(*respond(host, target))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, log_path, delay=0.0, hold_searches=False):
        super().__init__(address, Handler)
        self.log_path = log_path
        self.delay = delay
        self.hold_searches = hold_searches
        self.releases = threading.Semaphore(0)

    def wait_for_release(self):
        if self.hold_searches:
            self.releases.acquire(timeout=HELD_SEARCH_LIMIT)

    def control(self, command):
        """Answers a control request: "release" lets one held search (or the next one) through."""
        if command == "release":
            self.releases.release()
            return 200, "text/plain", b"released\n"
        return 404, "text/plain", b"unknown control request\n"

    def log_request(self, host, path):
        if self.log_path:
            with log_lock, open(self.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps({"host": host.split(":")[0], "path": path}) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file", help="write the port here once listening")
    parser.add_argument("--log", help="append one JSON line per request here")
    parser.add_argument("--delay", type=float, default=0.0, help="seconds to wait before each answer")
    parser.add_argument("--hold-searches", action="store_true",
                        help="hold every search until a request for %srelease" % CONTROL_PREFIX)
    args = parser.parse_args()
    server = Server(("127.0.0.1", args.port), args.log, args.delay, args.hold_searches)
    if args.port_file:
        with open(args.port_file, "w") as port_file:
            port_file.write(str(server.server_address[1]))
    print("fixture web listening on 127.0.0.1:%d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
