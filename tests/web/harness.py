# The site in a browser, for the scenarios and the benchmarks: a static server on 127.0.0.1 for
# the built site, the engine-neutral Browser that a scenario drives (real pointer, touch and key
# input, script, tabs, page size) over a small driver for each engine (engine_chromium.py,
# engine_firefox.py, engine_webkit.py), and what a scenario reads back: the canvas's pixels, the
# page's texts and the game's files.
import base64
import gzip
import http.server
import importlib
import os
import random
import shutil
import signal
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77  # CTest's skip code for these tests

BACKGROUND = 0xF5F4F6
CELL = 30
ENGINES = ('chromium', 'firefox', 'webkit')


def skip(reason):
    print('skipped: ' + reason)
    sys.exit(SKIP)


class Unsupported(Exception):
    """A facility that this engine or its driver does not offer; the runner skips the scenario
    and prints the reason."""


def engine():
    """The engine that Browser starts: ROVELLA_WEB_ENGINE, Chromium when unset."""
    name = os.environ.get('ROVELLA_WEB_ENGINE', 'chromium')
    if name not in ENGINES:
        sys.exit('ROVELLA_WEB_ENGINE is %r, not one of %s' % (name, ', '.join(ENGINES)))
    return name


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                             '.webmanifest': 'application/manifest+json'})

    def log_message(self, *args):
        pass


# The scripts to run before each document for an engine whose driver cannot run them itself: the
# tests' servers load them at the top of the page, from a file that is never kept, so that a page
# served by the service worker's store runs them too.
served_preloads = []
PRELOADS_SERVED_FOR = ('webkit',)
PRELOAD_FILE = 'rovella-before-load.js'


