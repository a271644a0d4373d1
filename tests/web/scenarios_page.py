#!/usr/bin/python3
# The scenarios of the page around the board: the menus by mouse, touch and keyboard, the Tab
# order and the focus, boxes on a phone, zoom, touch targets, a turned phone, a cold start on a
# slow network, and the page after the window has gone.
# Run: scenarios_page.py SITE SCENARIO
import os
import tempfile

from harness import Browser, Server, Unsupported, engine, run, wait_for
from scenarios import expect, load_board, session

PHONE = dict(width=390, height=844, ratio=3, mobile=True)
TITLES = '.rovella-menubar > .rovella-item > .rovella-label'


def open_list(browser):
    """The caption of the open list's title, or None."""
    return browser.js("var l = document.querySelectorAll('.rovella-list:not([hidden])');"
                      "return l.length === 1 ? l[0].parentNode.querySelector('.rovella-label')"
                      ".textContent : l.length ? 'more than one' : null;")


def press(browser, way, x, y):
    if way == 'touch':
        browser.tap_page(x, y)
    else:
        browser.click_page(x, y)


def press_title(browser, way, caption):
    press(browser, way, *browser.element_centre(TITLES, caption))


def focused(browser):
    """What has the focus: a menu's caption, an element's id, its class, or None."""
    return browser.js("""
        var e = document.activeElement;
        if (!e || e === document.body) return null;
        if (e.classList.contains('rovella-label')) return e.textContent;
        return e.id || e.className;""")


def visible_focus(browser):
    """Whether the focus is shown; None where the engine shows none at all, as a headless
    window without the system's focus (Firefox's) does not."""
    if not browser.js('return document.hasFocus();'):
        print('the focus is not judged: the page does not have the system\'s focus')
        return None
    return browser.js("var e = document.activeElement; return !!e && e.matches(':focus-visible')"
                      " && getComputedStyle(e).outlineStyle !== 'none';")


def page_for(way):
    return PHONE if way == 'touch' else {}


def closing_press_goes_no_further(site, way):
    with session(site, **page_for(way)) as (_, browser):
        load_board(browser, {(0, 0): 1})
        press(browser, way, *browser.client_point(15, 15))
        press_title(browser, way, 'Игра')
        expect(open_list(browser) == 'Игра', 'the list by %s' % way)
        # A free cell away from the list: the press only closes the list, and the ball is
        # still the selected one at its cell, which the next press sends.
        press(browser, way, *browser.client_point(8 * 30 + 15, 8 * 30 + 15))
        expect(open_list(browser) is None, 'the list stays open after a %s press' % way)
        press(browser, way, *browser.client_point(15, 45))
        wait_for(lambda: (lambda b: (0, 1) in b and len(b) == 4)(browser.board()),
                 'the ball at the cell below and three new balls (%s)' % way)
        # Nor does a press on the close button close the window; the box chosen after it
        # comes from the window still there.
        press_title(browser, way, 'Игра')
        press(browser, way, *browser.element_centre('.rovella-close'))
        expect(open_list(browser) is None, 'the list stays open by %s' % way)
        press_title(browser, way, 'Помощь')
        press(browser, way, *browser.element_centre(
            '.rovella-list:not([hidden]) .rovella-label', 'О програме...'))
        browser.wait_dialog('the about box')
        expect(browser.js("return !!document.querySelector('.rovella-window');"),
               'the press on the close button closed the window (%s)' % way)
        browser.close_dialog()


def other_title_opens_at_one_press(site, way):
    with session(site, **page_for(way)) as (_, browser):
        press_title(browser, way, 'Игра')
        expect(open_list(browser) == 'Игра', 'Игра by %s' % way)
        press_title(browser, way, 'Помощь')
        expect(open_list(browser) == 'Помощь', 'after one %s press on Помощь: %r' %
               (way, open_list(browser)))
        press_title(browser, way, 'Помощь')
        expect(open_list(browser) is None, 'a second %s press keeps Помощь open' % way)


def press_that_closes_a_menu_goes_no_further(site):
    closing_press_goes_no_further(site, 'mouse')


