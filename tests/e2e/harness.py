"""Runs the real program under a virtual X server and watches it from outside.

A Session owns a temporary folder (the program's data folder, the movie folders, logs), a virtual
X server, the fixture web and the program itself. Everything it starts dies with it: on exit, on
a failed check, and when the test runner kills the test (the children carry a parent-death
signal). Checks read what a user or a later run would find: the window's caption and pixels, the
store file (through the sqlite3 command-line tool), the poster files and the fixture web's
request log.
"""

import ctypes
import json
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fixture_web  # noqa: E402  (the facts the fixture web makes up for each movie)

SCREEN = "1280x1024x24"
WAIT_LIMIT = 30.0  # seconds for any one expected state, generous for a loaded machine
POLL_INTERVAL = 0.1
ROOT_KEY = "Software\\VB and VBA Program Settings\\Reelnook"
CAPTION = "Flickshelf"
# The tests' certificate authority and the fixture's certificate for TMDB's hosts.
TLS_DIR = os.path.join(HERE, "..", "support", "tls")

# The window's fixed controls in twips of its client area (left, top, width, height).
LABELS = {
    "CLEAR": (120, 240, 1455, 375),
    "RANDOM": (1680, 240, 1695, 375),
    "PLOT": (3480, 240, 1215, 375),
    "CAST": (4800, 240, 1215, 375),
    "REVIEWS": (6120, 240, 1695, 375),
    "PLAY": (7920, 240, 1695, 375),
}
PLAY_BACKGROUND = (128, 255, 128)
ACTIVE_TAB = (128, 128, 128)
INACTIVE_TAB = (224, 224, 224)
HIGHLIGHT_LINE = (0, 0, 255)
WELCOME_GREEN = (0, 255, 0)
LIST_LEFT, LIST_TOP, PANE_TOP = 120, 720, 720
BUTTON_HEIGHT = 375


