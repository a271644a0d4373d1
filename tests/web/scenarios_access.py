#!/usr/bin/python3
# The scenarios of the page as a screen reader finds it, read through each engine's own
# accessibility view (harness.py's accessible): the board's cells named over the drawn cells,
# pressed as an assistive technology clicks an element, the live region's account of each turn,
# and the browser's zoom enlarging the window at every step.
# Run: scenarios_access.py SITE SCENARIO
from harness import CELL, Unsupported, engine, save_text, wait_for
from harness import run
from scenarios import expect, load_board, session

COLOURS = {1: 'красный', 2: 'зелёный', 3: 'синий', 4: 'жёлтый', 5: 'бирюзовый', 6: 'фиолетовый',
           7: 'оранжевый'}
WINDOW = '.rovella-window:not(.rovella-stand-in)'
CELLS = WINDOW + ' .rovella-cell'


def cell_name(col, row, colour):
    what = COLOURS.get(colour, 'шар цвета %d' % colour) if colour else 'пусто'
    if colour in COLOURS:
        what += ' шар'
    return 'ряд %d, столбец %d: %s' % (row + 1, col + 1, what)


def expect_cells_read(browser, cells):
    """Each of the 81 cells, in its place, is one grid cell of the accessibility tree named as
    cells has it."""
    names = [cell_name(col, row, cells.get((col, row), 0)) for row in range(9) for col in range(9)]
    # An engine that only looks names up (Firefox's driver) takes a command for each, seconds
    # apiece on a busy machine: it is asked for the first row and the balls' cells. Those that
    # read every name are held to all 81.
    asked = [name for index, name in enumerate(names)
             if index < 9 or (index % 9, index // 9) in cells]
    found = browser.accessible('gridcell', CELLS, asked)
    expect(sorted(found[None]) == list(range(81)), 'the grid cells are %s' % found[None])
    reads_every_name = any(name not in asked for name in found if name is not None)
    for index, name in enumerate(names):
        if reads_every_name or name in asked:
            expect(found.get(name) == [index],
                   'the cell named %r is %s' % (name, found.get(name)))


def press(browser, col, row):
    """The click that an assistive technology gives the cell: no pointer's events before it."""
    browser.js('document.querySelectorAll(arguments[0])[arguments[1]].click();', CELLS,
               row * 9 + col)


def notice(browser):
    return browser.js("var n = document.querySelector('.rovella-notice');"
                      "return n && n.getAttribute('aria-live') === 'polite' ?"
                      " n.textContent.replace(/\\u00a0/g, '') : null;")


def wait_notice(browser, start, what):
    return wait_for(lambda: (lambda text: text if text and text.startswith(start) else None)(
        notice(browser)), what)


def saved_board(browser):
    """The board of Save.txt after the menu's save, as {(col, row): colour}."""
    browser.choose('Игра', 'Сохранить игру')
    browser.wait_dialog('the confirmation of the save')
    browser.close_dialog()
    numbers = [int(n) for n in browser.saved().split()]
    return {(i % 9, i // 9): n for i, n in enumerate(numbers[:81]) if n}


def board_reads_back_and_a_press_plays_the_turn_with_no_pixel_of_the_selection(site):
    with session(site) as (_, browser):
        cells = {(2, 6): 3, (4, 4): 2, (8, 0): 7}
        load_board(browser, cells)
        expect(not browser.accessible('application', WINDOW)[None],
               'the window is an application')
        windows = browser.accessible('region', WINDOW, ['Ровелла'])
        expect(windows.get('Ровелла') == [0], 'the window region is %s' % windows)
        grids = browser.accessible('grid', '.rovella-cells', ['Игровое поле'])
        expect(grids.get('Игровое поле') == [0], 'the board\'s grid is %s' % grids)
        expect(browser.js("return document.querySelector('.rovella-window:not(.rovella-stand-in)"
                          " .rovella-canvas').getAttribute('aria-hidden');") == 'true',
               'the canvas is in the accessibility tree')
        expect_cells_read(browser, cells)
        # Each cell lies on its drawn cell, is what a finger there finds, and is no Tab stop.
        misplaced = browser.js("""
            var canvas = document.querySelector('.rovella-window:not(.rovella-stand-in)'
                                                + ' .rovella-canvas').getBoundingClientRect();
            var unit = canvas.width / 270, cells = document.querySelectorAll(arguments[0]), out = [];
            for (var i = 0; i < cells.length; ++i) {
              var r = cells[i].getBoundingClientRect(), col = i % 9, row = (i - col) / 9;
              var at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
              if (Math.abs(r.left - canvas.left - col * arguments[1] * unit) > 0.01 ||
                  Math.abs(r.top - canvas.top - row * arguments[1] * unit) > 0.01 ||
                  Math.abs(r.width - arguments[1] * unit) > 0.01 || at !== cells[i] ||
                  cells[i].tabIndex >= 0)
                out.push(i);
            }
            return out;""", CELLS, CELL)
        expect(misplaced == [], 'cells off their drawn cells: %s' % misplaced)

        # A real pointer's click is one press and one release, never doubled by the cell.
        queued = lambda: browser.js('return Module.RovellaPage.LastSequence();')
        first = queued()
        browser.click_cell(4, 4)
        wait_for(lambda: queued() >= first + 2, 'the click queued')
        browser.js_async('var done = arguments[0];'
                         'requestAnimationFrame(function () { requestAnimationFrame(done); });')
        expect(queued() == first + 2, 'a click of the mouse queued %d events' % (queued() - first))

        before = browser.screenshot()
        press(browser, 2, 6)
        wait_for(lambda: browser.js('return document.querySelectorAll(arguments[0])[arguments[1]]'
                                    '.getAttribute("aria-selected");', CELLS, 6 * 9 + 2) == 'true',
                 'the pressed ball selected')
        expect(browser.js('return document.querySelectorAll(arguments[0] + "[aria-selected=true]")'
                          '.length;', CELLS) == 1, 'one cell selected')
        expect(browser.screenshot() == before, 'the selection by a press changed the pixels')

        press(browser, 2, 2)
        wait_notice(browser, 'Ход: синий шар из ряда 7, столбца 3 в ряд 3, столбец 3.',
                    'the move announced')
        board = saved_board(browser)
        expect(board.get((2, 2)) == 3 and (2, 6) not in board and len(board) == 6 and
               all(board.get(at) == colour for at, colour in cells.items() if at != (2, 6)),
               'the saved board after the press: %s' % board)
        expect_cells_read(browser, board)


def announcements_of_a_run_and_of_no_route_and_the_named_menus_and_box(site):
    with session(site) as (_, browser):
        # Three blue balls in row 5 and a fourth below the row's gap; a red ball shut in a corner
        # by balls of other colours.
        cells = {(0, 4): 3, (1, 4): 3, (2, 4): 3, (3, 7): 3, (0, 0): 1, (1, 0): 2, (0, 1): 4}
        load_board(browser, cells, points=10, lines=2)
        press(browser, 3, 7)
        press(browser, 3, 4)
        text = wait_notice(browser, 'Ход: синий шар из ряда 8, столбца 4 в ряд 5, столбец 4. '
                           'Убрана линия: 4 синих шара от ряда 5, столбца 1 до ряда 5, столбца 4',
                           'the run announced')
        # The status bar is a live region of its own: the counters are its to speak.
        expect('Очки' not in text, 'the announcement repeats the counters: %r' % text)
        statuses = browser.accessible('status', WINDOW + ' .rovella-status')
        expect(statuses[None] == [0], 'the status bar in the tree: %s' % statuses)
        wait_for(lambda: browser.panels() == ['Уничтожено линий: 3', 'Очки: 14'],
                 'the counters after the run')
        press(browser, 0, 0)
        press(browser, 5, 5)
        wait_notice(browser, 'Пути нет: из ряда 1, столбца 1 в ряд 6, столбец 6.',
                    'no route announced')
        expect(browser.dialog() is None, 'a release with no route shows a box')

        # The menus' titles and items and a message box, each in the tree with its name.
        titles = '.rovella-menubar > .rovella-item > .rovella-label'
        bars = browser.accessible('menubar', '.rovella-menubar', ['Меню'])
        expect(bars.get('Меню') == [0], 'the menu bar is %s' % bars)
        for title, items in (('Игра', ['Новая игра', 'Сохранить игру', 'Загрузить игру', 'Выход']),
                             ('Помощь', ['Справка', 'О програме...'])):
            browser.click_page(*browser.element_centre(titles, title))
            wait_for(lambda: browser.js("return !!document.querySelector("
                                        "'.rovella-list:not([hidden])');"), 'the list of ' + title)
            found = browser.accessible('menuitem', '.rovella-menubar .rovella-label',
                                       [title] + items)
            expect(all(len(found.get(name, [])) == 1 for name in [title] + items),
                   'the menu items of %s in the tree: %s' % (title, found))
            browser.press_key('Escape')
            browser.press_key('Escape')
        browser.choose('Помощь', 'О програме...')
        caption = browser.wait_dialog('the box about the program')[0]
        boxes = browser.accessible('dialog', 'dialog.rovella-box', [caption])
        expect(boxes.get(caption) == [0], 'the box named %r is %s' % (caption, boxes))
        browser.close_dialog()


# The steps of the browsers' zoom, from the least to the largest, as a fraction.
ZOOM_STEPS = {
    'chromium': [0.5, 0.67, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3],
    'firefox': [0.5, 0.67, 0.8, 0.9, 1, 1.1, 1.2, 1.33, 1.5, 1.7, 2, 2.4, 3],
}


def window_device_width(browser):
    """The window's width in device pixels: CSS pixels by the density, and by the zoom that
    WebKitGTK keeps from the page's density (its full-screen page is its window)."""
    return browser.js("""
        var w = document.querySelector('.rovella-window:not(.rovella-stand-in)');
        return w.getBoundingClientRect().width * devicePixelRatio *
          (arguments[0] ? outerWidth / innerWidth : 1);""", engine() == 'webkit')


def each_zoom_step_inward_enlarges_the_window(site):
    width, height = 800, 700
    with session(site, width=width, height=height) as (_, browser):
        sizes = []
        if engine() in ZOOM_STEPS:
            # Their zoom gives the page fewer CSS pixels, each of more device pixels.
            steps = ZOOM_STEPS[engine()]
            middle = steps.index(1)
            for order in (steps[middle:], steps[middle::-1]):
                for step in order:
                    browser.resize(round(width / step), round(height / step), step)
                    wait_for(lambda: abs(browser.js('return devicePixelRatio;') - step) < 0.01 and
                             browser.js('return !!document.documentElement.dataset.scale;'),
                             'the page at %g' % step, bound=10)
                    browser.js_async('var done = arguments[0];'
                                     'requestAnimationFrame(function () {'
                                     ' requestAnimationFrame(done); });')
                    sizes.append((step, window_device_width(browser)))
            sizes = sorted(set(sizes))
        else:
            # MiniBrowser's own keys, outward then inward from 100 %.
            level = 0
            sizes.append((level, window_device_width(browser)))
            for steps, direction in ((3, -1), (6, 1)):
                for _ in range(steps):
                    last = window_device_width(browser)
                    browser.zoom(direction)
                    level += direction
                    now = wait_for(lambda: (lambda now: now if abs(now - last) > 0.5 else None)(
                        window_device_width(browser)), 'the page zoomed', bound=10)
                    if level:
                        sizes.append((level, now))
            sizes = sorted(set(sizes))
        print('window widths in device pixels by zoom: %s' %
              ', '.join('%g: %.0f' % size for size in sizes))
        widths = [size for _, size in sizes]
        expect(all(a < b - 0.5 for a, b in zip(widths, widths[1:])),
               'the window does not grow with each zoom step: %s' % sizes)
        if engine() in ZOOM_STEPS:
            # At 200 % each design pixel is two whole device pixels again.
            browser.resize(width // 2, height // 2, 2)
            wait_for(lambda: browser.js('return document.querySelector(".rovella-window:not('
                                        '.rovella-stand-in) .rovella-canvas").width;') == 540,
                     'the canvas drawn at two device pixels a design pixel', bound=10)


SCENARIOS = {f.__name__: f for f in (
    board_reads_back_and_a_press_plays_the_turn_with_no_pixel_of_the_selection,
    announcements_of_a_run_and_of_no_route_and_the_named_menus_and_box,
    each_zoom_step_inward_enlarges_the_window,
)}

if __name__ == '__main__':
    run(SCENARIOS)
