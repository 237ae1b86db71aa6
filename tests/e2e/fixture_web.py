#!/usr/bin/env python3
"""A stand-in for the web, for end-to-end runs and the demo.

Listens on a loopback port and speaks as an HTTP proxy: the program's http_proxy points here, it
opens CONNECT tunnels (or sends absolute-URI requests), and every page it asks for is made up on
the spot: the search engine's result page, a movie's title page, plot-summary page and
user-comments page, and a poster image. Movies are derived from the search words, so any file
name gets a believable lookup. A search containing "Unfindable" finds nothing.

With --tls-dir (the tests' certificate authority and its server certificate), a CONNECT to
api.themoviedb.org or image.tmdb.org is answered over TLS as TMDB's API would answer: a search
finds one movie made up from its query (none for "Unfindable"), with details, credits, a review,
the configuration and a poster.

Every request is appended to the log file as one JSON line: {"host": ..., "path": ...}.

Tests can slow every answer down (--delay) or hold each search until they release it
(--hold-searches), so that what the program shows while a lookup waits can be looked at. A request
sent to the server directly (not through it as a proxy) for /__fixture/release lets one held
search through; such control requests are not logged.
"""

import argparse
import json
import os
import socketserver
import ssl
import struct
import threading
import time
import urllib.parse
import zlib

DATABASE_HOST = "www.imdb.com"
POSTER_HOST = "posters.fixture.test"
API_HOST = "api.themoviedb.org"
IMAGE_HOST = "image.tmdb.org"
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


def tmdb_id(words):
    return zlib.crc32(words.lower().encode("utf-8")) % 1000000 + 1


TMDB_WORDS = {}


def tmdb_facts(movie):
    """A TMDB movie's facts, from the query that found it."""
    words, year = TMDB_WORDS.get(movie, ("Movie %d" % movie, 1950 + movie % 70))
    return {"title": words.title(), "year": year,
            "colour": ((movie * 37) % 256, (movie * 91) % 256, (movie * 53) % 256)}


def tmdb_respond(host, target):
    """TMDB's answer to a request of the API or the image host: (status, type, body)."""
    parsed = urllib.parse.urlsplit(target)
    query = dict(urllib.parse.parse_qsl(parsed.query))
    parts = parsed.path.strip("/").split("/")

    def json_answer(value):
        return 200, "application/json;charset=utf-8", json.dumps(value).encode("utf-8")

    if host == IMAGE_HOST and parsed.path.startswith("/t/p/w500/") and parsed.path.endswith(".png"):
        movie = int(parts[-1][:-4])
        return 200, "image/png", png(200, 300, tmdb_facts(movie)["colour"])
    if host == API_HOST and parsed.path == "/3/configuration":
        return json_answer({"images": {"secure_base_url": "https://%s/t/p/" % IMAGE_HOST}})
    if host == API_HOST and parsed.path == "/3/search/movie":
        words = query.get("query", "")
        if "unfindable" in words.lower():
            return json_answer({"page": 1, "results": [], "total_results": 0})
        movie = tmdb_id(words)
        if query.get("year", "").isdigit():
            TMDB_WORDS[movie] = (words, int(query["year"]))
        else:
            TMDB_WORDS[movie] = (words, tmdb_facts(movie)["year"])
        facts = tmdb_facts(movie)
        return json_answer({"page": 1, "results": [{
            "id": movie, "title": facts["title"], "original_title": facts["title"],
            "release_date": "%d-06-01" % facts["year"]}], "total_results": 1})
    if host == API_HOST and len(parts) == 3 and parts[:2] == ["3", "movie"] and parts[2].isdigit():
        movie = int(parts[2])
        facts = tmdb_facts(movie)
        return json_answer({
            "id": movie, "title": facts["title"], "original_title": facts["title"],
            "release_date": "%d-06-01" % facts["year"], "tagline": "A tagline for %s." % facts["title"],
            "overview": "The overview of %s. It goes on." % facts["title"], "vote_average": 7.26,
            "vote_count": 1200, "poster_path": "/%d.png" % movie,
            "credits": {"cast": [{"name": "Ann Example", "character": "Herself"}], "crew": []},
            "reviews": {"page": 1, "results": [{"author": "A Reviewer", "content": "**Good** film."}]}})
    return 404, "application/json", b'{"status_code":34,"success":false}'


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
            if host.split(":")[0] in (API_HOST, IMAGE_HOST) and self.server.tls:
                self.serve_tmdb(host.split(":")[0])
                return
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


    def serve_tmdb(self, host):
        """The tunnel's far end is TMDB: TLS with the test authority's certificate."""
        self.wfile.flush()
        try:
            connection = self.server.tls.wrap_socket(self.connection, server_side=True)
        except (ssl.SSLError, OSError):
            return  # the program refused the certificate: nothing was asked
        self.rfile = connection.makefile("rb")
        self.wfile = connection.makefile("wb")
        head = self.read_head()
        if not head:
            return
        target = (head[0].split(" ") + ["", ""])[1]
        self.server.log_request(host, target)
        time.sleep(self.server.delay)
        self.answer(*tmdb_respond(host, target))
        self.wfile.flush()
        try:
            connection.unwrap()
        except (ssl.SSLError, OSError):
            pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, log_path, delay=0.0, hold_searches=False, tls_dir=None):
        super().__init__(address, Handler)
        self.tls = None
        if tls_dir:
            self.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            self.tls.set_alpn_protocols(["http/1.1"])
            self.tls.load_cert_chain(os.path.join(tls_dir, "server.pem"), os.path.join(tls_dir, "server-key.pem"))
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
    parser.add_argument("--tls-dir", help="answer for TMDB's hosts with server.pem and server-key.pem from here")
    args = parser.parse_args()
    server = Server(("127.0.0.1", args.port), args.log, args.delay, args.hold_searches, args.tls_dir)
    if args.port_file:
        with open(args.port_file, "w") as port_file:
            port_file.write(str(server.server_address[1]))
    print("fixture web listening on 127.0.0.1:%d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
