# Headless Firefox ESR over WebDriver BiDi (Debian has no geckodriver): the browser started with
# its remote agent on a free port, and a small client of the protocol over a websocket.
import base64
import itertools
import json
import os
import shutil
import subprocess
import threading

from harness import (ENGINE_BOUND, START_BOUND, Browser, Unsupported, ended, scaled, skip,
                     wait_for)

try:
    import websocket
except ImportError:
    skip('the websocket client for Python (python3-websocket) is not installed')

FIREFOX = shutil.which('firefox-esr') or '/usr/bin/firefox-esr'
LISTENING = 'WebDriver BiDi listening on '

# The profile's preferences: downloads go to the profile's folder without a question; touch
# events exist, as on a touch screen; nothing is fetched that the scenarios did not ask for.
PREFERENCES = {
    'browser.download.folderList': 2,
    'browser.download.useDownloadDir': True,
    'browser.download.always_ask_before_handling_new_types': False,
    'browser.download.start_downloads_in_tmp_dir': False,
    'browser.helperApps.neverAsk.saveToDisk': 'text/plain,application/octet-stream',
    'dom.w3c_touch_events.enabled': 1,
    'browser.shell.checkDefaultBrowser': False,
    'app.update.disabledForTesting': True,
    'datareporting.policy.dataSubmissionEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
}

# A phone's pointer, for a browser started as one: coarse and without hover (LookAndFeel's
# pointer capabilities: 1 coarse, 2 fine, 4 hover).
MOBILE = {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1}


class ScriptError(AssertionError):
    pass


def to_remote(value):
    """A Python value as a BiDi local value."""
    if value is None:
        return {'type': 'null'}
    if isinstance(value, bool):
        return {'type': 'boolean', 'value': value}
    if isinstance(value, (int, float)):
        return {'type': 'number', 'value': value}
    if isinstance(value, str):
        return {'type': 'string', 'value': value}
    if isinstance(value, (list, tuple)):
        return {'type': 'array', 'value': [to_remote(v) for v in value]}
    if isinstance(value, dict):
        return {'type': 'object', 'value': [[k, to_remote(v)] for k, v in value.items()]}
    raise TypeError('no BiDi value for %r' % (value,))


def from_remote(remote):
    """A BiDi remote value as Python, as Selenium gives a script's result."""
    kind, value = remote.get('type'), remote.get('value')
    if kind in ('undefined', 'null'):
        return None
    if kind == 'number':
        if isinstance(value, str):
            return {'NaN': float('nan'), '-0': -0.0, 'Infinity': float('inf'),
                    '-Infinity': float('-inf')}[value]
        return value
    if kind in ('string', 'boolean'):
        return value
    if kind == 'bigint':
        return int(value)
    if kind in ('array', 'set'):
        return [from_remote(v) for v in value or []]
    if kind in ('object', 'map'):
        return {(k if isinstance(k, str) else from_remote(k)): from_remote(v)
                for k, v in value or []}
    return remote