class Failure(AssertionError):
    """A check of the end-to-end run failed."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, probe, show=None, limit=WAIT_LIMIT):
    """Polls probe until it returns something true and returns that; fails after limit seconds."""
    deadline = time.monotonic() + limit
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            seen = "; last seen: %s" % show() if show else ""
            raise Failure("waited %.0f s for %s%s" % (limit, what, seen))
        time.sleep(POLL_INTERVAL)


def _die_with_parent():
    # PR_SET_PDEATHSIG: a killed test takes its X server, web and program along.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)


class Image:
    """An RGB screenshot, 8 bits per channel, row by row."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @staticmethod
    def from_ppm(data):
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        check(fields[0] == b"P6" and fields[3] == b"255", "screenshot is not an 8-bit PPM")
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, data[pos + 1:pos + 1 + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def colours(self, left, top, right, bottom):
        """Counts of each colour in the box [left, right) x [top, bottom), clipped to the image."""
        counts = {}
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.pixels[(y * self.width) * 3:(y * self.width + self.width) * 3]
            for x in range(max(left, 0), min(right, self.width)):
                colour = bytes(row[x * 3:x * 3 + 3])
                counts[colour] = counts.get(colour, 0) + 1
        return {tuple(colour): n for colour, n in counts.items()}

    def filled_box(self, rgb, min_run=40):
        """(left, top, right, bottom) around the rows' long runs of exactly this colour, or None.

        Short runs are left out, so anti-aliased text of a similar colour does not count.
        """
        want = bytes(rgb)
        lefts, rights, rows = [], [], []
        for y in range(self.height):
            row = self.pixels[(y * self.width) * 3:(y * self.width + self.width) * 3]
            start = None
            for x in range(self.width + 1):
                inside = x < self.width and row[x * 3:x * 3 + 3] == want
                if inside and start is None:
                    start = x
                elif not inside and start is not None:
                    if x - start >= min_run:
                        lefts.append(start)
                        rights.append(x)
                        rows.append(y)
                    start = None
        if not rows:
            return None
        return min(lefts), min(rows), max(rights), max(rows) + 1

    def crop_bytes(self, left, top, right, bottom):
        return b"".join(self.pixels[(y * self.width + left) * 3:(y * self.width + right) * 3]
                        for y in range(top, bottom))

    def write_png(self, path):
        raw = b"".join(b"\x00" + self.pixels[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n"
                      + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_colour(path):
    """The colour of the first pixel of a PNG that the fixture web drew (8-bit RGB, one colour)."""
    with open(path, "rb") as f:
        data = f.read()
    check(data.startswith(b"\x89PNG\r\n\x1a\n"), "%s is not a PNG file" % path)
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return tuple(zlib.decompress(idat)[1:4])


class Store:
    """The program's store file, read with the sqlite3 command-line tool."""

    def __init__(self, path):
        self.path = path

    def values(self):
        """{key path: {folded value name: (type, text)}}; empty while the file does not exist."""
        if not os.path.exists(self.path):
            return {}
        query = "SELECT key_path, value_name, value_type, hex(data) AS data FROM registry_values"

        def read():
            # The program may be creating the file or its tables right now: read again shortly.
            result = subprocess.run(["sqlite3", "-readonly", "-json", "file:%s?mode=ro" % self.path, query],
                                    capture_output=True, text=True, timeout=WAIT_LIMIT)
            read.errors = result.stderr.strip()
            return result if result.returncode == 0 else None
        result = wait_until("sqlite3 to read the store", read, lambda: read.errors)
        found = {}
        for row in json.loads(result.stdout or "[]"):
            text = bytes.fromhex(row["data"] or "").decode("utf-8")
            found.setdefault(row["key_path"], {})[row["value_name"].casefold()] = (row["value_type"], text)
        return found

    def _texts(self, key_path):
        return {name: text for name, (kind, text) in self.values().get(key_path, {}).items() if kind == 1}

    def settings(self):
        """The global values: {folded name: text}."""
        return self._texts(ROOT_KEY)

    def record(self, movie_key):
        """The values stored for one movie file name: {folded name: text}."""
        return self._texts(ROOT_KEY + "\\" + movie_key)

    def movie_keys(self):
        prefix = ROOT_KEY + "\\"
        return sorted(path[len(prefix):] for path in self.values() if path.startswith(prefix))


class Geometry:
    """Where the window's controls lie on the screen, from the twips layout and one screenshot.

    The PLAY label is the one light green area: its box gives the client area's origin (below the
    menu bar) and the scale of pixels per twip.
    """

    def __init__(self, image, box):
        left, top, width, _ = LABELS["PLAY"]
        self.scale = (box[2] - box[0]) / width
        self.origin = (box[0] - left * self.scale, box[1] - top * self.scale)
        self.menu_bar_height = int(round(self.origin[1]))
        self.window_size = (image.width, image.height)

    @staticmethod
    def find(image):
        """The geometry, or None while the window is not drawn yet."""
        box = image.filled_box(PLAY_BACKGROUND)
        return Geometry(image, box) if box else None

    def point(self, x_twips, y_twips):
        return (int(round(self.origin[0] + x_twips * self.scale)),
                int(round(self.origin[1] + y_twips * self.scale)))

    def box(self, rect, inset=0):
        """A twips rect (left, top, width, height) as pixels (left, top, right, bottom), shrunk."""
        left, top = self.point(rect[0], rect[1])
        right, bottom = self.point(rect[0] + rect[2], rect[1] + rect[3])
        return left + inset, top + inset, right - inset, bottom - inset

    def centre(self, rect):
        left, top, right, bottom = self.box(rect)
        return (left + right) // 2, (top + bottom) // 2

    def _outer_twips(self):
        return (int(round(self.window_size[0] / self.scale)), int(round(self.window_size[1] / self.scale)))

    def list_rect(self):
        width, height = self._outer_twips()
        return (LIST_LEFT, LIST_TOP, width // 3, height - LIST_TOP - 1050 - BUTTON_HEIGHT)

    def pane_rect(self):
        width, height = self._outer_twips()
        list_width = width // 3
        return (LIST_LEFT + list_width + 100, PANE_TOP, width - list_width - 600, height - PANE_TOP - 950)

    def add_movies_rect(self):
        rect = self.list_rect()
        return (LIST_LEFT, rect[1] + rect[3] + 100, 3255, BUTTON_HEIGHT)


class Program:
    """The running program: its main window, its dialogs, input to them and screenshots."""

    def __init__(self, session, process):
        self.session, self.process = session, process
        self.window = wait_until("the main window", self._find_main_window, self._windows_seen)
        self.geometry = None

    # Windows.
    def _xdotool(self, *args, check_rc=True):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                                env=self.session.x_env, timeout=WAIT_LIMIT)
        if check_rc and result.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.strip()))
        return result

    def visible_windows(self, name=None):
        pattern = ["--name", name] if name else []
        result = self._xdotool("search", "--onlyvisible", "--pid", self.process.pid, *pattern, check_rc=False)
        return [int(w) for w in result.stdout.split()]

    def _find_main_window(self):
        check(self.process.poll() is None, "the program ended at start-up (exit code %s); its output:\n%s"
              % (self.process.returncode, self.session.program_output()))
        windows = self.visible_windows("^%s$" % CAPTION)
        return windows[0] if len(windows) == 1 else None

    def _windows_seen(self):
        return ", ".join("%d %r" % (w, self.window_name(w)) for w in self.visible_windows())

    def window_name(self, window):
        return self._xdotool("getwindowname", window, check_rc=False).stdout.rstrip("\n")

    def caption(self):
        return self.window_name(self.window)

    def wait_for_dialog(self, title):
        """The id of a visible window other than the main one whose name is title."""
        def probe():
            self.check_running()
            found = [w for w in self.visible_windows() if w != self.window and self.window_name(w) == title]
            return found[0] if found else None
        return wait_until("a window titled %r" % title, probe, self._windows_seen)

    def wait_dialog_closed(self, dialog):
        wait_until("window %d to close" % dialog, lambda: dialog not in self.visible_windows(),
                   self._windows_seen)

    def other_windows(self):
        return [w for w in self.visible_windows() if w != self.window]

    def check_running(self):
        check(self.process.poll() is None, "the program ended unexpectedly (exit code %s); its output:\n%s"
              % (self.process.returncode, self.session.program_output()))

    # Input: real X input events through the XTEST extension.
    def focus(self, window=None):
        self._xdotool("windowfocus", "--sync", window or self.window)

    def key(self, *keys, window=None):
        self.focus(window)
        self._xdotool("key", "--delay", 50, *keys)

    def type_text(self, text, window=None):
        self.focus(window)
        self._xdotool("type", "--delay", 30, text)

    def click(self, point, window=None, button=1, repeat=1):
        self._xdotool("mousemove", "--window", window or self.window, point[0], point[1],
                      "click", "--repeat", repeat, "--delay", 80, button)

    def click_label(self, caption):
        self.click(self.layout().centre(LABELS[caption]))

    def open_menu(self, title):
        """Clicks a menu of the menu bar, found as the title's run of dark text pixels."""
        image = self.grab()
        bar = self.layout().menu_bar_height
        columns = [x for x in range(image.width)
                   if any(sum(image.pixel(x, y)) < 3 * 100 for y in range(2, bar - 2))]
        runs, start = [], None
        for x in columns + [None]:
            if start is not None and (x is None or x - previous > 6):
                runs.append((start, previous))
                start = None
            if x is not None:
                start = x if start is None else start
                previous = x
        titles = ["File", "Settings", "Help"]
        check(len(runs) == len(titles), "expected the menus %s, found %d titles in the menu bar" % (titles, len(runs)))
        left, right = runs[titles.index(title)]
        self.click(((left + right) // 2, bar // 2))

    def menu_path(self, title, keys):
        """Opens a menu and walks it with keys (Down, Right, Return ...), as a user would.

        The keys go out once the menu is drawn, when it holds the keyboard; before that they
        would reach the main window.
        """
        self.open_menu(title)
        popup = wait_until("the %s menu to open" % title, self.other_windows)[0]
        self.wait_settled(popup)
        self._xdotool("key", "--delay", 80, *keys)

    # Pixels.
    def grab(self, window=None):
        result = subprocess.run(["import", "-window", str(window or self.window), "-depth", "8", "ppm:-"],
                                capture_output=True, env=self.session.x_env, timeout=WAIT_LIMIT)
        check(result.returncode == 0, "screenshot failed: %s" % result.stderr.decode(errors="replace"))
        return Image.from_ppm(result.stdout)

    def layout(self):
        if self.geometry is None:
            self.geometry = wait_until("the window to be drawn (its light green PLAY label)",
                                       lambda: Geometry.find(self.grab()))
        return self.geometry

    def screenshot(self, step, window=None):
        """Keeps a screenshot as a test artifact and returns it."""
        image = self.grab(window)
        self.session.keep(step, image)
        return image

    def wait_for_image(self, what, probe, window=None):
        """Polls screenshots until probe(image) holds; returns the image."""
        last = []

        def attempt():
            self.check_running()
            image = self.grab(window)
            last[:] = [image]
            return image if probe(image) else None
        try:
            return wait_until(what, attempt)
        except Failure:
            if last:
                self.session.keep("failed-" + what.replace(" ", "-")[:40], last[0])
            raise

    def wait_settled(self, window=None):
        """A screenshot once two taken a moment apart are the same: the window is fully drawn."""
        last = [self.grab(window)]

        def attempt():
            time.sleep(0.2)
            image = self.grab(window)
            settled = image.pixels == last[0].pixels
            last[0] = image
            return image if settled else None
        return wait_until("window %d to be drawn" % (window or self.window), attempt)

    def wait_for_caption(self, caption):
        return wait_until("the caption %r" % caption, lambda: self.caption() == caption, self.caption)

    def wait_until_ended(self):
        wait_until("the program to end", lambda: self.process.poll() is not None)
        return self.process.returncode


class Session:
    """One flow's world: a temporary folder, an X server, the fixture web and the program."""

    def __init__(self, binary, artifacts, flow):
        self.binary = binary
        self.artifacts = os.path.join(artifacts, flow)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self.step = 0
        self.tmp = tempfile.mkdtemp(prefix="flickshelf-e2e-%s-" % flow)
        self.data = os.path.join(self.tmp, "data")
        self.store = Store(os.path.join(self.data, "Reelnook", "store.sqlite3"))
        self.thumbs = os.path.join(self.data, "Reelnook", "Thumbs")
        self.request_log = os.path.join(self.tmp, "requests.log")
        self.processes = []
        self.program = None
        for sub in ("home", "runtime", "config", "cache"):
            os.makedirs(os.path.join(self.tmp, sub), mode=0o700)
        self.x_env = None
        self.web_port = None

    def __enter__(self):
        return self

    def __exit__(self, failure, *_):
        if failure is not None and self.x_env:
            self._keep_screen("failure-screen")
        self.close()
        return False

    def _keep_screen(self, step):
        """The whole screen, dialogs and menus included; a failed step's last picture."""
        result = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                                env=self.x_env, timeout=WAIT_LIMIT)
        if result.returncode == 0:
            self.keep(step, Image.from_ppm(result.stdout))

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes = []
        for name in os.listdir(self.tmp):
            if name.endswith(".log"):
                shutil.copy(os.path.join(self.tmp, name), self.artifacts)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def _spawn(self, argv, log_name, env=None, pass_fds=()):
        log = open(os.path.join(self.tmp, log_name), "ab")
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   env=env, cwd=self.tmp, pass_fds=pass_fds, start_new_session=True,
                                   preexec_fn=_die_with_parent)
        log.close()
        self.processes.append(process)
        return process

    def start_display(self):
        """A virtual X server on a display number that it picks itself (free, race-less)."""
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-dpi", "96",
                     "-nolisten", "tcp", "-noreset"], "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT_LIMIT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
            check(ready, "the X server did not start")
            chunk = os.read(read_end, 16)
            check(chunk, "the X server ended at start: %s" % self._log_text("xvfb.log"))
            number += chunk
        os.close(read_end)
        self.x_env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        self.x_env.pop("XAUTHORITY", None)

    def start_web(self, *options):
        port_file = os.path.join(self.tmp, "port")
        self._spawn([sys.executable, os.path.join(HERE, "fixture_web.py"), "--port-file", port_file,
                     "--log", self.request_log] + list(options), "fixture_web.log")
        wait_until("the fixture web to listen", lambda: os.path.exists(port_file) and open(port_file).read())
        self.web_port = int(open(port_file).read())

    def release_search(self):
        """Lets one search held by the fixture web (--hold-searches) through."""
        url = "http://127.0.0.1:%d%srelease" % (self.web_port, fixture_web.CONTROL_PREFIX)
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        opener.open(url, timeout=WAIT_LIMIT).read()

    def trusted_test_authority(self):
        """A certificate folder (hashed, as OpenSSL looks certificates up) holding only the test
        authority, for start_program to show the program in place of /etc/ssl/certs."""
        folder = self.path("trusted-certs")
        os.makedirs(folder, exist_ok=True)
        authority = os.path.join(TLS_DIR, "ca.pem")
        digest = subprocess.run(["openssl", "x509", "-hash", "-noout", "-in", authority], capture_output=True,
                                text=True, check=True).stdout.strip()
        shutil.copy(authority, os.path.join(folder, digest + ".0"))
        return folder

    def start_program(self, extra_env=None, trusted_certs=None):
        """Starts the program with this session's data folder and proxy; waits for its window.

        With trusted_certs (a certificate folder), the program runs in a mount namespace of its
        own in which that folder is /etc/ssl/certs, the system's certificate store that Qt reads:
        the program checks certificates as installed, against the test authority alone, and
        nothing on the system or in the program changes (Qt's OpenSSL backend reads fixed
        folders and no SSL_CERT_DIR or SSL_CERT_FILE)."""
        check(self.program is None or self.program.process.poll() is not None, "the program is already running")
        env = {key: value for key, value in self.x_env.items()
               if not key.lower().endswith("_proxy") and not key.startswith(("QT_", "XDG_"))}
        env.update(HOME=os.path.join(self.tmp, "home"), XDG_DATA_HOME=self.data,
                   XDG_CONFIG_HOME=os.path.join(self.tmp, "config"), XDG_CACHE_HOME=os.path.join(self.tmp, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(self.tmp, "runtime"), QT_QPA_PLATFORM="xcb",
                   http_proxy="http://127.0.0.1:%d" % self.web_port, no_proxy="")
        env.pop("FLICKSHELF_TMDB_KEY", None)
        env.update(extra_env or {})
        argv = [self.binary]
        if trusted_certs:
            namespace = ["--mount", "--propagation", "private"] if os.geteuid() == 0 else ["--map-root-user",
                                                                                          "--mount"]
            argv = ["unshare"] + namespace + ["sh", "-c", 'mount --bind "$0" /etc/ssl/certs && exec "$1"',
                                              trusted_certs, self.binary]
        process = self._spawn(argv, "program.log", env=env)
        self.program = Program(self, process)
        return self.program

    def _log_text(self, name):
        path = os.path.join(self.tmp, name)
        return open(path, errors="replace").read() if os.path.exists(path) else ""

    def program_output(self):
        return self._log_text("program.log")

    def requests(self):
        """The requests that reached the fixture web, as (host, path) pairs in arrival order."""
        if not os.path.exists(self.request_log):
            return []
        with open(self.request_log, encoding="utf-8") as log:
            lines = [line for line in log if line.endswith("\n")]  # not a line still being written
        return [(entry["host"], entry["path"]) for entry in map(json.loads, lines)]

    def keep(self, step, image):
        self.step += 1
        image.write_png(os.path.join(self.artifacts, "%02d-%s.png" % (self.step, step)))

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)


def movie_facts(file_name):
    """What the fixture web tells about the movie of a file name: title, rating, colour ..."""
    words = os.path.splitext(file_name)[0] if file_name.lower().endswith(".avi") else file_name
    return fixture_web.movie_facts(fixture_web.movie_id(words), words)
