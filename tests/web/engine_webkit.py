# WebKitGTK's MiniBrowser through WebKitWebDriver and Selenium. MiniBrowser has no headless mode:
# each browser gets an X server of its own (Xvfb on a display it picks), kept in the profile's
# folder, and the mouse is that server's, moved and pressed by xdotool, since the driver's own
# mouse loses its buttons after a right press. WebDriver has no script before each document
# here: the tests' server puts it in the page (Server, served_preloads).
import os
import shutil
import subprocess

import select

from engine_selenium import BoundedService, SeleniumBrowser, on_a_port_of_its_own
from harness import (ANSWER_BOUND, START_BOUND, Unsupported, ended, scaled, served_preloads,
                     skip, wait_for)

from selenium.webdriver.common.by import By
from selenium.webdriver.remote.file_detector import UselessFileDetector
from selenium.webdriver.remote.webdriver import WebDriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk import service

DRIVER = shutil.which('WebKitWebDriver') or '/usr/bin/WebKitWebDriver'
MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
XVFB = shutil.which('Xvfb') or '/usr/bin/Xvfb'
XDOTOOL = shutil.which('xdotool') or '/usr/bin/xdotool'


class Service(BoundedService, service.Service):
    pass

# What the page has seen of the X server's mouse: the trusted pointer releases, so that a press is
# known to have arrived before the scenario looks at what it did, and where the page is on the
# screen (a pointer event's screen point less its page point: the browser's bars above the page
# differ between its windows).
WATCH = """
    if (window.rovellaReleases === undefined) {
      window.rovellaReleases = 0;
      window.rovellaOrigin = null;
      ['pointermove', 'pointerdown', 'pointerup'].forEach(function (name) {
        addEventListener(name, function (e) {
          if (!e.isTrusted) return;
          window.rovellaOrigin = [e.screenX - e.clientX, e.screenY - e.clientY];
          if (name === 'pointerup') ++window.rovellaReleases;
        }, true);
      });
    }
    return [window.rovellaReleases, window.rovellaOrigin, screenX, screenY, outerWidth,
            outerHeight];"""


