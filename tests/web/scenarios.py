#!/usr/bin/python3
# The scenarios of the site: the built game played in a browser engine (harness.py) with real mouse
# and touch input, judged from the canvas, the page's texts and the game's files.
# Run: scenarios.py SITE SCENARIO, in the engine that ROVELLA_WEB_ENGINE names (default chromium)
import contextlib
import os
import shutil
import tempfile

from harness import (BACKGROUND, Browser, Server, Unsupported, run, save_text, wait_for)

FACE_LINES = 'Уничтожено линий: '
FACE_POINTS = 'Очки: '


@contextlib.contextmanager
def session(site, missing=(), painted=True, **page):
    server = Server(site, missing)
    browser = Browser(**page)
    try:
        browser.open(server.url, painted)
        yield server, browser
    finally:
        browser.quit()
        server.stop()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def load_board(browser, cells, points=0, lines=0):
    """Puts a save file in the page's storage, which a load reads, and loads it through the
    menu."""
    stored = browser.js_async("""
        var done = arguments[arguments.length - 1];
        Module.rovellaStorage.Store(new TextEncoder().encode(arguments[0])).then(function (r) {
          done(r.Ok); });""", save_text(cells, points, lines).decode('ascii'))
    expect(stored, 'the storage took the save file')
    browser.choose('Игра', 'Загрузить игру')
    caption, text, _ = browser.wait_dialog('the confirmation of the load')
    expect(text == 'Игра загружена', 'the load says %r' % text)
    browser.close_dialog()
    wait_for(lambda: browser.board() == set(cells), 'the loaded board on the canvas')


def start_shows_board_three_balls_counters_and_title(site):
    with session(site) as (_, browser):
        expect(browser.js('return document.title;') == 'Ровелла', 'the page title')
        expect(browser.js("return document.querySelector('.rovella-title').textContent;") ==
               'Ровелла', 'the caption row')
        expect(browser.js("return !!document.querySelector('.rovella-caption .rovella-close');"),
               'the close button')
        expect(browser.js("return document.querySelector('link[rel=icon]').href.endsWith('.png');"),
               'the page icon')
        expect(len(browser.board()) == 3, 'three balls, not %s' % sorted(browser.board()))
        expect(browser.panels() == [FACE_LINES + '0', FACE_POINTS + '0'], browser.panels())
        labels = browser.js("return Array.from(document.querySelectorAll("
                            "'.rovella-menubar .rovella-label[role=menuitem]'))"
                            ".map(function (l) { return l.textContent; });")
        expect(labels == ['Игра', 'Новая игра', 'Сохранить игру', 'Загрузить игру', 'Выход',
                          'Помощь', 'Справка', 'О програме...'], labels)
        picture = browser.pixels()
        expect((picture.width, picture.height) == (270, 290), 'the client area\'s size')
        expect(picture.at(15, 15) in (BACKGROUND,) or (0, 0) in browser.board(), 'board colour')
        expect(picture.at(30, 15) == 0x9B90A5, 'a grid line')
        widths = browser.js("return Array.from(document.querySelectorAll('.rovella-panel'))"
                            ".map(function (p) { return p.getBoundingClientRect().width; });")
        expect(abs(widths[0] + 2 - 180) <= 1, 'the first panel is 180 pixels: %s' % widths)


def walk(browser, tap=False):
    load_board(browser, {(0, 0): 1, (4, 4): 2})
    if tap:
        browser.tap_cell(0, 0)
        browser.tap_cell(8, 8)
    else:
        browser.click_cell(0, 0)
        browser.click_cell(8, 8)
    # New balls come only after a move, and may take the freed start cell.
    board = wait_for(lambda: (lambda b: b if (8, 8) in b and len(b) == 5 else None)(
        browser.board()), 'the ball at the far corner and three new balls')
    expect((4, 4) in board, 'the other ball stays')


def turn_with_the_mouse_walks_the_ball_and_brings_three_balls(site):
    with session(site) as (_, browser):
        walk(browser)


