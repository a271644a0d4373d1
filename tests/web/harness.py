# The site in headless Chromium, for the scenarios and the benchmarks: a static server on
# 127.0.0.1 for the built site, a browser driven through WebDriver with trusted input from the
# DevTools protocol (mouse and touch), and what a scenario reads back: the canvas's pixels, the
# page's texts and the game's files.
import base64
import gzip
import http.server
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time

SKIP = 77  # CTest's skip code for these tests

BACKGROUND = 0xF5F4F6
CELL = 30


def skip(reason):
    print('skipped: ' + reason)
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    skip('Selenium for Python (python3-selenium) is not installed')

CHROMIUM = shutil.which('chromium') or '/usr/bin/chromium'
DRIVER = shutil.which('chromedriver') or '/usr/bin/chromedriver'


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                             '.webmanifest': 'application/manifest+json'})

    def log_message(self, *args):
        pass


class Server:
    """The site served from its folder on a free port of 127.0.0.1; with gzip, each file is sent
    compressed to a browser that accepts it, as a web host sends it."""

    def __init__(self, site, missing=(), gzip_files=False):
        missing = set(missing)
        packed = {}

        class Handler(QuietHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site, **kwargs)

            def do_GET(self):
                if self.path.lstrip('/') in missing:
                    self.send_error(404)
                    return
                path = self.translate_path(self.path)
                if os.path.isdir(path):
                    path = os.path.join(path, 'index.html')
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


def wait_for(condition, what, bound=30.0):
    """Polls condition until it gives a true value, which it returns; fails after bound seconds
    (times the bounds' scale)."""
    bound *= scale()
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


class Browser:
    """Headless Chromium with a page of the given size and density."""

    def __init__(self, width=520, height=420, ratio=1.0, mobile=False, profile=None):
        if not os.path.exists(CHROMIUM) or not os.path.exists(DRIVER):
            skip('Chromium and its WebDriver (chromium, chromium-driver) are not installed')
        self.profile = profile or tempfile.mkdtemp(prefix='rovella-chromium-')
        self.own_profile = profile is None
        self.downloads = os.path.join(self.profile, 'downloads')
        os.makedirs(self.downloads, exist_ok=True)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # Root's Chromium runs only without its sandbox (as a CI machine runs it).
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        for argument in ['--headless=new', '--disable-gpu',
                         '--disable-dev-shm-usage', '--no-first-run', '--user-data-dir=' + self.profile,
                         '--window-size=%d,%d' % (width, height)]:
            options.add_argument(argument)
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        self.driver = webdriver.Chrome(service=Service(DRIVER, env=browser_environment()),
                                       options=options)
        self.driver.set_script_timeout(30 * scale())
        self.resize(width, height, ratio, mobile)
        self.cdp('Browser.setDownloadBehavior', {'behavior': 'allow',
                                                 'downloadPath': self.downloads})

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def resize(self, width, height, ratio=1.0, mobile=False):
        self.cdp('Emulation.setDeviceMetricsOverride',
                 {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': mobile})
        if mobile:
            self.cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def before_load(self, script):
        self.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': script})

    def open(self, url, painted=True):
        self.driver.get(url)
        if painted:
            self.wait_painted()

    def reload(self):
        self.driver.refresh()
        self.wait_painted()

    def wait_painted(self):
        wait_for(lambda: self.js("var w = document.querySelector('.rovella-window');"
                                 "return !!(w && !w.hidden && Number(w.dataset.painted) > 0 &&"
                                 " window.Module && Module.FS && !Module.RovellaPage.Holding());"),
                 'the board drawn')

    def quit(self):
        try:
            self.driver.quit()
        finally:
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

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
        width, height, values = data[0], data[1], data[2]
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
        # A key with its text, as a keyboard gives it: the browser makes the key press of Enter
        # only if the key down's default action is left alone.
        code = {'Enter': 13, 'Escape': 27}[key]
        down = {'type': 'keyDown', 'key': key, 'code': key, 'windowsVirtualKeyCode': code}
        if key == 'Enter':
            down['text'] = '\r'
        self.cdp('Input.dispatchKeyEvent', down)
        self.cdp('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': key,
                                            'windowsVirtualKeyCode': code})

    def close_dialog(self, key='Enter'):
        self.press_key(key)
        wait_for(lambda: self.dialog() is None, 'the box closed')

    def saved(self):
        """The bytes of Save.txt in the game's folder, or None."""
        text = self.js("try { return btoa(String.fromCharCode.apply(null,"
                       " Module.FS.readFile('Save.txt'))); } catch (e) { return null; }")
        return None if text is None else base64.b64decode(text)

    # Real input through the DevTools protocol, at design pixels of the client area.
    def client_point(self, x, y):
        left, top, width, _ = self.canvas_box()
        per_pixel = width / 270.0
        return left + (x + 0.5) * per_pixel, top + (y + 0.5) * per_pixel

    def mouse(self, kind, x, y, button='left'):
        buttons = {'left': 1, 'right': 2, 'middle': 4}[button] if kind == 'mousePressed' else 0
        self.cdp('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': button,
                                              'buttons': buttons, 'clickCount': 1})

    def click_page(self, x, y, button='left'):
        self.mouse('mouseMoved', x, y)
        self.mouse('mousePressed', x, y, button)
        self.mouse('mouseReleased', x, y, button)

    def click_cell(self, col, row, button='left'):
        self.click_page(*self.client_point(col * CELL + 15, row * CELL + 15), button=button)

    def tap_cell(self, col, row):
        x, y = self.client_point(col * CELL + 15, row * CELL + 15)
        point = {'x': x, 'y': y, 'radiusX': 1, 'radiusY': 1, 'force': 1, 'id': 1}
        self.cdp('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [point]})
        self.cdp('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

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
        self.click_page(*self.element_centre('.rovella-menubar > .rovella-item > .rovella-label', menu))
        wait_for(lambda: self.js("return !!document.querySelector('.rovella-list:not([hidden])');"),
                 'the list of ' + menu)
        self.click_page(*self.element_centre('.rovella-list:not([hidden]) .rovella-label', item))

    def upload(self, path):
        document = self.cdp('DOM.getDocument', {})
        node = self.cdp('DOM.querySelector', {'nodeId': document['root']['nodeId'],
                                              'selector': '#rovella-upload'})
        self.cdp('DOM.setFileInputFiles', {'files': [path], 'nodeId': node['nodeId']})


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
    """Runs the scenario named on the command line with the site's folder."""
    if len(sys.argv) != 3 or sys.argv[2] not in scenarios:
        sys.exit('usage: %s SITE SCENARIO (one of %s)' % (sys.argv[0], ', '.join(scenarios)))
    site, name = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(site, 'index.html')):
        sys.exit('no site at ' + site)
    scenarios[name](site)
    print('passed: ' + name)