def tap_that_closes_a_menu_goes_no_further(site):
    closing_press_goes_no_further(site, 'touch')


def one_click_on_the_other_title_opens_it(site):
    other_title_opens_at_one_press(site, 'mouse')


def one_tap_on_the_other_title_opens_it(site):
    other_title_opens_at_one_press(site, 'touch')


def menus_by_keyboard(site):
    with session(site) as (_, browser):
        balls = browser.board()
        for key in ('F10', 'Alt'):
            browser.press_key(key)
            expect(focused(browser) == 'Игра', '%s highlights %r' % (key, focused(browser)))
            expect(visible_focus(browser) is not False,
                   'the highlight after %s is not shown' % key)
            expect(open_list(browser) is None, '%s opened a list' % key)
            steps = [('Right', 'Помощь'), ('Right', 'Игра'), ('Left', 'Помощь'),
                     ('Left', 'Игра')]
            for step, expected in steps:
                browser.press_key(step)
                expect(focused(browser) == expected, '%s gives %r' % (step, focused(browser)))
            browser.press_key(key)
            expect(focused(browser) is None, 'a second %s leaves the bar' % key)

        # Down opens the list at its first item; the separators are passed over; Escape closes
        # the list, and a second leaves the bar.
        browser.press_key('F10')
        steps = [
            # key, what has the focus then, whose list is open
            ('Down', 'Новая игра', 'Игра'),
            ('Down', 'Сохранить игру', 'Игра'),
            ('Down', 'Загрузить игру', 'Игра'),
            ('Down', 'Выход', 'Игра'),
            ('Down', 'Новая игра', 'Игра'),
            ('Up', 'Выход', 'Игра'),
            ('Right', 'Справка', 'Помощь'),
            ('Down', 'О програме...', 'Помощь'),
            ('Escape', 'Помощь', None),
            ('Enter', 'Справка', 'Помощь'),
            ('Escape', 'Помощь', None),
            ('x', 'Помощь', None),
            ('Escape', None, None),
        ]
        for step, expected, listed in steps:
            browser.press_key(step)
            expect((focused(browser), open_list(browser)) == (expected, listed),
                   '%s gives %r' % (step, (focused(browser), open_list(browser))))
        expect(browser.dialog() is None and browser.board() == balls, 'a key played')

        # Enter chooses; the box, closed by Escape, gives the focus back.
        browser.press_key('F10')
        for step in ('Left', 'Down', 'Down', 'Enter'):
            browser.press_key(step)
        caption, text, _ = browser.wait_dialog('the about box chosen by keys')
        expect(text == 'Автор программы: Тирвадо\nВерсия программы 1.0', repr(text))
        expect(focused(browser) == 'rovella-box-ok', 'the box has no focus')
        for key in ('Tab', 'Shift+Tab', 'F10', 'Alt', 'Down'):
            browser.press_key(key)
            expect(focused(browser) == 'rovella-box-ok' and open_list(browser) is None,
                   '%s in the box moves to %r' % (key, focused(browser)))
        browser.close_dialog('Escape')
        expect(focused(browser) is None, 'the focus after the box: %r' % focused(browser))
        expect(browser.board() == balls, 'the board changed')


def snake(mover):
    """A board whose walls leave one winding way from (0, 0) to (8, 8); the walls' neighbours
    differ in colour, so no run stands on it."""
    cells = {(0, 0): mover}
    for col, gap in ((1, 8), (3, 0), (5, 8), (7, 0)):
        for row in range(9):
            if row != gap:
                cells[(col, row)] = 2 + row % 2
    return cells