def turn_with_touch_walks_the_ball_and_brings_three_balls(site):
    with session(site, width=390, height=844, ratio=3, mobile=True) as (_, browser):
        walk(browser, tap=True)


def right_button_release_sends_the_ball_and_the_board_has_no_context_menu(site):
    with session(site) as (_, browser):
        load_board(browser, {(0, 0): 1})
        browser.click_cell(0, 0)
        browser.click_cell(0, 1, button='right')
        wait_for(lambda: (0, 1) in browser.board() and len(browser.board()) == 4,
                 'the ball sent by the right button')
        prevented = browser.js("""
            var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
            return !document.querySelector('.rovella-canvas').dispatchEvent(e);""")
        expect(prevented, 'the board lets the context menu open')
        # WebKit knows user-select by its prefixed name alone.
        style = browser.js("var s = getComputedStyle(document.querySelector('.rovella-client'));"
                           "var w = getComputedStyle(document.querySelector('.rovella-window'));"
                           "return [s.touchAction, w.userSelect || w.webkitUserSelect];")
        expect(style == ['none', 'none'], 'touch-action and user-select: %s' % style)


def save_then_reload_keeps_the_save_file(site):
    with session(site) as (server, browser):
        load_board(browser, {(1, 1): 3, (2, 5): 7}, points=12, lines=3)
        browser.choose('Игра', 'Сохранить игру')
        caption, text, icon = browser.wait_dialog('the confirmation of the save')
        expect((caption, text, icon) == ('rovella', 'Игра сохранена', False),
               'the box %r' % ((caption, text, icon),))
        browser.close_dialog('Escape')
        saved = browser.saved()
        expect(saved == save_text({(1, 1): 3, (2, 5): 7}, 12, 3), 'Save.txt holds %r' % saved)
        browser.reload()
        expect(browser.saved() == saved, 'Save.txt after the reload is %r' % browser.saved())
        browser.choose('Игра', 'Загрузить игру')
        browser.wait_dialog()
        browser.close_dialog()
        wait_for(lambda: browser.board() == {(1, 1), (2, 5)}, 'the saved board')
        expect(browser.panels() == [FACE_LINES + '3', FACE_POINTS + '12'], browser.panels())


def load_at_once_after_the_start_waits_for_the_kept_save(site):
    # The page starts the game before the storage has given back Save.txt. Here the storage
    # answers only when the scenario lets it: a load chosen before must wait, and find the file.
    with session(site) as (_, browser):
        load_board(browser, {(3, 3): 4}, points=5, lines=1)
        browser.choose('Игра', 'Сохранить игру')
        browser.wait_dialog('the confirmation of the save')
        browser.close_dialog()
        browser.before_load("""
            window.rovellaStorageAnswers = [];
            var open = IDBFactory.prototype.open;
            IDBFactory.prototype.open = function () {
              var request = open.apply(this, arguments);
              Object.defineProperty(request, 'onsuccess', { set: function (handler) {
                EventTarget.prototype.addEventListener.call(request, 'success', function (e) {
                  window.rovellaStorageAnswers.push(function () { handler.call(request, e); });
                });
              } });
              return request;
            };""")
        browser.open(browser.current_url(), painted=False)
        wait_for(lambda: browser.js("return !!document.querySelector('.rovella-menubar') &&"
                                    " window.rovellaStorageAnswers.length > 0;"),
                 'the menu bar and the storage opened')
        browser.choose('Игра', 'Загрузить игру')
        expect(browser.js('return Module.RovellaPage.Holding();') and browser.dialog() is None,
               'the load ran before the storage answered')
        browser.js('window.rovellaStorageAnswers.forEach(function (answer) { answer(); });')
        _, text, icon = browser.wait_dialog('the result of the load')
        expect((text, icon) == ('Игра загружена', False), 'the load says %r' % text)
        browser.close_dialog()
        wait_for(lambda: browser.board() == {(3, 3)}, 'the saved board')
        expect(browser.panels() == [FACE_LINES + '1', FACE_POINTS + '5'], browser.panels())