class Server:
    """The site served from its folder on a free port of 127.0.0.1; with gzip, each file is sent
    compressed to a browser that accepts it, as a web host sends it."""

    def __init__(self, site, missing=(), gzip_files=False):
        missing = set(missing)
        packed = {}
        preloading = engine() in PRELOADS_SERVED_FOR

        class Handler(QuietHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site, **kwargs)

            def send_body(self, body, kind, cache=True):
                self.send_response(200)
                self.send_header('Content-Type', kind)
                if not cache:
                    self.send_header('Cache-Control', 'no-store')
                if gzip_files and 'gzip' in self.headers.get('Accept-Encoding', ''):
                    body = gzip.compress(body, compresslevel=6)
                    self.send_header('Content-Encoding', 'gzip')
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                if self.path.lstrip('/') in missing:
                    self.send_error(404)
                    return
                if preloading and self.path.split('?')[0].lstrip('/') == PRELOAD_FILE:
                    self.send_body(''.join('(function () {\n%s\n})();\n' % script
                                           for script in served_preloads).encode('utf-8'),
                                   'text/javascript', cache=False)
                    return
                path = self.translate_path(self.path)
                if os.path.isdir(path):
                    path = os.path.join(path, 'index.html')
                if preloading and os.path.basename(path) == 'index.html' and os.path.isfile(path):
                    with open(path, 'rb') as file:
                        page = file.read()
                    head = page.index(b'>', page.index(b'<head')) + 1
                    self.send_body(page[:head] + b'<script src="%s"></script>' %
                                   PRELOAD_FILE.encode('ascii') + page[head:],
                                   'text/html; charset=utf-8')
                    return
                if (gzip_files and os.path.isfile(path) and
                        'gzip' in self.headers.get('Accept-Encoding', '')):
                    if path not in packed:
                        with open(path, 'rb') as file:
                            packed[path] = gzip.compress(file.read(), compresslevel=6)
                    body = packed[path]
                    self.send_response(200)
                    self.send_header('Content-Type', self.guess_type(path))
                    self.send_header('Content-Encoding', 'gzip')
                    self.send_header('Content-Length', str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                super().do_GET()

        socketserver.ThreadingTCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer(('127.0.0.1', 0), Handler)
        self.httpd.daemon_threads = True
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


def scale():
    """ROVELLA_TEST_TIMEOUT_SCALE, which multiplies every bound of the tests (default 1)."""
    try:
        value = float(os.environ.get('ROVELLA_TEST_TIMEOUT_SCALE', '1'))
    except ValueError:
        return 1.0
    return value if value > 0 else 1.0


# The bounds of the waits, in seconds before the scale, as tests/support/bounds.sh gives them to
# the shell's tests: the page answers input (a menu, a box, a step of a ball); something starts
# or ends (a page, a whole turn); and a browser engine or its driver starts, answers a command or
# ends, which costs many seconds of one core's work at its first start in a fresh profile, and
# more on a busy core.
ANSWER_BOUND = 15
START_BOUND = 30
ENGINE_BOUND = 120


def scaled(seconds):
    """A bound in seconds times the bounds' scale."""
    return seconds * scale()


def say(line):
    """A line of the test's output, at once: what a test says comes in the order it happened,
    beside the output of the tools it runs."""
    print(line, flush=True)


def ended(process):
    """Waits for a process that has been asked to end (or killed), within the bound of an end;
    kills it after."""
    try:
        process.wait(timeout=scaled(START_BOUND))
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_for(condition, what, bound=START_BOUND):
    """Polls condition until it gives a true value, which it returns; fails after bound seconds
    (times the bounds' scale)."""
    bound = scaled(bound)
    deadline = time.monotonic() + bound
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('waited %.0f s in vain for %s' % (bound, what))
        time.sleep(0.05)


def browser_environment():
    """The environment with a UTF-8 locale, as on a player's desktop: Chromium in the C locale
    cannot name a file whose name has letters beyond ASCII (an upload of "Партия.txt")."""
    environment = dict(os.environ)
    chosen = next((environment[name] for name in ('LC_ALL', 'LC_CTYPE', 'LANG')
                   if environment.get(name)), '')
    if 'utf-8' not in chosen.lower() and 'utf8' not in chosen.lower():
        environment['LC_ALL'] = 'C.UTF-8'
    return environment



def folder():
    """Where a browser keeps its profile and downloads: the test's own folder when the runner
    names one (ROVELLA_WEB_FOLDER), else the system's temporary folder."""
    return os.environ.get('ROVELLA_WEB_FOLDER') or None


# A socket's path may be 107 bytes long, and a browser makes its sockets in its temporary and
# runtime folders, up to 50 bytes deeper (Chromium's tmp/org.chromium.Chromium.XXXXXX/
# SingletonSocket): a folder whose path is longer than this is reached by a short link.
SHORT_PATH = 50
# What every process of a browser's carries in its environment, so that the ones it started and
# left running are found and ended with it.
PLACE_MARK = 'ROVELLA_WEB_PLACE'


class Places:
    """A folder of a program's own in parent (the test's folder when None, see folder()), and in
    it the program's home, runtime folder and temporary folder, so that what it writes there
    stays inside the test's folder. Where that folder's path is too long for a socket's, the
    runtime and temporary folders are reached by a short link in TMPDIR, or in /tmp where
    TMPDIR's own path is long; the link goes with remove().

    remove() ends what the program left running and takes the folder away; after a failure it
    keeps the folder, for a look at the program's logs, and takes away the link alone."""

    def __init__(self, name, parent=None):
        self.root = tempfile.mkdtemp(prefix=name + '-', dir=parent or folder())
        self.link = None
        short = self.root
        if len(short) > SHORT_PATH:
            self.link = short = self.short_link()
        self.home = os.path.join(self.root, 'home')
        self.runtime = os.path.join(short, 'runtime')
        self.temporary = os.path.join(short, 'tmp')
        os.mkdir(self.home)
        os.mkdir(self.runtime, 0o700)
        os.mkdir(self.temporary)

    def short_link(self):
        parent = os.environ.get('TMPDIR') or ''
        if not parent or len(parent) > SHORT_PATH - 17 or not os.access(parent, os.W_OK):
            parent = '/tmp'
        while True:
            link = os.path.join(parent, 'rovella-%08x' % random.getrandbits(32))
            try:
                os.symlink(self.root, link)
                return link
            except FileExistsError:
                continue

    def environment(self, base=None):
        """base (the browsers' environment by default) with the home, the XDG folders, the
        runtime and temporary folders here, and no session bus: the desktop's, if any, is not
        the test's, and none is started for it."""
        environment = dict(base if base is not None else browser_environment())
        environment.update({
            'HOME': self.home, 'TMPDIR': self.temporary, 'XDG_RUNTIME_DIR': self.runtime,
            'XDG_CONFIG_HOME': os.path.join(self.home, '.config'),
            'XDG_CACHE_HOME': os.path.join(self.home, '.cache'),
            'XDG_DATA_HOME': os.path.join(self.home, '.local', 'share'),
            'DBUS_SESSION_BUS_ADDRESS': 'unix:path=' + os.path.join(self.runtime, 'no-bus'),
            'NO_AT_BRIDGE': '1',
            PLACE_MARK: self.root})
        return environment

    def processes(self):
        """The processes still running that carry this folder's mark."""
        mark = ('%s=%s' % (PLACE_MARK, self.root)).encode()
        found = []
        for entry in os.listdir('/proc'):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open('/proc/%s/environ' % entry, 'rb') as file:
                    if mark in file.read().split(b'\0'):
                        found.append(int(entry))
            except OSError:
                pass
        return found

    def end_processes(self):
        """Ends what the program left running (a crash reporter, a helper that outlives its
        browser): a few seconds to end on its own, then a signal to end, then one that kills."""
        try:
            wait_for(lambda: not self.processes(), 'the processes of %s to end' % self.root,
                     bound=5)
            return
        except AssertionError:
            pass
        for sent in (signal.SIGTERM, signal.SIGKILL):
            for pid in self.processes():
                say('%d, left running by the browser, is sent %s' % (pid, sent.name))
                try:
                    os.kill(pid, sent)
                except OSError:
                    pass
            try:
                wait_for(lambda: not self.processes(), 'the processes of %s to end' % self.root,
                         bound=ANSWER_BOUND)
                return
            except AssertionError:
                if sent == signal.SIGKILL:
                    raise

    def remove(self, keep=False):
        try:
            self.end_processes()
        finally:
            if self.link:
                os.unlink(self.link)
                self.link = None
            if not keep:
                shutil.rmtree(self.root)


def failure_under_way():
    """Whether the code that calls is running because of a failure: in a finally clause or an
    exit that an exception passes through, other than a skip."""
    kind, error, _ = sys.exc_info()
    if kind is None or issubclass(kind, Unsupported):
        return False
    return not (issubclass(kind, SystemExit) and error.code == SKIP)


# The keys that press_key knows, as WebDriver names them; "Shift+Tab" holds the first while it
# presses the second.
KEYS = {'Tab': '\ue004', 'Enter': '\ue007', 'Shift': '\ue008', 'Alt': '\ue00a',
        'Escape': '\ue00c', 'ArrowLeft': '\ue012', 'ArrowUp': '\ue013', 'ArrowRight': '\ue014',
        'ArrowDown': '\ue015', 'F10': '\ue03a'}
KEYS.update({'Left': KEYS['ArrowLeft'], 'Up': KEYS['ArrowUp'], 'Right': KEYS['ArrowRight'],
             'Down': KEYS['ArrowDown']})
BUTTONS = {'left': 0, 'middle': 1, 'right': 2}


def pointer_press(kind, x, y, button=0):
    """A W3C action sequence: the pointer (mouse or touch) moved to page point (x, y), pressed
    and released there."""
    return {'type': 'pointer', 'id': kind, 'parameters': {'pointerType': kind},
            'actions': [{'type': 'pointerMove', 'x': x, 'y': y, 'origin': 'viewport',
                         'duration': 0},
                        {'type': 'pointerDown', 'button': button},
                        {'type': 'pointerUp', 'button': button}]}


def key_press(key):
    """A W3C action sequence for press_key's key, with any held keys before a '+'."""
    names = key.split('+') if key != '+' else [key]
    values = [KEYS.get(name, name) for name in names]
    if any(len(value) != 1 for value in values):
        raise AssertionError('press_key does not know %r' % key)
    return {'type': 'key', 'id': 'keyboard',
            'actions': [{'type': 'keyDown', 'value': v} for v in values] +
                       [{'type': 'keyUp', 'value': v} for v in reversed(values)]}


class Browser:
    """A browser with one page of the given size and density, in the engine that engine() names;
    Browser(...) starts that engine's driver. What an engine cannot do raises Unsupported.

    A driver gives: start, stop, js, js_async, navigate, reload_page, current_url, actions,
    before_load, resize, upload, new_tab, switch_tab; and where it can, set_quota and
    emulate_network. The rest is built here on those, the same in every engine."""

    engine = None

    def __new__(cls, *args, **kwargs):
        if cls is Browser:
            cls = importlib.import_module('engine_' + engine()).Driver
        return super().__new__(cls)

    def __init__(self, width=520, height=420, ratio=1.0, mobile=False, profile=None):
        # A start that fails half-way (a page size the engine cannot give is a skip from here)
        # has no caller to quit it: what it started so far (an X server, a browser) ends here.
        # An engine slow to start on a busy machine (its first start in a fresh profile is many
        # seconds of one core's work) may miss its bound: it is started once more, from a fresh
        # folder, and the test's output says so. Only the start is tried again; the page and
        # the game are never.
        self.given_profile = profile
        self.own_profile = profile is None
        for attempt in (1, 2):
            self.make_places()
            try:
                self.start(width, height, ratio, mobile)
                return
            except Unsupported:
                self.quit(keep=False)
                raise
            except Exception as error:
                self.quit(keep=attempt == 2)
                if attempt == 2:
                    raise
                say('%s did not start (%s: %s); it is started once more'
                    % (self.engine, type(error).__name__, str(error).strip()[:500]))
            except BaseException:
                self.quit()
                raise

    def make_places(self):
        self.places = Places('rovella-' + self.engine)
        self.profile = self.given_profile or os.path.join(self.places.root, 'profile')
        self.downloads = os.path.join(self.profile, 'downloads')
        os.makedirs(self.downloads, exist_ok=True)

    def environment(self):
        """The environment that the browser and its driver start with: the browsers' own
        (browser_environment) with a home, a runtime and a temporary folder in the browser's
        folder, removed with it."""
        return self.places.environment()

    # What each driver gives.
    def start(self, width, height, ratio, mobile):
        raise NotImplementedError

    def stop(self):
        raise NotImplementedError

    def js(self, script, *args):
        """Runs the body of a function with these arguments in the page; gives what it returns."""
        raise NotImplementedError

    def js_async(self, script, *args):
        """Runs the body of a function whose last argument is a callback; gives what it is
        called with."""
        raise NotImplementedError

    def navigate(self, url):
        raise NotImplementedError

    # What each driver gives through its engine's accessibility view, where it can.
    def accessible(self, role, among, names=()):
        """The nodes of the engine's accessibility tree that have the role, each as its index
        among the elements that the CSS selector among finds (-1 for another element): under
        None all of them, under each name those of that name. An engine that reads names gives
        every name it finds; one that only looks them up gives those of names."""
        raise Unsupported('no accessibility view of the page here')

    def screenshot(self):
        """The page as shown, a PNG."""
        raise Unsupported('no screenshot of the page here')

    def zoom(self, steps):
        """Zooms the page as the browser's own keys do, steps inward (negative: outward)."""
        raise Unsupported('no browser zoom of its own here')

    def reload_page(self):
        raise NotImplementedError

    def current_url(self):
        raise NotImplementedError

    def actions(self, sources):
        """Performs W3C input sources (pointer, key) as the engine's trusted input."""
        raise NotImplementedError

    def before_load(self, script):
        """Runs the script in every document that loads from now on, in every tab, before the
        page's own scripts."""
        raise NotImplementedError

    def resize(self, width, height, ratio=1.0, mobile=False):
        """The page's CSS size and device pixel ratio; mobile, a phone's touch screen."""
        raise NotImplementedError

    def upload(self, path):
        """Chooses the file in #rovella-upload, as the player does in the file chooser."""
        raise NotImplementedError

    def new_tab(self):
        """Opens a blank tab, makes it the current one and gives its index."""
        raise NotImplementedError

    def switch_tab(self, index):
        raise NotImplementedError

    def set_quota(self, size, origin=None):
        """Gives the site (origin, default the current page's) a storage quota of size bytes."""
        raise Unsupported('%s: no way to set a site\'s storage quota' % self.engine)

    def emulate_network(self, latency_ms, down_bytes_per_s):
        """A slow network: latency_ms of round trip, down_bytes_per_s downstream."""
        raise Unsupported('%s: no way to emulate network conditions' % self.engine)

    # Built on those.
    def open(self, url, painted=True):
        self.navigate(url)
        if painted:
            self.wait_painted()

    def reload(self):
        self.reload_page()
        self.wait_painted()

    def wait_painted(self):
        wait_for(lambda: self.js("var w = document.querySelector('.rovella-window');"
                                 "return !!(w && !w.hidden && Number(w.dataset.painted) > 0 &&"
                                 " window.Module && Module.FS && !Module.RovellaPage.Holding());"),
                 'the board drawn')

    def hold_timers(self):
        """From now on the page's timers that come due wait until release_timers: a program
        that sleeps (a ball's step, a pause of its turn) stays asleep where it is, however
        slowly the test goes on, and wakes as it would have once they are released. Its pauses
        are its own: only their ends are held back."""
        self.js("""
            var timers = window.rovellaTimers;
            if (!timers) {
              timers = window.rovellaTimers = {held: false, due: [], real: window.setTimeout};
              window.setTimeout = function (callback, delay) {
                var rest = Array.prototype.slice.call(arguments, 2);
                var run = function () { callback.apply(window, rest); };
                return timers.real.call(window, function () {
                  if (timers.held) timers.due.push(run); else run();
                }, delay);
              };
            }
            timers.held = true;""")

    def timers_held(self):
        """How many of the page's timers have come due and wait for release_timers."""
        return self.js('return window.rovellaTimers ? window.rovellaTimers.due.length : 0;')

    def release_timers(self):
        """Lets the held timers run, in the order they came due, each in a task of its own."""
        self.js("""
            var timers = window.rovellaTimers;
            timers.held = false;
            timers.due.splice(0).forEach(function (run) { timers.real.call(window, run, 0); });""")

    def quit(self, keep=None):
        """Ends the browser and all it started, and removes its folder; after a failure (keep
        None: while an exception other than a skip passes) the folder stays, with the logs."""
        if keep is None:
            keep = failure_under_way()
        try:
            self.stop()
        finally:
            places, self.places = getattr(self, 'places', None), None
            if places:
                places.remove(keep)

    # What the page shows.
    def scale(self):
        return int(self.js('return Number(document.documentElement.dataset.scale);'))

    def canvas_box(self):
        return self.js("var r = document.querySelector('.rovella-canvas').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")

    def pixels(self):
        """The canvas as design pixels: {(x, y): 0xRRGGBB}, read at each design pixel's corner,
        and the canvas's size in device pixels."""
        data = self.js("""
            var c = document.querySelector('.rovella-canvas');
            var s = Number(document.documentElement.dataset.scale);
            var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            var w = c.width / s, h = c.height / s, out = [];
            for (var y = 0; y < h; ++y) for (var x = 0; x < w; ++x) {
              var i = 4 * (y * s * c.width + x * s);
              out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
            }
            return [w, h, out, c.width, c.height];""")
        width, height, values = int(data[0]), int(data[1]), data[2]
        return Picture(width, height, values, data[3], data[4])

    def board(self):
        """The cells that show a ball on the canvas."""
        picture = self.pixels()
        return {(col, row) for col in range(9) for row in range(9)
                if picture.at(col * CELL + 15, row * CELL + 15) != BACKGROUND}

    def panels(self):
        return self.js("return Array.from(document.querySelectorAll('.rovella-panel'))"
                       ".map(function (p) { return p.textContent; });")

    def dialog(self):
        """The open modal box as (caption, text, has error icon), or None."""
        return self.js("""
            var d = document.querySelector('dialog.rovella-box');
            if (!d || !d.open) return null;
            return [d.querySelector('.rovella-box-caption').textContent,
                    d.querySelector('.rovella-box-text').textContent,
                    !!d.querySelector('.rovella-box-icon')];""")

    def wait_dialog(self, what='a message box'):
        return wait_for(self.dialog, what)

    def press_key(self, key):
        """A key as a keyboard gives it, to whatever has the focus: Tab, Shift+Tab, F10, Alt,
        the arrows (ArrowLeft or Left ...), Enter, Escape, or a character."""
        self.actions([key_press(key)])

    def close_dialog(self, key='Enter'):
        self.press_key(key)
        wait_for(lambda: self.dialog() is None, 'the box closed')

    def saved(self):
        """The bytes of Save.txt in the game's folder, or None."""
        text = self.js("try { return btoa(String.fromCharCode.apply(null,"
                       " Module.FS.readFile('Save.txt'))); } catch (e) { return null; }")
        return None if text is None else base64.b64decode(text)

    # Real input, at page points or at design pixels of the client area.
    def client_point(self, x, y):
        left, top, width, _ = self.canvas_box()
        per_pixel = width / 270.0
        return left + (x + 0.5) * per_pixel, top + (y + 0.5) * per_pixel

    def click_page(self, x, y, button='left'):
        self.actions([pointer_press('mouse', x, y, BUTTONS[button])])

    def tap_page(self, x, y):
        self.actions([pointer_press('touch', x, y)])

    def click_cell(self, col, row, button='left'):
        self.click_page(*self.client_point(col * CELL + 15, row * CELL + 15), button=button)

    def tap_cell(self, col, row):
        self.tap_page(*self.client_point(col * CELL + 15, row * CELL + 15))

    def element_centre(self, selector, text=None):
        box = self.js("""
            var all = document.querySelectorAll(arguments[0]);
            for (var i = 0; i < all.length; ++i) {
              if (arguments[1] !== null && all[i].textContent.trim() !== arguments[1]) continue;
              var r = all[i].getBoundingClientRect();
              return [r.left + r.width / 2, r.top + r.height / 2];
            }
            return null;""", selector, text)
        if not box:
            raise AssertionError('no element %s %r on the page' % (selector, text))
        return box

    def choose(self, menu, item):
        """Opens the menu bar's list and chooses the item, with the mouse."""
        self.click_page(*self.element_centre('.rovella-menubar > .rovella-item > .rovella-label',
                                             menu))
        wait_for(lambda: self.js("return !!document.querySelector('.rovella-list:not([hidden])');"),
                 'the list of ' + menu)
        self.click_page(*self.element_centre('.rovella-list:not([hidden]) .rovella-label', item))


class Picture:
    def __init__(self, width, height, values, device_width, device_height):
        self.width, self.height, self.values = width, height, values
        self.device_width, self.device_height = device_width, device_height

    def at(self, x, y):
        return self.values[y * self.width + x]


def save_text(cells, points=0, lines=0):
    """The bytes of a save file with the given {(col, row): colour} cells."""
    numbers = [cells.get((col, row), 0) for row in range(9) for col in range(9)]
    return (' '.join(str(n) for n in numbers + [points, lines])).encode('ascii')


def run(scenarios):
    """Runs the scenario named on the command line with the site's folder (SITE SCENARIO), in
    the engine that engine() names; a facility the engine lacks makes it a skip."""
    if len(sys.argv) != 3 or sys.argv[2] not in scenarios:
        sys.exit('usage: %s SITE SCENARIO (one of %s)' % (sys.argv[0], ', '.join(scenarios)))
    site, name = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(site, 'index.html')):
        sys.exit('no site at ' + site)
    before = left_in_the_test_folder()
    try:
        scenarios[name](site)
    except Unsupported as reason:
        skip('%s in %s: %s' % (name, engine(), reason))
    added = set(left_in_the_test_folder()) - set(before)
    # Named by the first level that is new: a folder, not all it holds.
    left = sorted(path for path in added if os.path.dirname(path) not in added)
    if left:
        raise AssertionError('the scenario passed and left in its folder: %s' % ', '.join(left))
    print('passed: %s in %s' % (name, engine()))


def left_in_the_test_folder():
    """What the test's folder holds (its files and folders, its home's included, as paths
    below it), where the runner names one: a passing scenario adds nothing there, as all that
    its browsers and their helpers write is in their own folders (Places), removed with them."""
    root = folder()
    if not root:
        return []
    return [os.path.relpath(os.path.join(parent, name), root)
            for parent, folders, files in os.walk(root) for name in folders + files]
