#!/usr/bin/python3
# The scenarios of a site that changes under its players: a tab of the first version beside
# today's, a newer version in another tab, a site put up over another with older dates, and the
# page's own work in the program's turn (a load put off until the turn ends, a download behind a
# save, the storage's and the chosen file's failures, the file controls before the program).
# Run: scenarios_update.py SITE SCENARIO
import contextlib
import hashlib
import http.server
import os
import re
import shutil
import tempfile
import zipfile

import harness
from harness import Browser, Server, folder, run, save_text, wait_for
from scenarios import expect, load_board
from scenarios_page import focused, snake
from scenarios_storage import UNREADABLE, load, save, stored

HERE = os.path.dirname(os.path.abspath(__file__))
# The site as the first release gave it to players, its files dated as the release made them.
FIRST_RELEASE = os.path.join(HERE, 'rovella-1.0-web.zip')
NEWER = 'Доступна новая версия игры: обновите страницу.'
DAMAGED = b'0 0 0 0 7x 0'
CONTENT_NAMED = re.compile(r'^(rovella|site)\.[0-9a-f]{12}\.(js|css|wasm)$')


def host_as_documented():
    """The tests' server sends what docs/web.md asks of a host: a file named by its contents may
    be kept for good; every other file is checked by its contents (a tag made of them), never by
    its date."""
    handler = harness.QuietHandler
    if getattr(handler, 'as_documented', False):
        return
    plain_head = handler.send_head

    def tag(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return None, None
        with open(path, 'rb') as file:
            return path, '"%s"' % hashlib.sha256(file.read()).hexdigest()[:32]

    def send_head(self):
        path, etag = tag(self)
        del self.headers['If-Modified-Since']
        if etag and self.headers.get('If-None-Match') == etag:
            self.send_response(304)
            self.end_headers()
            return None
        return plain_head(self)

    def end_headers(self):
        path, etag = tag(self)
        if path and CONTENT_NAMED.match(os.path.basename(path)):
            self.send_header('Cache-Control', 'max-age=31536000, immutable')
        else:
            self.send_header('Cache-Control', 'no-cache')
            if etag:
                self.send_header('ETag', etag)
        http.server.SimpleHTTPRequestHandler.end_headers(self)

    handler.send_head = send_head
    handler.end_headers = end_headers
    handler.as_documented = True


def site_version(site):
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as file:
        return re.search(r'data-version="([^"]+)"', file.read()).group(1)


def another_build(site, target, version, mark):
    """The site as another build of another version makes it: its page gives that version, its
    scripts and style sheet carry the mark (window.rovellaMark in each script) under names of
    their new contents, and its worker has a store of its own."""
    shutil.copytree(site, target)
    names = {}
    for name in sorted(os.listdir(target)):
        match = CONTENT_NAMED.match(name)
        if not match or match.group(2) == 'wasm':
            continue
        path = os.path.join(target, name)
        with open(path, 'rb') as file:
            content = file.read()
        if match.group(2) == 'js':
            content += b'\nwindow.rovellaMark = (window.rovellaMark || "") + "%s";\n' % \
                mark.encode('ascii')
        else:
            content += b'\n/* %s */\n' % mark.encode('ascii')
        renamed = '%s.%s.%s' % (match.group(1), hashlib.sha256(content).hexdigest()[:12],
                                match.group(2))
        os.remove(path)
        with open(os.path.join(target, renamed), 'wb') as file:
            file.write(content)
        names[name] = renamed
    old_version = site_version(site)
    for page in ('index.html', 'service-worker.js'):
        path = os.path.join(target, page)
        with open(path, encoding='utf-8') as file:
            text = file.read()
        for old, new in names.items():
            text = text.replace(old, new)
        text = text.replace(old_version, version)
        if page == 'service-worker.js':
            text = re.sub(r"var Store = '[^']*'", "var Store = 'rovella-%s-%s'" % (version, mark),
                          text)
        with open(path, 'w', encoding='utf-8') as file:
            file.write(text)
    return sorted(names.values())


def put_up(source, served, dated=None):
    """The files of source put up in the served folder in place of what it held: dated as
    given (seconds since the epoch) or as they are now."""
    for name in os.listdir(served):
        path = os.path.join(served, name)
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    for root, _, files in os.walk(source):
        for file in files:
            path = os.path.join(root, file)
            copy = os.path.join(served, os.path.relpath(path, source))
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copyfile(path, copy)
            if dated is not None:
                os.utime(copy, (dated, dated))


def unpacked_first_release(target):
    with zipfile.ZipFile(FIRST_RELEASE) as archive:
        archive.extractall(target)
    return target


def running_version(browser):
    return browser.js('return document.documentElement.dataset.version || "1.0 as released";')


@contextlib.contextmanager
def browsing(served):
    """A browser and the server of the served folder."""
    server = Server(served)
    browser = Browser()
    try:
        yield server, browser
    finally:
        browser.quit()
        server.stop()


NEXT = '9.0.0'


@contextlib.contextmanager
def beside_another_build(site, mark):
    """The site built here, served from a folder of the test's own as docs/web.md asks of a
    host and played in a tab with its worker in charge, and another build of version NEXT ready
    to be put up in its place: (the served folder, the other build's folder, its files named by
    their contents, the server, the browser)."""
    host_as_documented()
    with tempfile.TemporaryDirectory(dir=folder()) as place:
        served = os.path.join(place, 'served')
        newer = os.path.join(place, 'newer')
        named = another_build(site, newer, NEXT, mark)
        shutil.copytree(site, served)
        with browsing(served) as (server, browser):
            browser.open(server.url)
            wait_for(lambda: browser.js('return !!navigator.serviceWorker.controller;'),
                     'the service worker in charge of the page')
            yield served, newer, named, server, browser


def stores(browser):
    return browser.js_async("var done = arguments[arguments.length - 1];"
                            "caches.keys().then(done, function () { done(null); });")


def wait_for_version(browser, version):
    """The next start plays the given version: at this one the browser learns of the new site,
    and its worker, once it has stored that site alone, serves the next."""
    browser.reload()
    if running_version(browser) == version:
        return
    wait_for(lambda: (lambda names: names and len(names) == 1 and
                      names[0].startswith('rovella-%s-' % version))(stores(browser)),
             'the store of version %s alone (the stores: %s)' % (version, stores(browser)))
    browser.reload()
    expect(running_version(browser) == version,
           'the next start runs %s, not %s' % (running_version(browser), version))


def new_game_saved(browser):
    """A new game saved: the bytes of its file."""
    browser.choose('Игра', 'Новая игра')
    wait_for(lambda: len(browser.board()) == 3, 'a new game\'s three balls')
    save(browser)
    return browser.saved()


def upload_path(browser, path):
    browser.upload(path)
    return browser.wait_dialog('the result of the upload')


def written(place, content, name='Save.txt'):
    path = os.path.join(place, name)
    with open(path, 'wb') as file:
        file.write(content)
    return path


def a_tab_of_the_first_release_cannot_destroy_the_newest_save(site):
    with tempfile.TemporaryDirectory(dir=folder()) as place:
        served = os.path.join(place, 'served')
        unpacked_first_release(served)
        with browsing(served) as (server, browser):
            first = 0
            browser.open(server.url)
            expect(running_version(browser) == '1.0 as released', 'the first release runs')
            earlier = new_game_saved(browser)
            # Today's site put up in its place; the first release's tab stays open.
            put_up(site, served)
            newest = browser.new_tab()
            browser.open(server.url)
            wait_for_version(browser, site_version(site))
            text, icon = load(browser)
            expect((text, icon) == ('Игра загружена', False),
                   'the first release\'s save is not loaded: %r' % text)
            expect(browser.saved() == earlier, 'the first release\'s save is not the one loaded')
            mine = new_game_saved(browser)
            expect(mine != earlier, 'two new games alike')

            # The old tab refuses a damaged file and writes back its whole folder, which holds
            # the earlier save; a save there stays its own.
            browser.switch_tab(first)
            _, text, icon = upload_path(browser, written(place, DAMAGED))
            expect(icon and 'повреждён' in text, 'the old tab\'s damaged upload says %r' % text)
            browser.close_dialog()
            browser.switch_tab(newest)
            text, icon = load(browser)
            expect((text, icon) == ('Игра загружена', False), 'the load after it says %r' % text)
            expect(browser.saved() == mine and stored(browser) == mine,
                   'the old tab wrote its earlier save back over the newest')
            browser.switch_tab(first)
            new_game_saved(browser)
            browser.switch_tab(newest)
            browser.reload()
            load(browser)
            expect(browser.saved() == mine, 'a save in the old tab took the newest one\'s place')
            # The first release's storage is where it was made, at its own version (21, as
            # Emscripten's file system makes it), for its tabs to go on with.
            version = browser.js_async("""
                var done = arguments[arguments.length - 1];
                var request = indexedDB.open('/rovella');
                request.onsuccess = function () {
                  done(request.result.version);
                  request.result.close();
                };
                request.onerror = function () { done(null); };""")
            expect(version == 21, 'the first release\'s storage is at version %r' % version)


def a_newer_version_is_said_and_the_older_tab_keeps_the_one_save(site):
    with beside_another_build(site, 'newer') as (served, newer, _, server, browser):
        older = 0
        newer_line = lambda: browser.js(
            "var l = document.getElementById('rovella-newer');"
            "return l && !l.hidden && l.getClientRects().length ? l.textContent : null;")
        expect(newer_line() is None, 'the newest version says there is a newer one')
        expect('Версия ' + site_version(site) in browser.js('return document.body.innerText;'),
               'the page does not show its version')
        put_up(newer, served)
        newest = browser.new_tab()
        browser.open(server.url)
        wait_for_version(browser, NEXT)
        browser.switch_tab(older)
        expect(wait_for(newer_line, 'the line of a newer version in the older tab') == NEWER,
               'the older tab says %r' % newer_line())
        # Both tabs go on with the one Save.txt.
        browser.switch_tab(newest)
        expect(newer_line() is None, 'the newest tab says there is a newer one')
        saved = new_game_saved(browser)
        browser.switch_tab(older)
        expect(load(browser) == ('Игра загружена', False), 'the older tab\'s load')
        expect(browser.saved() == saved, 'the older tab loaded another file')
        saved = new_game_saved(browser)
        browser.switch_tab(newest)
        expect(load(browser) == ('Игра загружена', False), 'the newest tab\'s load')
        expect(browser.saved() == saved, 'the newest tab loaded another file')


def a_site_put_up_with_older_dates_runs_whole_at_the_next_visit(site):
    # The site built here runs; another build, its files dated a year earlier (as a release's
    # zip dates them), is put up over it.
    with beside_another_build(site, 'released') as (served, newer, named, _, browser):
        a_year_ago = os.stat(os.path.join(served, 'index.html')).st_mtime - 365 * 86400
        put_up(newer, served, dated=a_year_ago)
        wait_for_version(browser, NEXT)
        loaded = browser.js("""
            return [window.rovellaMark || '',
                    Array.from(document.querySelectorAll('script[src]'))
                      .map(function (s) { return s.getAttribute('src'); }),
                    Array.from(document.styleSheets).map(function (s) {
                      return s.href ? s.href.split('/').pop() : ''; }),
                    getComputedStyle(document.querySelector('.rovella-version'))
                      .position];""")
        expect(loaded[0] == 'released' * 2, 'the scripts that ran carry %r' % loaded[0])
        # The tests' own script that WebKit's server puts in the page aside.
        ran = {name for name in loaded[1] + loaded[2] if CONTENT_NAMED.match(name)}
        expect(ran == set(named), 'the page ran %r, not %r' % (sorted(ran), named))
        expect(loaded[3] == 'fixed', 'the newer style sheet does not hold')
        expect(len(browser.board()) == 3, 'the newer site plays: %s' % browser.board())


# Every timer of the page held while window.rovellaHeld is true, and run once it is released
# (window.rovellaRelease()): the program's walk stands still between two of its steps.
TIMERS = """
    var real = window.setTimeout, held = [];
    window.rovellaHeld = false;
    window.setTimeout = function (run, delay) {
      var rest = Array.prototype.slice.call(arguments, 2);
      var fire = function () {
        if (window.rovellaHeld) held.push(fire);
        else run.apply(null, rest);
      };
      return real(fire, delay);
    };
    window.rovellaHeldTimers = function () { return held.length; };
    window.rovellaRelease = function () {
      window.rovellaHeld = false;
      held.splice(0).forEach(function (fire) { real(fire, 0); });
    };"""
# The ball at the board's corner, and the cell it goes to by the one winding way.
WALKER = snake(1)
FAR = (8, 8)
# The walk goes on for two steps, in which the program takes whatever it takes during a walk,
# and is held again.
TWO_STEPS = """
    var done = arguments[arguments.length - 1];
    var win = document.querySelector('.rovella-window');
    var from = Number(win.dataset.painted);
    window.rovellaRelease();
    (function look() {
      if (Number(win.dataset.painted) >= from + 2) {
        window.rovellaHeld = true;
        done(true);
      } else {
        requestAnimationFrame(look);
      }
    })();"""


def walk_held_with(browser, chosen):
    """The walker sent across the board and held at its first step; chosen(browser) chooses
    what the scenario chooses, and the walk goes two steps further and is held there, before
    its end, until the scenario releases it (window.rovellaRelease())."""
    browser.js('window.rovellaHeld = true;')
    browser.click_cell(0, 0)
    browser.click_cell(*FAR)
    wait_for(lambda: browser.js('return rovellaHeldTimers() > 0;'), 'the walk begun')
    chosen(browser)
    browser.js_async(TWO_STEPS)
    expect(FAR not in browser.board(), 'the walk ended before it was held: a longer one is due')


def store(browser, content):
    expect(browser.js_async("""
        var done = arguments[arguments.length - 1];
        Module.rovellaStorage.Store(new TextEncoder().encode(arguments[0]))
          .then(function (r) { done(r.Ok); });""", content.decode('ascii')), 'the storage took')


def a_load_put_off_until_the_turn_ends_reads_the_storage_then(site):
    other = {(4, 4): 6, (5, 4): 1}
    with browsing(site) as (server, browser):
        browser.before_load(TIMERS)
        browser.open(server.url)
        load_board(browser, WALKER)
        # Chosen during the walk; another tab's save is stored while the walk goes on.
        walk_held_with(browser, lambda b: b.choose('Игра', 'Загрузить игру'))
        store(browser, save_text(other, points=12, lines=2))
        browser.js('window.rovellaRelease();')
        _, text, _ = browser.wait_dialog('the load after the turn')
        expect(text == 'Игра загружена', 'the load says %r' % text)
        browser.close_dialog()
        wait_for(lambda: browser.board() == set(other), 'the board stored during the walk')


def a_download_waits_behind_a_save_chosen_before_it(site):
    with browsing(site) as (server, browser):
        browser.before_load(TIMERS)
        browser.open(server.url)
        load_board(browser, WALKER)
        before = stored(browser)

        def save_then_download(chosen):
            chosen.choose('Игра', 'Сохранить игру')
            chosen.click_page(*chosen.element_centre('#rovella-download'))
        walk_held_with(browser, save_then_download)
        browser.js('window.rovellaRelease();')
        _, text, _ = browser.wait_dialog('the confirmation of the save after the turn')
        expect(text == 'Игра сохранена', 'the save says %r' % text)
        browser.close_dialog()
        target = os.path.join(browser.downloads, 'Save.txt')
        wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0,
                 'the downloaded Save.txt')
        with open(target, 'rb') as file:
            got = file.read()
        expect(got == stored(browser) and got != before,
               'the download gave %r, not the save chosen before it' % got)