class Driver(SeleniumBrowser):
    engine = 'webkit'
    xvfb = None
    service = None

    def start(self, width, height, ratio, mobile):
        for path, package in ((DRIVER, 'webkit2gtk-driver'), (MINIBROWSER, 'webkit2gtk-driver'),
                              (XVFB, 'xvfb'), (XDOTOOL, 'xdotool')):
            if not os.path.exists(path):
                skip('%s (%s) is not installed' % (path, package))
        environment = self.environment()
        environment['DISPLAY'] = self.display = self.start_xvfb(width, height, ratio)
        # GTK's device scale is whole and fixed when the browser starts.
        self.ratio = ratio
        environment['GDK_SCALE'] = str(int(ratio)) if ratio == int(ratio) else '1'
        # Downloads go where GLib finds the player's downloads folder.
        config = os.path.join(self.profile, 'config')
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, 'user-dirs.dirs'), 'w') as file:
            file.write('XDG_DOWNLOAD_DIR="%s"\n' % self.downloads)
        environment['XDG_CONFIG_HOME'] = config
        options = Options()
        options.binary_location = MINIBROWSER
        # Full screen, MiniBrowser shows no bars: its window is the page.
        options.add_argument('--automation')
        options.add_argument('--full-screen')

        def start_session():
            self.service = Service(DRIVER, log_path=os.path.join(self.profile, 'driver.log'),
                                   env=environment)
            self.service.start()
            try:
                return WebDriver(command_executor=self.service.service_url, options=options)
            except BaseException:
                self.service.stop()
                self.service = None
                raise

        self.driver = on_a_port_of_its_own(start_session)
        # The driver runs on this machine: an upload names the file, as the chooser does.
        self.driver.file_detector = UselessFileDetector()
        self.driver.set_script_timeout(scaled(START_BOUND))
        self.resize(width, height, ratio, mobile)

    def start_xvfb(self, width, height, ratio):
        # Room for the largest page the scenarios ask for, at the device scale.
        screen = '%dx%dx24' % (max(1920, width * ratio), max(1280, height * ratio))
        read, write = os.pipe()
        self.xvfb_log = open(os.path.join(self.profile, 'xvfb.log'), 'w')
        self.xvfb = subprocess.Popen(
            [XVFB, '-displayfd', str(write), '-screen', '0', screen, '-nolisten', 'tcp',
             '-noreset'], pass_fds=(write,), stdout=self.xvfb_log, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL, env=self.environment())
        os.close(write)
        # Xvfb writes the display's number once it takes connections, and its end closes the
        # pipe.
        with os.fdopen(read) as pipe:
            ready, _, _ = select.select([pipe], [], [], scaled(START_BOUND))
            number = pipe.readline().strip() if ready else ''
        if not number:
            raise AssertionError('Xvfb did not start within %.0f s: see %s'
                                 % (scaled(START_BOUND), self.xvfb_log.name))
        return ':' + number

    def stop(self):
        try:
            super().stop()
        finally:
            if self.service:
                self.service.stop()
                self.service = None
            if self.xvfb:
                self.xvfb.terminate()
                ended(self.xvfb)
                self.xvfb = None
                self.xvfb_log.close()

    def navigate(self, url):
        super().navigate(url)
        self.settle()

    def reload_page(self):
        super().reload_page()
        self.settle()

    def fit(self):
        """Makes the page the size asked for, as far as the window can be: a new document may
        first be laid out at the browser's default size and told the window's own later; a bar
        that the browser shows (its tools, its downloads) takes from the page, and the window
        grows to make up. Gives the page's size."""
        width, height = self.size
        inner = lambda: self.js('return [innerWidth, innerHeight];')
        for _ in range(3):
            try:
                return wait_for(lambda: (lambda now: now if now == [width, height] else None)(
                    inner()), 'the page at %d x %d' % (width, height), bound=2)
            except AssertionError:
                now, window = inner(), self.driver.get_window_size()
                self.driver.set_window_size(window['width'] + width - now[0],
                                            window['height'] + height - now[1])
        return inner()

    def settle(self):
        width, height = self.size
        shown = self.fit()
        # Below its least width the window stays wider than asked.
        if shown[0] > width:
            raise Unsupported('MiniBrowser\'s window is at least %d CSS pixels wide, not %d'
                              % (shown[0], width))
        wait_for(lambda: self.js('return [innerWidth, innerHeight];') == [width, height],
                 'the page at %d x %d' % (width, height), bound=10)
        # The resize event comes before the frame's callbacks.
        self.js_async('var done = arguments[0];'
                      'requestAnimationFrame(function () { requestAnimationFrame(done); });')

    def resize(self, width, height, ratio=1.0, mobile=False):
        if ratio != self.ratio:
            raise Unsupported('WebKitGTK\'s device pixel ratio is fixed when it starts')
        self.size = (width, height)
        self.driver.set_window_size(width, height)
        self.settle()

    def xdotool(self, *arguments):
        subprocess.run([XDOTOOL] + [str(a) for a in arguments], check=True,
                       env=dict(self.environment(), DISPLAY=self.display),
                       stdin=subprocess.DEVNULL, timeout=scaled(ANSWER_BOUND))

    def actions(self, sources):
        if all(source['type'] != 'pointer' for source in sources):
            return super().actions(sources)
        if len(sources) != 1 or sources[0]['parameters']['pointerType'] != 'mouse':
            raise Unsupported('WebKitGTK\'s pointer input here is one mouse')
        device = int(self.ratio)
        released, origin, left, top, outer_width, outer_height = self.js(WATCH)
        if origin is None:
            # The first move in a document finds the page on the screen, in the window's middle.
            middle = (left + outer_width // 2) * device, (top + outer_height // 2) * device
            self.xdotool('mousemove', middle[0], middle[1], 'mousemove', middle[0] + 1,
                         middle[1] + 1)
            origin = wait_for(lambda: self.js('return window.rovellaOrigin;'),
                              'the page to see the mouse', bound=10)
        command, releases = [], 0
        for action in sources[0]['actions']:
            if action['type'] == 'pointerMove':
                command += ['mousemove', round((origin[0] + action['x']) * device),
                            round((origin[1] + action['y']) * device)]
            elif action['type'] in ('pointerDown', 'pointerUp'):
                command += ['mousedown' if action['type'] == 'pointerDown' else 'mouseup',
                            action['button'] + 1]
                releases += action['type'] == 'pointerUp'
        self.xdotool(*command)
        # A new document (the press went to a link) has no count: the press has arrived.
        wait_for(lambda: (lambda n: n is None or n >= released + releases)(
            self.js('return window.rovellaReleases;')), 'the page to take the mouse\'s press',
            bound=10)

    def new_tab(self):
        # MiniBrowser keeps a new tab behind the current one, where its page has no frames; a
        # window of its own beside the others shows it, and the X server's mouse reaches each.
        tabs, right = self.opened(), 0
        for handle in tabs:
            self.driver.switch_to.window(handle)
            rect = self.driver.get_window_rect()
            right = max(right, rect['x'] + rect['width'])
        self.driver.switch_to.new_window('window')
        tabs.append(self.driver.current_window_handle)
        self.driver.set_window_position(right, 0)
        self.resize(*self.size, ratio=self.ratio)
        return len(tabs) - 1

    def before_load(self, script):
        served_preloads.append(script)

    # Its driver gives each element's computed role and label, one element at a time.
    def accessible(self, role, among, names=()):
        found = {None: []}
        for index, element in enumerate(self.driver.find_elements(By.CSS_SELECTOR, among)):
            if element.aria_role == role:
                found[None].append(index)
                found.setdefault(element.accessible_name, []).append(index)
        return found

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    # MiniBrowser's keys, to its window under the X server's mouse (no window manager here
    # gives the focus otherwise).
    def zoom(self, steps):
        self.js(WATCH)
        left, top = self.js('return [screenX, screenY];')
        device = int(self.ratio)
        self.xdotool('mousemove', (left + 5) * device, (top + 5) * device)
        for _ in range(abs(steps)):
            self.xdotool('key', 'ctrl+plus' if steps > 0 else 'ctrl+minus')

    def tap_page(self, x, y):
        # Its driver's touch actions arrive as a mouse's (pointerType mouse, no touch events),
        # and an X server has no touch screen.
        raise Unsupported('WebKitGTK\'s WebDriver gives touch actions as a mouse\'s')