def download_and_upload_carry_the_save_file(site):
    with session(site) as (_, browser):
        browser.click_page(*browser.element_centre('#rovella-download'))
        caption, text, _ = browser.wait_dialog('the page saying there is no save')
        expect('Сохранённой игры нет' in text and caption == 'rovella', (caption, text))
        browser.close_dialog()
        load_board(browser, {(3, 3): 4}, points=5, lines=1)
        browser.choose('Игра', 'Сохранить игру')
        browser.wait_dialog()
        browser.close_dialog()
        browser.click_page(*browser.element_centre('#rovella-download'))
        target = os.path.join(browser.downloads, 'Save.txt')
        wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0,
                 'the downloaded Save.txt')
        with open(target, 'rb') as file:
            expect(file.read() == browser.saved(), 'the download is the stored file')

        other = save_text({(6, 7): 2, (0, 8): 5}, points=40, lines=8)
        with tempfile.TemporaryDirectory(dir=os.getcwd()) as folder:
            path = os.path.join(folder, 'Партия.txt')
            with open(path, 'wb') as file:
                file.write(other)
            browser.upload(path)
            caption, text, icon = browser.wait_dialog('the confirmation of the upload\'s load')
            expect(text == 'Игра загружена' and not icon, text)
            browser.close_dialog()
        wait_for(lambda: browser.board() == {(6, 7), (0, 8)}, 'the uploaded board')
        expect(browser.panels() == [FACE_LINES + '8', FACE_POINTS + '40'], browser.panels())
        expect(browser.saved() == other, 'the upload is stored as Save.txt')
        browser.reload()
        expect(browser.saved() == other, 'the upload is kept over a reload')


def damaged_upload_is_refused_and_changes_nothing(site):
    with session(site) as (_, browser):
        load_board(browser, {(3, 3): 4, (5, 5): 6}, points=5, lines=1)
        browser.choose('Игра', 'Сохранить игру')
        browser.wait_dialog()
        browser.close_dialog()
        before = browser.saved()
        with tempfile.TemporaryDirectory(dir=os.getcwd()) as folder:
            path = os.path.join(folder, 'Save.txt')
            with open(path, 'wb') as file:
                file.write(b'0 0 0 0 7x 0')
            browser.upload(path)
            caption, text, icon = browser.wait_dialog('the report of the damaged file')
            expect(icon and 'повреждён' in text, 'the loader\'s own report: %r' % text)
            browser.close_dialog()
        # The folder gets the kept file back from the storage, which answers in its own time.
        wait_for(lambda: browser.saved() == before, 'Save.txt as it was before the upload')
        expect(browser.board() == {(3, 3), (5, 5)}, 'the game in progress changed')
        expect(browser.panels() == [FACE_LINES + '1', FACE_POINTS + '5'], browser.panels())
        browser.reload()
        expect(browser.saved() == before, 'Save.txt after a reload is %r' % browser.saved())


def about_box_shows_two_lines_and_the_page_waits_for_it(site):
    with session(site) as (_, browser):
        balls = browser.board()
        browser.choose('Помощь', 'О програме...')
        caption, text, icon = browser.wait_dialog('the about box')
        expect(caption == 'rovella' and not icon, 'the box %r' % ((caption, icon),))
        expect(text == 'Автор программы: Тирвадо\nВерсия программы 1.0', repr(text))
        lines = browser.js("return document.querySelector('.rovella-box-text')"
                           ".getClientRects().length > 0 && document.querySelector("
                           "'.rovella-box-text').offsetHeight;")
        expect(lines > 20, 'two lines of text: %r' % lines)
        # While it is open, the rest of the page takes no input.
        browser.click_page(*browser.element_centre('.rovella-menubar .rovella-label', 'Игра'))
        expect(browser.js("return !document.querySelector('.rovella-list:not([hidden])');"),
               'a menu opened behind the box')
        browser.click_page(*browser.element_centre('.rovella-close'))
        expect(browser.dialog() is not None, 'the box was closed by a click behind it')
        browser.close_dialog('Escape')
        expect(browser.board() == balls, 'the board changed')
        expect(browser.js("return !!document.querySelector('.rovella-window:not([hidden])');"),
               'the window went')