def command_chosen_by_keyboard_during_a_walk_runs_after_the_turn(site):
    with session(site) as (_, browser):
        cells = snake(1)
        load_board(browser, cells)
        # The ball sleeps between two steps of its walk for as long as the keys take.
        browser.hold_timers()
        browser.click_cell(0, 0)
        browser.click_cell(8, 8)
        wait_for(browser.timers_held, 'the ball asleep between two steps of its walk')
        for key in ('F10', 'Left', 'Up', 'Enter'):
            browser.press_key(key)
        wait_for(lambda: open_list(browser) is None, 'the menu closed by Enter')
        expect((8, 8) not in browser.board(), 'the walk was over before the keys')
        expect(browser.dialog() is None, 'the box came during the walk')
        browser.release_timers()
        browser.wait_dialog('the about box chosen during the walk')
        board = browser.board()
        expect((8, 8) in board and len(board) >= len(cells) + 3 - 5,
               'the box came before the turn ended: %s' % sorted(board))
        browser.close_dialog()


def tab_order_and_focus_back_after_a_box(site):
    with session(site) as (_, browser):
        stops = []
        for _ in range(4):
            browser.press_key('Tab')
            stops.append(focused(browser))
        expect(stops == ['rovella-close', 'Игра', 'rovella-download', 'rovella-upload'],
               'Tab goes %s' % stops)
        browser.press_key('Shift+Tab')
        expect(focused(browser) == 'rovella-download', 'Shift+Tab goes to %r' % focused(browser))
        expect(visible_focus(browser) is not False, 'the focus on the download is not shown')
        names = browser.js("""
            return [document.querySelector('.rovella-menubar').getAttribute('aria-label'),
                    document.getElementById('rovella-upload').getAttribute('aria-label')];""")
        expect(all(names), 'the menu bar and the upload are named %s' % names)
        # A box chosen by the keyboard from there: its text is its description; closed, it
        # gives the focus back to where it was before the menu had it.
        for key in ('F10', 'Left', 'Up', 'Enter'):
            browser.press_key(key)
        browser.wait_dialog('the about box')
        described = browser.js("""
            var d = document.querySelector('dialog.rovella-box');
            var t = document.getElementById(d.getAttribute('aria-describedby'));
            return t && t.textContent;""")
        expect(described and 'Автор программы' in described, 'described by %r' % described)
        browser.close_dialog('Escape')
        expect(focused(browser) == 'rovella-download', 'the focus came back to %r' %
               focused(browser))


def box_with_a_long_run_fits_a_phone(site):
    with session(site, **PHONE) as (_, browser):
        with tempfile.TemporaryDirectory(dir=os.getcwd()) as folder:
            path = os.path.join(folder, 'Save.txt')
            with open(path, 'wb') as file:
                file.write(b'0 0 "' + b'\xf5\xb1e"JX\xb7' * 30 + b'"')
            browser.upload(path)
            browser.wait_dialog('the report of the damaged file')
        sizes = browser.js("""
            var d = document.querySelector('dialog.rovella-box').getBoundingClientRect();
            var t = document.querySelector('.rovella-box-text');
            return [d.left, d.right, document.documentElement.clientWidth,
                    t.scrollWidth, t.clientWidth];""")
        left, right, page, text_width, text_box = sizes
        expect(left >= 0 and right <= page, 'the box spans %g to %g of %g' % (left, right, page))
        expect(text_width <= text_box, 'the text is %g wide in %g' % (text_width, text_box))
        browser.close_dialog('Escape')


def zoom_enlarges_the_window_crisply(site):
    with session(site, width=800, height=700, ratio=1) as (_, browser):
        before = browser.scale()
        width = browser.canvas_box()[2]
        # The browser's zoom at 200 %: the page has half the CSS pixels, each of two.
        for page, ratio, scale in (((400, 350), 2, 2 * before), ((800, 700), 1, before)):
            browser.resize(page[0], page[1], ratio)
            wait_for(lambda: browser.scale() == scale, 'scale %d at %g' % (scale, ratio),
                     bound=10)
            box = browser.canvas_box()
            expect(abs(box[2] - width) < 0.5, 'the canvas is %g CSS pixels, not %g' %
                   (box[2], width))
            canvas = browser.js("var c = document.querySelector('.rovella-canvas');"
                                "return [c.width, c.height];")
            expect(canvas == [270 * scale, 290 * scale], 'the canvas holds %s' % canvas)
            line = browser.js("""
                var c = document.querySelector('.rovella-canvas'), s = arguments[0];
                var d = c.getContext('2d').getImageData(29 * s, 15 * s, 3 * s, 1).data, out = [];
                for (var i = 0; i < d.length; i += 4) out.push(d[i] << 16 | d[i+1] << 8 | d[i+2]);
                return out;""", scale)
            expect(line == [0xF5F4F6] * scale + [0x9B90A5] * scale + [0xF5F4F6] * scale,
                   'the grid line at scale %d is blended' % scale)
        viewport = browser.js("return document.querySelector('meta[name=viewport]').content;")
        expect('user-scalable=no' not in viewport.replace(' ', '') and
               'maximum-scale' not in viewport, 'the viewport %r blocks zoom' % viewport)


