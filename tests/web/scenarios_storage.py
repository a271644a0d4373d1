#!/usr/bin/python3
# The scenarios of the page's storage: a save into a full storage, a storage that fails in other
# ways, one Save.txt for two tabs, the upload's store, the request to keep the storage, and the
# names that the reports give.
# Run: scenarios_storage.py SITE SCENARIO
import base64
import contextlib
import os
import shutil
import tempfile
import time

from harness import Browser, Server, Unsupported, folder, run, save_text, wait_for
from scenarios import FACE_LINES, FACE_POINTS, expect, load_board, session

FULL = 'Не удаётся записать файл "Save.txt": на диске нет места.'
FAILED = 'Не удаётся записать файл "Save.txt": ошибка ввода-вывода на диске.'
MISSING = 'Не удаётся открыть файл "Save.txt": такого файла или папки нет.'
UNREADABLE = 'Не удаётся прочесть файл "Save.txt": ошибка ввода-вывода на диске.'
# Less than the site's storage takes once it is opened: it is full, and every write that adds to
# it fails (Chromium lets a write that replaces as many bytes as it adds pass).
SMALL_QUOTA = 1024
ROOMY_QUOTA = 50 * 1024 * 1024


def stored(browser):
    """Save.txt as the page's storage holds it now, or None."""
    text = browser.js_async("""
        var done = arguments[arguments.length - 1];
        Module.rovellaStorage.Read().then(function (r) {
          if (!r.Ok) { done(false); return; }
          done(r.Entry ? btoa(String.fromCharCode.apply(null, r.Entry.contents)) : null);
        });""")
    expect(text is not False, 'the storage could not be read')
    return None if text is None else base64.b64decode(text)


def kept_entries(browser):
    """The names of everything the page keeps in its storage."""
    return browser.js_async("""
        var done = arguments[arguments.length - 1];
        var request = indexedDB.open('rovella-save');
        request.onerror = function () { done(null); };
        request.onsuccess = function () {
          var db = request.result;
          var keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = function () { db.close(); done(keys.result.map(String)); };
          keys.onerror = function () { db.close(); done(null); };
        };""")


def save(browser):
    """Сохранить игру, with its confirmation closed."""
    browser.choose('Игра', 'Сохранить игру')
    _, text, icon = browser.wait_dialog('the confirmation of the save')
    expect((text, icon) == ('Игра сохранена', False), 'the save says %r' % text)
    browser.close_dialog()


def load(browser):
    """Загрузить игру; gives the box's text and whether it is an error, with the box closed."""
    browser.choose('Игра', 'Загрузить игру')
    _, text, icon = browser.wait_dialog('the result of the load')
    browser.close_dialog()
    return text, icon


def download(browser):
    """The bytes that the page's «Скачать Save.txt» gives (the page's first download: a browser
    may ask the player before a second)."""
    browser.click_page(*browser.element_centre('#rovella-download'))
    target = os.path.join(browser.downloads, 'Save.txt')
    wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0,
             'the downloaded Save.txt')
    with open(target, 'rb') as file:
        return file.read()


def upload(browser, content, name='Save.txt'):
    with tempfile.TemporaryDirectory(dir=folder()) as place:
        path = os.path.join(place, name)
        with open(path, 'wb') as file:
            file.write(content)
        browser.upload(path)
        return browser.wait_dialog('the result of the upload')


def the_game_goes_on(browser):
    """A new game, and a turn in it."""
    browser.choose('Игра', 'Новая игра')
    balls = wait_for(lambda: (lambda b: b if len(b) == 3 else None)(browser.board()),
                     'a new game\'s three balls')
    expect(browser.panels() == [FACE_LINES + '0', FACE_POINTS + '0'], browser.panels())
    target = next(cell for cell in ((col, row) for row in range(9) for col in range(9))
                  if cell not in balls)
    browser.click_cell(*sorted(balls)[0])
    browser.click_cell(*target)
    wait_for(lambda: target in browser.board() and len(browser.board()) == 6,
             'the ball moved and three new balls')


def full_storage_is_a_failed_save_and_the_game_goes_on(site):
    with session(site) as (server, browser):
        browser.set_quota(SMALL_QUOTA)
        started = time.monotonic()
        browser.choose('Игра', 'Сохранить игру')
        caption, text, icon = browser.wait_dialog('the report of the save into a full storage')
        print('the report of the failed save came after %.2f s' % (time.monotonic() - started))
        expect((caption, text, icon) == ('rovella', FULL, True),
               'the report %r' % ((caption, text, icon),))
        browser.close_dialog()
        expect(browser.dialog() is None, 'a confirmation after the failed save')
        expect(stored(browser) is None, 'the storage holds %r' % stored(browser))
        text, icon = load(browser)
        expect((text, icon) == (MISSING, True), 'the load after it says %r' % text)
        the_game_goes_on(browser)
        # With room again, the same page saves: nothing of the failure stays behind. What an
        # earlier version of the site kept beside Save.txt goes.
        browser.set_quota(ROOMY_QUOTA)
        browser.js_async("""
            var done = arguments[arguments.length - 1];
            var request = indexedDB.open('rovella-save');
            request.onsuccess = function () {
              var db = request.result, transaction = db.transaction(['FILE_DATA'], 'readwrite');
              transaction.objectStore('FILE_DATA').put(
                {timestamp: new Date(), mode: 16895}, '/rovella/Bitmaps');
              transaction.oncomplete = function () { db.close(); done(true); };
            };""")
        expect(kept_entries(browser) == ['/rovella/Bitmaps'], 'the storage keeps %r' %
               kept_entries(browser))
        save(browser)
        expect(stored(browser) is not None and stored(browser) == browser.saved(),
               'the new save was not stored')
        # Save.txt alone, not the pictures or the folder.
        expect(kept_entries(browser) == ['/rovella/Save.txt'], 'the storage keeps %r' %
               kept_entries(browser))


