# What the engines driven by classic WebDriver through Selenium share (Chromium, WebKitGTK):
# script, navigation, tabs, W3C input actions and the file chooser.
import urllib.request

from harness import ANSWER_BOUND, ENGINE_BOUND, Browser, ended, scaled, skip, wait_for

try:
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.remote.command import Command
    from selenium.webdriver.remote.remote_connection import RemoteConnection
except ImportError:
    skip('Selenium for Python (python3-selenium) is not installed')

# Every command's answer, a new session's the longest (the driver starts its browser), within
# the engines' bound; Selenium's own waits for ever.
RemoteConnection.set_timeout(scaled(ENGINE_BOUND))


class BoundedService:
    """A driver's service (before Selenium's own in the bases) whose start and stop wait within
    the scaled bounds, not Selenium's fixed ones: its start for the driver to take connections,
    its stop for its answer to the request to shut down and then for its end."""

    def start(self):
        self._start_process(self.path)
        wait_for(lambda: self.assert_process_still_running() or self.is_connectable(),
                 '%s to take connections' % self.path, bound=ENGINE_BOUND)

    def stop(self):
        if getattr(self.log_file, 'close', None):
            self.log_file.close()
        if self.process is None:
            return
        try:
            urllib.request.urlopen(self.service_url + '/shutdown',
                                   timeout=scaled(ANSWER_BOUND)).close()
        except OSError:
            pass
        self.process.terminate()
        ended(self.process)
        self.process = None


def on_a_port_of_its_own(start_session, tries=3):
    """Runs start_session, which starts a driver on a free port and a session with it, again when
    the port was not the driver's. Selenium picks the port and lets it go before the driver binds
    it, and a test's web server running beside may take it meanwhile: the driver then ends, and
    what answers the new session is that server's page of an error, never a driver's answer.
    start_session stops what it started when it fails."""
    for attempt in range(tries):
        try:
            return start_session()
        except WebDriverException as error:
            if attempt == tries - 1 or '<html' not in (error.msg or '').lower():
                raise


class SeleniumBrowser(Browser):
    driver = None

    def stop(self):
        if self.driver:
            self.driver.quit()
            self.driver = None

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def navigate(self, url):
        self.driver.get(url)

    def reload_page(self):
        self.driver.refresh()

    def current_url(self):
        return self.driver.current_url

    def actions(self, sources):
        # WebDriver wants whole CSS pixels; a point inside a design pixel stays inside it.
        for source in sources:
            for action in source['actions']:
                for axis in ('x', 'y'):
                    if axis in action:
                        action[axis] = int(action[axis])
        self.driver.execute(Command.W3C_ACTIONS, {'actions': sources})
        self.driver.execute(Command.W3C_CLEAR_ACTIONS)

    def upload(self, path):
        self.driver.find_element(By.CSS_SELECTOR, '#rovella-upload').send_keys(path)

    # The tabs in the order they were opened: the driver's own list may come in any order.
    def opened(self):
        if not getattr(self, 'tabs', None):
            self.tabs = [self.driver.current_window_handle]
        return self.tabs

    def new_tab(self):
        tabs = self.opened()
        self.driver.switch_to.new_window('tab')
        tabs.append(self.driver.current_window_handle)
        return len(tabs) - 1

    def switch_tab(self, index):
        self.driver.switch_to.window(self.opened()[index])