# The storage's connection, as the page opens it, watched: each one is listed, with whether it
# was closed; window.rovellaCloseNext closes the next transaction's connection first (as the
# browser does when it clears the site's storage), window.rovellaFailNext makes the next read
# throw.
WATCHED_STORAGE = """
    window.rovellaConnections = [];
    var open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (name) {
      var request = open.apply(this, arguments);
      if (name === 'rovella-save') request.addEventListener('success', function () {
        var db = request.result, close = db.close;
        window.rovellaConnections.push(db);
        db.close = function () { db.rovellaClosed = true; return close.apply(db, arguments); };
      });
      return request;
    };
    var transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function () {
      if (window.rovellaCloseNext) {
        window.rovellaCloseNext = false;
        this.close();
      }
      return transaction.apply(this, arguments);
    };
    var get = IDBObjectStore.prototype.get;
    IDBObjectStore.prototype.get = function () {
      if (window.rovellaFailNext) {
        window.rovellaFailNext = false;
        throw new DOMException('the planted failure', 'UnknownError');
      }
      return get.apply(this, arguments);
    };"""


def a_connection_that_fails_is_closed_and_a_closed_one_opened_again(site):
    with browsing(site) as (server, browser):
        browser.before_load(WATCHED_STORAGE)
        browser.open(server.url)
        live = lambda: browser.js('return rovellaConnections.filter(function (db) {'
                                  ' return !db.rovellaClosed; }).length;')
        # Each request once after the browser closed the connection.
        browser.js('window.rovellaCloseNext = true;')
        saved = new_game_saved(browser)
        expect(stored(browser) == saved, 'the save after the closed connection is not stored')
        browser.js('window.rovellaCloseNext = true;')
        expect(load(browser) == ('Игра загружена', False), 'the load after the closed connection')
        # A read that fails: reported as that, and its connection given up.
        browser.js('window.rovellaFailNext = true;')
        expect(load(browser) == (UNREADABLE, True), 'the failed read of the storage')
        expect(load(browser) == ('Игра загружена', False), 'the load after the failed read')
        expect(live() == 1, '%d connections of the page are open' % live())