class Driver(Browser):
    engine = 'firefox'
    process = None
    socket = None

    def start(self, width, height, ratio, mobile):
        if not os.path.exists(FIREFOX):
            skip('Firefox ESR (firefox-esr) is not installed')
        with open(os.path.join(self.profile, 'user.js'), 'w') as file:
            preferences = dict(PREFERENCES, **{'browser.download.dir': self.downloads})
            if mobile:
                preferences.update(MOBILE)
            for name, value in preferences.items():
                file.write('user_pref(%s, %s);\n' % (json.dumps(name), json.dumps(value)))
        self.log = open(os.path.join(self.profile, 'firefox.log'), 'w+')
        self.process = subprocess.Popen(
            [FIREFOX, '--headless', '--no-remote', '--profile', self.profile,
             '--remote-debugging-port=0', '--width=%d' % width, '--height=%d' % height,
             'about:blank'],
            stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL,
            env=self.environment())
        address = wait_for(self.listening, 'Firefox\'s remote agent', bound=ENGINE_BOUND)
        # The agent refuses a handshake that names an origin, as a page's would. Each answer
        # comes within the engines' bound, the new session's the longest.
        self.socket = websocket.create_connection(address + '/session',
                                                  timeout=scaled(ENGINE_BOUND),
                                                  suppress_origin=True)
        self.ids = itertools.count(1)
        self.lock = threading.Lock()
        self.command('session.new', {'capabilities': {}})
        self.context = self.contexts()[0]
        self.tabs = [self.context]  # in the order they were opened
        self.resize(width, height, ratio, mobile)

    def listening(self):
        if self.process.poll() is not None:
            self.log.seek(0)
            raise AssertionError('Firefox ended at once:\n' + self.log.read())
        self.log.seek(0)
        for line in self.log.read().splitlines():
            if LISTENING in line:
                return line.split(LISTENING, 1)[1].strip()
        return None

    def command(self, method, params):
        """Sends a command and gives its result; events that come between are let go."""
        with self.lock:
            number = next(self.ids)
            self.socket.send(json.dumps({'id': number, 'method': method, 'params': params}))
            while True:
                message = json.loads(self.socket.recv())
                if message.get('id') != number:
                    continue
                if message.get('type') == 'error' or 'error' in message and 'result' not in message:
                    raise AssertionError('%s: %s %s' % (method, message.get('error'),
                                                        message.get('message', '')))
                return message.get('result', {})

    def contexts(self):
        return [tree['context'] for tree in self.command('browsingContext.getTree',
                                                         {'maxDepth': 0})['contexts']]

    def stop(self):
        try:
            if self.socket:
                try:
                    self.command('browser.close', {})
                except Exception:
                    pass
                self.socket.close()
                self.socket = None
        finally:
            if self.process:
                # A profile of its own goes with the browser: nothing in it need be written
                # out, and Firefox takes seconds to shut down in good order.
                if self.own_profile:
                    self.process.kill()
                ended(self.process)
                self.process = None
                self.log.close()

    def call(self, declaration, args, wait):
        result = self.command('script.callFunction', {
            'functionDeclaration': declaration, 'arguments': [to_remote(a) for a in args],
            'target': {'context': self.context}, 'awaitPromise': wait,
            'resultOwnership': 'none'})
        if result.get('type') == 'exception':
            details = result.get('exceptionDetails', {})
            raise ScriptError('the page\'s script failed: %s' % details.get('text'))
        return result['result']

    def js(self, script, *args):
        return from_remote(self.call('function () {\n%s\n}' % script, args, False))

    def js_async(self, script, *args):
        bound = scaled(START_BOUND)
        declaration = ('function () { var args = Array.prototype.slice.call(arguments);'
                       ' return new Promise(function (resolve, reject) {'
                       ' args.push(resolve); setTimeout(function () {'
                       ' reject(new Error("no answer in %d s")); }, %d);'
                       ' (function () {\n%s\n}).apply(null, args); }); }'
                       % (bound, bound * 1000, script))
        return from_remote(self.call(declaration, args, True))

    def navigate(self, url):
        self.command('browsingContext.navigate', {'context': self.context, 'url': url,
                                                  'wait': 'complete'})

    def reload_page(self):
        self.command('browsingContext.reload', {'context': self.context, 'wait': 'complete'})

    def current_url(self):
        return self.js('return location.href;')

    def actions(self, sources):
        self.command('input.performActions', {'context': self.context, 'actions': sources})
        self.command('input.releaseActions', {'context': self.context})

    def before_load(self, script):
        self.command('script.addPreloadScript',
                     {'functionDeclaration': 'function () {\n%s\n}' % script})

    def resize(self, width, height, ratio=1.0, mobile=False):
        # Firefox has no phone mode: the pointer is a phone's only when the browser starts as
        # one, and a touch screen's input comes from touch actions.
        self.command('browsingContext.setViewport',
                     {'context': self.context, 'viewport': {'width': width, 'height': height},
                      'devicePixelRatio': ratio})
        self.metrics = (width, height, ratio, mobile)

    def upload(self, path):
        found = self.command('script.evaluate', {
            'expression': "document.querySelector('#rovella-upload')",
            'target': {'context': self.context}, 'awaitPromise': False,
            'resultOwnership': 'root'})['result']
        if 'sharedId' not in found:
            raise AssertionError('no #rovella-upload on the page')
        self.command('input.setFiles', {'context': self.context,
                                        'element': {'sharedId': found['sharedId']},
                                        'files': [path]})

    def new_tab(self):
        self.context = self.command('browsingContext.create', {'type': 'tab'})['context']
        self.tabs.append(self.context)
        self.resize(*self.metrics)
        return len(self.tabs) - 1

    def switch_tab(self, index):
        self.context = self.tabs[index]
        self.command('browsingContext.activate', {'context': self.context})

    def accessible(self, role, among, names=()):
        found = {}
        for name in (None,) + tuple(names):
            value = {'role': role} if name is None else {'role': role, 'name': name}
            nodes = self.command('browsingContext.locateNodes', {
                'context': self.context,
                'locator': {'type': 'accessibility', 'value': value}})['nodes']
            found[name] = from_remote(self.command('script.callFunction', {
                'functionDeclaration': 'function (s) { var all = document.querySelectorAll(s);'
                ' return Array.prototype.slice.call(arguments, 1).map(function (n) {'
                ' return Array.prototype.indexOf.call(all, n); }); }',
                'arguments': [to_remote(among)] + [{'sharedId': n['sharedId']} for n in nodes],
                'target': {'context': self.context}, 'awaitPromise': False,
                'resultOwnership': 'none'})['result'])
        return found

    def screenshot(self):
        return base64.b64decode(self.command('browsingContext.captureScreenshot',
                                             {'context': self.context})['data'])

    def set_quota(self, size, origin=None):
        raise Unsupported('Firefox\'s driver cannot give one site a storage quota')