# What the storage does in place of its work, by the page's query (?fault=NAME): one script,
# put in every page before the page's own, takes the fault that the page names.
STORAGE_FAULTS = """
    var fault = new URLSearchParams(location.search).get('fault');
    if (fault === 'blocked') {
      // The storage is to be made anew while another tab holds it open.
      IDBFactory.prototype.open = function () {
        var request = {};
        setTimeout(function () { if (request.onblocked) request.onblocked({}); }, 0);
        return request;
      };
    } else if (fault === 'aborted') {
      // Each transaction aborted as soon as its request is made.
      ['get', 'put'].forEach(function (name) {
        var real = IDBObjectStore.prototype[name];
        IDBObjectStore.prototype[name] = function () {
          var request = real.apply(this, arguments);
          this.transaction.abort();
          return request;
        };
      });
    } else if (fault === 'closed') {
      // The browser closes the connection (its storage cleared) before every transaction.
      var transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function () {
        this.close();
        return transaction.apply(this, arguments);
      };
    }"""
# A newer version of the site, in another tab, upgrades the storage once the page has started:
# the page gives up its connection at once, so that the upgrade is not blocked, and cannot open
# the newer one. An engine may say that the upgrade is blocked before the connection is closed.
UPGRADE = """
    var done = arguments[arguments.length - 1];
    var request = indexedDB.open('rovella-save', 1000);
    request.onsuccess = function () { request.result.close(); done('upgraded'); };
    request.onerror = function () { done('failed'); };"""


def failing_storage_ends_every_request_in_a_reported_failure(site):
    # The upgrade comes last: the storage stays at the newer version.
    server = Server(site)
    browser = Browser()
    try:
        browser.before_load(STORAGE_FAULTS)
        for fault in ('blocked', 'aborted', 'closed', 'versionchange'):
            # The start's read ends: the page takes input.
            browser.open(server.url + '?fault=' + fault)
            if fault == 'versionchange':
                answer = browser.js_async(UPGRADE)
                expect(answer == 'upgraded', '%s: the upgrade %s' % (fault, answer))
            browser.choose('Игра', 'Сохранить игру')
            caption, text, icon = browser.wait_dialog('the report of the failed save (%s)' % fault)
            expect((caption, text, icon) == ('rovella', FAILED, True),
                   '%s: the report %r' % (fault, (caption, text, icon)))
            browser.close_dialog()
            expect(browser.dialog() is None, '%s: a confirmation after the failed save' % fault)
            text, icon = load(browser)
            expect((text, icon) == (UNREADABLE, True), '%s: the load says %r' % (fault, text))
            browser.click_page(*browser.element_centre('#rovella-download'))
            _, text, icon = browser.wait_dialog('%s: the report of the download' % fault)
            expect(icon and 'Не удаётся прочесть файл "Save.txt"' in text,
                   '%s: the download says %r' % (fault, text))
            browser.close_dialog()
            the_game_goes_on(browser)
    finally:
        browser.quit()
        server.stop()


def new_game_saved(browser):
    """A new game saved: the bytes the save wrote and the board."""
    browser.choose('Игра', 'Новая игра')
    board = wait_for(lambda: (lambda b: b if len(b) == 3 else None)(browser.board()),
                     'a new game\'s three balls')
    save(browser)
    return browser.saved(), board