# The program's start held until window.rovellaStart() is called.
HELD_START = """
    var instantiate = WebAssembly.instantiate;
    var go, started = new Promise(function (resolve) { go = resolve; });
    window.rovellaStart = function () { go(); };
    WebAssembly.instantiate = function () {
      var given = arguments;
      return started.then(function () { return instantiate.apply(WebAssembly, given); });
    };"""
# A file chosen in the upload control, as the chooser gives it.
CHOOSE = """
    var input = document.getElementById('rovella-upload');
    var files = new DataTransfer();
    files.items.add(new File([arguments[0]], 'Save.txt', { type: 'text/plain' }));
    input.files = files.files;
    input.dispatchEvent(new Event('change', { bubbles: true }));"""


def a_file_chosen_before_the_program_runs_waits_for_it(site):
    cells = {(2, 6): 5, (7, 1): 2}
    with browsing(site) as (server, browser):
        browser.before_load(HELD_START)
        browser.open(server.url, painted=False)
        wait_for(lambda: browser.js("return !!document.querySelector('.rovella-stand-in');"),
                 'the page before the program')
        controls = browser.js("""
            return ['rovella-upload', 'rovella-download'].map(function (id) {
              return document.getElementById(id).matches(':disabled'); });""")
        expect(controls == [True, True], 'the file controls before the program: %s' % controls)
        # Were it chosen all the same, it waits.
        browser.js(CHOOSE, save_text(cells).decode('ascii'))
        browser.js('rovellaStart();')
        _, text, icon = browser.wait_dialog('the load of the file chosen before the start')
        expect((text, icon) == ('Игра загружена', False), 'the load says %r' % text)
        browser.close_dialog()
        wait_for(lambda: browser.board() == set(cells), 'the chosen file\'s board')