def loss_shows_the_message_then_a_new_game(site):
    with session(site) as (_, browser):
        # Three free cells, one beside the ball in the corner. Neighbours along a row, a column
        # and either diagonal differ in colour, so no move makes a run.
        cells = {(col, row): 1 + (col + 3 * row) % 7 for row in range(9) for col in range(9)}
        for free in [(1, 0), (8, 8), (7, 8)]:
            cells.pop(free)
        load_board(browser, cells, points=9, lines=2)
        browser.click_cell(0, 0)
        browser.click_cell(1, 0)
        caption, text, icon = browser.wait_dialog('the message of the loss')
        expect(text == 'Вы проиграли.' and not icon, text)
        browser.close_dialog()
        wait_for(lambda: len(browser.board()) == 3, 'the new game\'s three balls')
        expect(browser.panels() == [FACE_LINES + '0', FACE_POINTS + '0'], browser.panels())


def exit_removes_the_window_and_offers_a_new_start(site):
    for way in ('menu', 'close button'):
        with session(site) as (_, browser):
            if way == 'menu':
                browser.choose('Игра', 'Выход')
            else:
                browser.click_page(*browser.element_centre('.rovella-close'))
            wait_for(lambda: browser.js("return !document.querySelector('.rovella-window');"),
                     'the window gone after the ' + way)
            ended = browser.js("var e = document.getElementById('rovella-ended');"
                               "return e.hidden ? null : e.textContent;")
            expect(ended and 'Игра окончена' in ended and 'Начать заново' in ended,
                   'the page after the %s says %r' % (way, ended))
            expect(browser.saved() is None, 'the exit saved the game')
            browser.click_page(*browser.element_centre('#rovella-again'))
            browser.wait_painted()
            expect(len(browser.board()) == 3, 'the game started again')


def scale_is_whole_and_sharp(site):
    cases = [
        # page width, height, devicePixelRatio, device pixels per design pixel
        (520, 420, 1, 1),
        (1200, 900, 1, 2),
        (390, 844, 3, 4),
        (300, 200, 1, 1),
    ]
    # An engine that cannot give the page some sizes or densities is judged at the others, and
    # the scenario is skipped only if it can give none.
    left_out = []
    with session(site) as (_, browser):
        for width, height, ratio, scale in cases:
            try:
                browser.resize(width, height, ratio)
            except Unsupported as reason:
                left_out.append('%dx%d at %g: %s' % (width, height, ratio, reason))
                continue
            wait_for(lambda: browser.scale() == scale,
                     'scale %d on %dx%d at %g' % (scale, width, height, ratio), bound=10)
            picture = wait_for(lambda: (lambda p: p if p.device_width == 270 * scale else None)(
                browser.pixels()), 'the canvas drawn anew at scale %d' % scale, bound=10)
            expect(picture.device_height == 290 * scale, 'the canvas height')
            box = browser.canvas_box()
            expect(abs(box[2] * ratio - 270 * scale) < 0.5, 'the canvas is %r CSS pixels' % box)
            # A grid line is exactly a design pixel wide: whole device pixels, nothing blended.
            row = browser.js("""
                var c = document.querySelector('.rovella-canvas');
                var s = arguments[0], y = 15 * s;
                var d = c.getContext('2d').getImageData(29 * s, y, 3 * s, 1).data, out = [];
                for (var i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i+1] << 8) | d[i+2]);
                return out;""", scale)
            expect(row == [BACKGROUND] * scale + [0x9B90A5] * scale + [BACKGROUND] * scale,
                   'the line at scale %d: %s' % (scale, [hex(v) for v in row]))
    if len(left_out) == len(cases):
        raise Unsupported('; '.join(left_out))
    for case in left_out:
        print('left out: ' + case)


