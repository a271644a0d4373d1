# What the engines driven by classic WebDriver through Selenium share (Chromium, WebKitGTK):
# script, navigation, tabs, W3C input actions and the file chooser.
from harness import Browser, skip

try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.remote.command import Command
except ImportError:
    skip('Selenium for Python (python3-selenium) is not installed')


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

    def new_tab(self):
        self.driver.switch_to.new_window('tab')
        return self.driver.window_handles.index(self.driver.current_window_handle)

    def switch_tab(self, index):
        self.driver.switch_to.window(self.driver.window_handles[index])