def the_same_file_chosen_twice_loads_twice(site):
    cells = {(1, 1): 4, (2, 2): 4}
    with tempfile.TemporaryDirectory(dir=folder()) as place:
        path = written(place, save_text(cells))
        with browsing(site) as (server, browser):
            browser.open(server.url)
            for time in ('first', 'second'):
                _, text, icon = upload_path(browser, path)
                expect((text, icon) == ('Игра загружена', False),
                       'the %s choice says %r' % (time, text))
                browser.close_dialog()
                wait_for(lambda: browser.board() == set(cells), 'the file\'s board')
                browser.choose('Игра', 'Новая игра')
                wait_for(lambda: len(browser.board()) == 3, 'a new game\'s three balls')


def a_chosen_file_that_cannot_be_read_is_a_read_error(site):
    unreadable = """
        File.prototype.arrayBuffer = function () {
          return Promise.reject(new DOMException('the planted failure', 'NotReadableError'));
        };"""
    with tempfile.TemporaryDirectory(dir=folder()) as place:
        with browsing(site) as (server, browser):
            browser.before_load(unreadable)
            browser.open(server.url)
            balls = browser.board()
            caption, text, icon = upload_path(browser, written(place, save_text({(0, 0): 1})))
            expect((caption, text, icon) == ('rovella', UNREADABLE, True),
                   'the failed read says %r' % ((caption, text, icon),))
            browser.close_dialog()
            expect(browser.board() == balls, 'the board changed')


def alt_held_with_another_key_opens_no_menu(site):
    with browsing(site) as (server, browser):
        browser.open(server.url)
        browser.press_key('Alt+Shift')
        expect(focused(browser) is None, 'Alt with Shift highlights %r' % focused(browser))
        browser.press_key('Alt')
        expect(focused(browser) == 'Игра', 'Alt alone then highlights %r' % focused(browser))


SCENARIOS = {function.__name__: function for function in (
    a_tab_of_the_first_release_cannot_destroy_the_newest_save,
    a_newer_version_is_said_and_the_older_tab_keeps_the_one_save,
    a_site_put_up_with_older_dates_runs_whole_at_the_next_visit,
    a_load_put_off_until_the_turn_ends_reads_the_storage_then,
    a_download_waits_behind_a_save_chosen_before_it,
    a_connection_that_fails_is_closed_and_a_closed_one_opened_again,
    a_file_chosen_before_the_program_runs_waits_for_it,
    the_same_file_chosen_twice_loads_twice,
    a_chosen_file_that_cannot_be_read_is_a_read_error,
    alt_held_with_another_key_opens_no_menu,
)}

if __name__ == '__main__':
    run(SCENARIOS)