def pinch_out(browser, x, y):
    """Two fingers drawn apart about (x, y)."""
    if engine() != 'chromium':
        raise Unsupported('only the DevTools protocol gives two fingers at once')
    def touch(kind, apart=None):
        points = [] if apart is None else [{'x': x - apart, 'y': y, 'id': 1},
                                           {'x': x + apart, 'y': y, 'id': 2}]
        browser.cdp('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})
    touch('touchStart', 10)
    for apart in range(16, 120, 6):
        touch('touchMove', apart)
    touch('touchEnd')


def pinch_magnifies_the_page_and_keeps_its_layout(site):
    with session(site, **PHONE) as (_, browser):
        scale = browser.scale()
        box = browser.canvas_box()
        pinch_out(browser, *browser.element_centre('#rovella-files'))
        wait_for(lambda: browser.js('return window.visualViewport.scale;') > 1.5,
                 'the page magnified by the pinch')
        expect(browser.scale() == scale and browser.canvas_box() == box,
               'the pinch laid the page out anew')


def coarse_pointer_targets_take_a_finger(site):
    for width, height, ratio in ((320, 568, 2), (390, 844, 3)):
        with session(site, width=width, height=height, ratio=ratio, mobile=True) as (_, b):
            if not b.js("return matchMedia('(pointer: coarse)').matches;"):
                raise Unsupported('the page is not given a coarse pointer')
            b.tap_page(*b.element_centre(TITLES, 'Игра'))
            sizes = b.js("""
                var out = [];
                document.querySelectorAll('.rovella-close, .rovella-menubar > .rovella-item >'
                    + ' .rovella-label, .rovella-list:not([hidden]) .rovella-label,'
                    + ' #rovella-download, .rovella-upload').forEach(function (e) {
                  var r = e.getBoundingClientRect();
                  out.push([e.textContent || e.className, r.width, r.height]);
                });
                return out;""")
            small = [size for size in sizes if size[1] < 24 or size[2] < 24]
            expect(len(sizes) >= 9 and not small, 'on %dx%d, under 24 x 24: %s' %
                   (width, height, small))


def sideways_phone_shows_the_whole_window(site):
    for width, height, ratio in ((844, 390, 3), (667, 375, 2), (568, 320, 2)):
        with session(site, width=width, height=height, ratio=ratio, mobile=True) as (_, b):
            sizes = b.js("""
                var d = document.documentElement;
                var w = document.querySelector('.rovella-window').getBoundingClientRect();
                return [d.scrollWidth, d.clientWidth, d.scrollHeight, d.clientHeight,
                        w.top, w.bottom, w.left, w.right];""")
            expect(sizes[0] <= sizes[1] and sizes[2] <= sizes[3],
                   'the page scrolls on %dx%d: %s' % (width, height, sizes))
            expect(sizes[4] >= 0 and sizes[5] <= sizes[3] and sizes[6] >= 0 and
                   sizes[7] <= sizes[1], 'the window lies outside: %s' % sizes)
    # Turned while it runs: the same.
    with session(site, **PHONE) as (_, b):
        b.resize(844, 390, 3, True)
        wait_for(lambda: b.js("var d = document.documentElement;"
                              "return d.scrollHeight <= d.clientHeight;"),
                 'the window fitted to the turned phone', bound=10)


SHIFTS = """
    window.rovellaShift = 0;
    window.rovellaMoved = [];
    window.rovellaFiles = null;
    if (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes &&
        PerformanceObserver.supportedEntryTypes.indexOf('layout-shift') >= 0) {
      new PerformanceObserver(function (list) {
        list.getEntries().forEach(function (e) {
          if (e.hadRecentInput) return;
          window.rovellaShift += e.value;
          (e.sources || []).forEach(function (source) {
            var node = source.node;
            if (node && node.nodeType !== 1) node = node.parentElement;
            window.rovellaMoved.push(node ? node.id || node.className || node.tagName : '?');
          });
        });
      }).observe({ type: 'layout-shift', buffered: true });
    } else {
      window.rovellaShift = null;
    }
    document.addEventListener('DOMContentLoaded', function () {
      var f = document.getElementById('rovella-files'), r = f.getBoundingClientRect();
      window.rovellaFiles = [f.disabled, r.left, r.top, r.width, r.height];
    });"""


def cold_start_on_a_slow_network_does_not_move_the_page(site):
    for page in (PHONE, dict(width=800, height=700, ratio=1)):
        server = Server(site, gzip_files=True)
        browser = Browser(**page)
        try:
            browser.before_load(SHIFTS)
            # A phone network: 150 ms there and back, 1.6 Mbit/s down.
            browser.emulate_network(150, 1600 * 1000 // 8)
            browser.open(server.url)
            shift = browser.js('return window.rovellaShift;')
            if shift is None:
                raise Unsupported('the engine does not measure layout shifts')
            files = browser.js("var f = document.getElementById('rovella-files'),"
                               " r = f.getBoundingClientRect();"
                               "return [f.disabled, r.left, r.top, r.width, r.height];")
            first = browser.js('return window.rovellaFiles;')
            expect(shift <= 0.05, 'the page moved by %.3f on %s' % (shift, page))
            # Nor does any of it move a little: the window and the controls keep their place
            # from the first paint.
            moved = browser.js('return window.rovellaMoved;')
            expect(not moved, 'moved on %s: %s' % (page, moved))
            expect(first[0] and not files[0], 'the file controls before and after the start: '
                   '%s, %s' % (first, files))
            expect(all(abs(a - b) < 0.5 for a, b in zip(first[1:], files[1:])),
                   'the file controls moved from %s to %s' % (first, files))
        finally:
            browser.quit()
            server.stop()


def file_controls_go_with_the_window(site):
    with session(site) as (_, browser):
        browser.choose('Игра', 'Выход')
        wait_for(lambda: browser.js("return !document.querySelector('.rovella-window');"),
                 'the window gone')
        state = browser.js("""
            var f = document.getElementById('rovella-files');
            return [f.getClientRects().length,
                    document.getElementById('rovella-upload').matches(':disabled'),
                    document.getElementById('rovella-download').matches(':disabled')];""")
        expect(state == [0, True, True], 'the file controls after the exit: %s' % state)
        browser.js("document.activeElement.blur();")
        stops = []
        for _ in range(2):
            browser.press_key('Tab')
            stops.append(focused(browser))
        expect(set(stops) <= {'rovella-again', None} and 'rovella-again' in stops,
               'Tab reaches %s' % stops)


SCENARIOS = {function.__name__: function for function in (
    press_that_closes_a_menu_goes_no_further,
    tap_that_closes_a_menu_goes_no_further,
    one_click_on_the_other_title_opens_it,
    one_tap_on_the_other_title_opens_it,
    menus_by_keyboard,
    command_chosen_by_keyboard_during_a_walk_runs_after_the_turn,
    tab_order_and_focus_back_after_a_box,
    box_with_a_long_run_fits_a_phone,
    zoom_enlarges_the_window_crisply,
    pinch_magnifies_the_page_and_keeps_its_layout,
    coarse_pointer_targets_take_a_finger,
    sideways_phone_shows_the_whole_window,
    cold_start_on_a_slow_network_does_not_move_the_page,
    file_controls_go_with_the_window,
)}

if __name__ == '__main__':
    run(SCENARIOS)