def two_tabs_share_one_save_file(site):
    damaged = b'0 0 0 0 7x 0'

    def refused_upload_keeps(browser, kept, what):
        _, text, icon = upload(browser, damaged)
        expect(icon and 'повреждён' in text, '%s: the damaged upload says %r' % (what, text))
        browser.close_dialog()
        expect(stored(browser) == kept, '%s: after the refused upload the storage holds %r' %
               (what, stored(browser)))

    with session(site) as (server, browser):
        # Both tabs start before any save exists. Each step in B comes after a save in A, so
        # that B's own copy is an older one (or none).
        a = 0
        b = browser.new_tab()
        browser.open(server.url)
        browser.switch_tab(a)
        first, _ = new_game_saved(browser)

        browser.switch_tab(b)
        # Neither deleted (B had no file) nor written back.
        refused_upload_keeps(browser, first, 'B without a file')

        browser.switch_tab(a)
        second, second_board = new_game_saved(browser)
        browser.switch_tab(b)
        text, icon = load(browser)
        expect((text, icon) == ('Игра загружена', False), 'B\'s load says %r' % text)
        wait_for(lambda: browser.board() == second_board, 'A\'s board in B')

        browser.switch_tab(a)
        third, _ = new_game_saved(browser)
        expect(len({first, second, third}) == 3, 'new games alike')
        browser.switch_tab(b)
        # Last: in WebKitGTK the mouse's presses no longer reach the page after a download.
        got = download(browser)
        expect(got == third, 'B\'s download is %r, not A\'s save %r' % (got, third))
        refused_upload_keeps(browser, third, 'B with an older file')


@contextlib.contextmanager
def browser_on(server, profile):
    browser = Browser(profile=profile)
    try:
        browser.open(server.url)
        yield browser
    finally:
        browser.quit()


def failed_store_of_an_upload_is_reported_and_the_kept_file_stays(site):
    kept = save_text({(3, 3): 4}, points=5, lines=1)
    # A good file that is larger than any save: what follows its 83 numbers is not read.
    other = save_text({(6, 7): 2, (0, 8): 5}, points=40, lines=8) + b' 0' * 30000
    server = Server(site)
    profile = tempfile.mkdtemp(prefix='profile-', dir=folder())
    try:
        with browser_on(server, profile) as browser:
            # An engine that cannot give the site a quota skips here.
            browser.set_quota(ROOMY_QUOTA)
            load_board(browser, {(3, 3): 4}, points=5, lines=1)
            save(browser)
        # Chromium counts a site's free room anew only every few tens of seconds after a write:
        # the small quota is given to a browser that has written nothing yet.
        with browser_on(server, profile) as browser:
            browser.set_quota(SMALL_QUOTA)
            _, text, icon = upload(browser, other, 'Партия.txt')
            expect((text, icon) == ('Игра загружена', False), 'the upload\'s load says %r' % text)
            # The report follows at once: the box that opens is that one.
            browser.press_key('Enter')
            caption, text, icon = wait_for(
                lambda: (lambda d: d if d and d[1] != 'Игра загружена' else None)(browser.dialog()),
                'the report of the upload\'s failed store')
            expect((caption, text, icon) == ('rovella', FULL, True),
                   'the report %r' % ((caption, text, icon),))
            browser.close_dialog()
            expect(stored(browser) == kept, 'the storage holds %r' % stored(browser)[:200])
            expect(browser.saved() == kept, 'the game\'s folder holds %r' % browser.saved()[:200])
            text, _ = load(browser)
            wait_for(lambda: browser.board() == {(3, 3)}, 'the kept board')
    finally:
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


def the_storage_is_asked_to_stay_at_the_first_save(site):
    # The answer never comes: the save must not wait for it.
    asks = """
        window.rovellaKeepAsked = 0;
        StorageManager.prototype.persist = function () {
          ++window.rovellaKeepAsked;
          return new Promise(function () {});
        };"""
    server = Server(site)
    browser = Browser()
    try:
        browser.before_load(asks)
        browser.open(server.url)
        if not browser.js('return !!(navigator.storage && navigator.storage.persist);'):
            # The page cannot ask; it saves all the same.
            save(browser)
            raise Unsupported('%s offers no navigator.storage.persist()' % browser.engine)
        asked = lambda: browser.js('return window.rovellaKeepAsked;')
        expect(asked() == 0, 'the page asked at its start')
        text, _ = load(browser)
        expect(text == MISSING and asked() == 0, 'a load asked (%r)' % text)
        save(browser)
        expect(asked() == 1, 'the first save asked %d times' % asked())
    finally:
        browser.quit()
        server.stop()


def reports_name_the_save_file_as_the_player_knows_it(site):
    cases = [
        # what goes into the storage, the start of the load's report
        (None, MISSING),
        (b'0 0 0 0 7x 0', 'Файл "Save.txt" повреждён: '),
    ]
    with session(site) as (_, browser):
        for content, report in cases:
            if content is not None:
                browser.js_async("""
                    var done = arguments[arguments.length - 1];
                    Module.rovellaStorage.Store(new TextEncoder().encode(arguments[0]))
                      .then(function (r) { done(r.Ok); });""", content.decode('ascii'))
            text, icon = load(browser)
            expect(icon and text.startswith(report), 'the load of %r says %r' % (content, text))
        _, text, icon = upload(browser, b'1 2 x')
        expect(icon and text.startswith('Файл "Save.txt" повреждён: '), 'the upload says %r' % text)
        browser.close_dialog()


# Every function of the site alone.
SCENARIOS = {name: function for name, function in globals().items()
             if callable(function) and function.__module__ == '__main__' and
             function.__code__.co_argcount == 1 and function.__code__.co_varnames[0] == 'site'}

if __name__ == '__main__':
    run(SCENARIOS)
