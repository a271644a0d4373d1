# Headless Chromium through chromedriver, with what only the DevTools protocol gives: the page's
# size and density, a script before each document, the downloads folder, a site's quota and a
# slow network.
import base64
import os
import shutil
from urllib.parse import urlsplit

from engine_selenium import BoundedService, SeleniumBrowser, on_a_port_of_its_own
from harness import ENGINE_BOUND, START_BOUND, scaled, skip

from selenium import webdriver
from selenium.webdriver.chrome import service

CHROMIUM = shutil.which('chromium') or '/usr/bin/chromium'
DRIVER = shutil.which('chromedriver') or '/usr/bin/chromedriver'


class Service(BoundedService, service.Service):
    pass


class Driver(SeleniumBrowser):
    engine = 'chromium'

    def start(self, width, height, ratio, mobile):
        if not os.path.exists(CHROMIUM) or not os.path.exists(DRIVER):
            skip('Chromium and its WebDriver (chromium, chromium-driver) are not installed')
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # Root's Chromium runs only without its sandbox (as a CI machine runs it).
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        for argument in ['--headless=new', '--disable-gpu', '--disable-dev-shm-usage',
                         '--no-first-run', '--user-data-dir=' + self.profile,
                         '--window-size=%d,%d' % (width, height)]:
            options.add_argument(argument)
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        # The driver's wait for its browser (a minute of its own) within the engines' bound.
        options.add_experimental_option('browserStartupTimeout',
                                        int(scaled(ENGINE_BOUND) * 1000))
        # A driver whose session fails stops its service.
        self.driver = on_a_port_of_its_own(lambda: webdriver.Chrome(
            service=Service(DRIVER, env=self.environment()), options=options))
        self.driver.set_script_timeout(scaled(START_BOUND))
        # The page's metrics and the scripts before load belong to a tab: a new tab gets them
        # again, as the other engines give them to every tab.
        self.preloads = []
        self.resize(width, height, ratio, mobile)
        self.cdp('Browser.setDownloadBehavior', {'behavior': 'allow',
                                                 'downloadPath': self.downloads})

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def resize(self, width, height, ratio=1.0, mobile=False):
        self.metrics = (width, height, ratio, mobile)
        self.cdp('Emulation.setDeviceMetricsOverride',
                 {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': mobile})
        if mobile:
            self.cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def accessible(self, role, among, names=()):
        self.cdp('Accessibility.enable')
        found = {None: []}
        for node in self.cdp('Accessibility.getFullAXTree')['nodes']:
            if node.get('ignored') or node.get('role', {}).get('value') != role:
                continue
            index = -1
            if 'backendDOMNodeId' in node:
                element = self.cdp('DOM.resolveNode', {'backendNodeId': node['backendDOMNodeId']})
                index = self.cdp('Runtime.callFunctionOn', {
                    'objectId': element['object']['objectId'], 'returnByValue': True,
                    'functionDeclaration': 'function (s) { return Array.prototype.indexOf.call('
                                           'document.querySelectorAll(s), this); }',
                    'arguments': [{'value': among}]})['result']['value']
            found[None].append(index)
            found.setdefault(node.get('name', {}).get('value', ''), []).append(index)
        return found

    def screenshot(self):
        return base64.b64decode(self.cdp('Page.captureScreenshot', {'format': 'png'})['data'])

    def before_load(self, script):
        self.preloads.append(script)
        self.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': script})

    def new_tab(self):
        index = super().new_tab()
        self.resize(*self.metrics)
        for script in self.preloads:
            self.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': script})
        return index

    def upload(self, path):
        # The protocol sets the files of a control that the page keeps out of sight.
        document = self.cdp('DOM.getDocument', {})
        node = self.cdp('DOM.querySelector', {'nodeId': document['root']['nodeId'],
                                              'selector': '#rovella-upload'})
        self.cdp('DOM.setFileInputFiles', {'files': [path], 'nodeId': node['nodeId']})

    def set_quota(self, size, origin=None):
        if origin is None:
            parts = urlsplit(self.current_url())
            origin = '%s://%s' % (parts.scheme, parts.netloc)
        self.cdp('Storage.overrideQuotaForOrigin', {'origin': origin, 'quotaSize': size})

    def emulate_network(self, latency_ms, down_bytes_per_s):
        self.cdp('Network.enable', {})
        self.cdp('Network.emulateNetworkConditions',
                 {'offline': False, 'latency': latency_ms, 'downloadThroughput': down_bytes_per_s,
                  'uploadThroughput': -1})