def missing_picture_is_reported_as_a_missing_file(site):
    with session(site, missing=['Bitmaps/1.bmp', 'Bitmaps/2.bmp', 'Bitmaps/3.bmp',
                                'Bitmaps/4.bmp', 'Bitmaps/5.bmp', 'Bitmaps/6.bmp',
                                'Bitmaps/7.bmp'], painted=False) as (_, browser):
        # The first new ball of the first game fails, before the window shows; then it shows.
        caption, text, icon = browser.wait_dialog('the report of the missing picture')
        expect(icon and caption == 'rovella', 'an error report: %r' % ((caption, icon),))
        # Named as in the site, without the page's own folder.
        expect(' "Bitmaps/' in text and 'rovella' not in text and
               'такого файла или папки нет' in text, repr(text))
        browser.close_dialog()
        browser.wait_painted()
        expect(browser.board() == set(), 'a ball without its picture is drawn')
        expect(browser.panels() == [FACE_LINES + '0', FACE_POINTS + '0'], browser.panels())


def second_visit_starts_without_the_network(site):
    with session(site) as (server, browser):
        manifest = browser.js_async("""
            var done = arguments[arguments.length - 1];
            fetch(document.querySelector('link[rel=manifest]').href).then(function (r) {
              return r.json(); }).then(function (m) {
              return Promise.all(m.icons.map(function (icon) {
                return new Promise(function (resolve) {
                  var image = new Image();
                  image.onload = function () { resolve([icon.sizes, image.naturalWidth]); };
                  image.onerror = function () { resolve([icon.sizes, 0]); };
                  image.src = icon.src;
                });
              })).then(function (sizes) { done([m.name, sizes]); });
            });""")
        expect(manifest == ['Ровелла', [['192x192', 192], ['512x512', 512]]],
               'the manifest: %r' % (manifest,))
        wait_for(lambda: browser.js('return !!navigator.serviceWorker.controller;'),
                 'the service worker in charge of the page')
        server.stop()
        browser.reload()
        expect(len(browser.board()) == 3, 'the game offline shows %s' % browser.board())
        expect(browser.panels() == [FACE_LINES + '0', FACE_POINTS + '0'], browser.panels())


def a_new_site_takes_the_place_of_the_kept_one(site):
    # The kept site is served from the store; a site put up in its place (a new worker, named
    # after the new files) replaces it at the next start, and the old store goes.
    with tempfile.TemporaryDirectory(dir=os.getcwd()) as folder:
        copy = os.path.join(folder, 'site')
        shutil.copytree(site, copy)
        with session(copy) as (server, browser):
            stores = lambda: browser.js_async(
                "var done = arguments[arguments.length - 1];"
                "caches.keys().then(done, function () { done(null); });")
            wait_for(lambda: browser.js('return !!navigator.serviceWorker.controller;'),
                     'the service worker in charge of the page')
            first = stores()
            index = os.path.join(copy, 'index.html')
            with open(index, encoding='utf-8') as file:
                text = file.read()
            with open(index, 'w', encoding='utf-8') as file:
                file.write(text.replace('<main id="rovella-page">',
                                        '<main id="rovella-page" data-site="new">'))
            worker = os.path.join(copy, 'service-worker.js')
            with open(worker, encoding='utf-8') as file:
                text = file.read()
            with open(worker, 'w', encoding='utf-8') as file:
                file.write(text.replace(first[0], 'rovella-new'))
            browser.reload()
            expect(browser.js('return document.querySelector("main").dataset.site;') is None,
                   'the kept site is not the one served at once')
            wait_for(lambda: stores() == ['rovella-new'], 'the new store alone')
            browser.reload()
            expect(browser.js('return document.querySelector("main").dataset.site;') == 'new',
                   'the new site after the next start')
            expect(len(browser.board()) == 3, 'the new site plays: %s' % browser.board())


SCENARIOS = {name: function for name, function in globals().items()
             if callable(function) and function.__module__ == '__main__' and
             function.__code__.co_argcount == 1 and name not in ('expect', 'session', 'walk')}

if __name__ == '__main__':
    run(SCENARIOS)
