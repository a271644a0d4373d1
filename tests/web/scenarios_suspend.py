#!/usr/bin/python3
# The scenarios of the places where the program suspends itself and the page goes on, that the
# other scenarios do not reach: a box, a save or an upload chosen while a ball walks, which runs
# once the turn is over; an error box in the middle of a turn, after which the game goes on.
# Run: scenarios_suspend.py SITE SCENARIO
import os
import tempfile

from harness import BACKGROUND, run, save_text, wait_for
from scenarios import FACE_LINES, FACE_POINTS, expect, load_board, session
from scenarios_page import snake
from scenarios_storage import stored

ABOUT = 'Автор программы: Тирвадо\nВерсия программы 1.0'


def cells_of(saved):
    numbers = [int(n) for n in saved.split()]
    return {(i % 9, i // 9) for i, n in enumerate(numbers[:81]) if n}


def walk_the_snake(browser, loaded=False):
    """Loads the winding board, unless it is there, and sends its ball on the long way to
    (8, 8), where it stays asleep between two steps until the page's timers are released, as
    long as the scenario takes to choose its command; gives the board."""
    cells = snake(1)
    if not loaded:
        load_board(browser, cells)
    watch_the_far_corner_and_the_box(browser)
    browser.hold_timers()
    browser.click_cell(0, 0)
    browser.click_cell(8, 8)
    wait_for(browser.timers_held, 'the ball asleep between two steps of its walk')
    return cells


def wake_the_walk(browser, what):
    """The command chosen while the ball sleeps has not run yet; the walk goes on."""
    expect((8, 8) not in browser.board(), 'the walk was over before %s' % what)
    expect(browser.dialog() is None, 'the box of %s came during the walk' % what)
    browser.release_timers()


def watch_the_far_corner_and_the_box(browser):
    """Notes in the page, in order, the first paint that shows a ball in the far corner and the
    first box: every paint and every box is seen, however slowly the scenario looks."""
    browser.js("""
        var order = window.rovellaOrder = [], page = Module.RovellaPage, paint = page.WindowPaint;
        var note = function (what) { if (order.indexOf(what) < 0) order.push(what); };
        page.WindowPaint = function (Id, Pixels, Width) {
          var centre = (8 * 30 + 15) * Width + 8 * 30 + 15;
          if (Pixels.length > centre && (Pixels[centre] & 0xFFFFFF) !== arguments[0]) note('the ball');
          return paint.apply(this, arguments);
        };
        new MutationObserver(function () {
          if (document.querySelector('dialog.rovella-box')) note('the box');
        }).observe(document.body, { childList: true });
        // What the page's own scripts put in the program's queue (an upload's load).
        var push = page.Push;
        window.rovellaPushed = 0;
        page.Push = function () { ++window.rovellaPushed; return push.apply(this, arguments); };
        """.replace('arguments[0]', str(BACKGROUND)))


def after_the_turn(browser, cells, what, replaces_board=False):
    """Waits for the box of the command chosen during the walk; it must come after the turn.
    A command that puts another board in place must show its box only after the ball has
    arrived."""
    caption, text, icon = browser.wait_dialog(what)
    if replaces_board:
        order = browser.js('return window.rovellaOrder;')
        expect(order[:1] == ['the ball'], '%s came before the ball arrived: %r' % (what, order))
    board = browser.board()
    if not replaces_board:
        # A new ball may take the freed start cell.
        expect((8, 8) in board and len(board) >= len(cells) + 3 - 5,
               '%s came before the turn ended: %s' % (what, sorted(board)))
    return caption, text, icon, board


def goes_on(browser, what):
    """The program is back in its loop, whole: the next turn walks and ends, and the next box
    shows and closes."""
    board = browser.board()
    ball, free = next(((col, row), (col + dc, row + dr)) for col, row in sorted(board)
                      for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))
                      if 0 <= col + dc < 9 and 0 <= row + dr < 9 and
                      (col + dc, row + dr) not in board)
    browser.click_cell(*ball)
    browser.click_cell(*free)
    wait_for(lambda: free in browser.board() and len(browser.board()) >= len(board) + 3 - 5,
             'the next turn after %s' % what)
    browser.choose('Помощь', 'О програме...')
    _, text, _ = browser.wait_dialog('the about box after %s' % what)
    expect(text == ABOUT, 'after %s the box says %r' % (what, text))
    browser.close_dialog()


def box_commands_chosen_during_a_walk_run_after_the_turn(site):
    cases = [
        # menu, item, the box's text; what the game has once the box is closed
        ('Игра', 'Сохранить игру', 'Игра сохранена', 'the board after the turn, kept'),
        ('Игра', 'Загрузить игру', 'Игра загружена', 'the saved board before the walk'),
        ('Помощь', 'О програме...', ABOUT, 'the board after the turn'),
    ]
    for menu, item, message, then in cases:
        with session(site) as (_, browser):
            loading = item == 'Загрузить игру'
            if loading:
                load_board(browser, snake(1), points=7, lines=1)
                browser.choose('Игра', 'Сохранить игру')
                browser.wait_dialog('the save before the walk')
                browser.close_dialog()
                kept = browser.saved()
            cells = walk_the_snake(browser, loaded=loading)
            browser.choose(menu, item)
            wait_for(lambda: browser.js("return !document.querySelector("
                                        "'.rovella-list:not([hidden])');"),
                     'the menu closed by the choice of ' + item)
            wake_the_walk(browser, item)
            caption, text, icon, board = after_the_turn(browser, cells, 'the box of ' + item,
                                                        replaces_board=loading)
            expect((caption, text, icon) == ('rovella', message, False),
                   '%s shows %r' % (item, (caption, text, icon)))
            browser.close_dialog()
            if item == 'Сохранить игру':
                saved = browser.saved()
                expect(saved is not None and cells_of(saved.decode('ascii')) == board,
                       'Save.txt holds %r, the board %s' % (saved, sorted(board)))
                # The save reached the page's storage: it is there after a reload.
                browser.reload()
                expect(browser.saved() == saved, 'after a reload Save.txt is %r'
                       % browser.saved())
            elif loading:
                wait_for(lambda: browser.board() == set(snake(1)), then)
                expect(browser.panels() == [FACE_LINES + '1', FACE_POINTS + '7'],
                       'the counters after the load: %s' % browser.panels())
                expect(browser.saved() == kept, 'the load changed Save.txt')
            else:
                expect(browser.board() == board, '%s changed the board' % item)
            goes_on(browser, item)


def uploads_during_a_walk_load_after_the_turn(site):
    good = save_text({(6, 7): 2, (0, 8): 5}, points=40, lines=8)
    cases = [
        # the file chosen, the start of its box's text, whether it is kept in place of the save
        (good, 'Игра загружена', True),
        (b'0 0 0 0 7x 0', 'Файл "Save.txt" повреждён: ', False),
    ]
    for content, message, taken in cases:
        with session(site) as (_, browser):
            load_board(browser, snake(1), points=7, lines=1)
            browser.choose('Игра', 'Сохранить игру')
            browser.wait_dialog('the save before the walk')
            browser.close_dialog()
            kept = stored(browser)
            cells = walk_the_snake(browser, loaded=True)
            with tempfile.TemporaryDirectory(dir=os.getcwd()) as place:
                path = os.path.join(place, 'Save.txt')
                with open(path, 'wb') as file:
                    file.write(content)
                browser.upload(path)
                wait_for(lambda: browser.js('return window.rovellaPushed;') > 0,
                         'the upload\'s load in the program\'s queue')
                wake_the_walk(browser, 'the upload')
                _, text, icon, board = after_the_turn(browser, cells, 'the box of the upload',
                                                      replaces_board=taken)
            expect(text.startswith(message) and icon == (not taken),
                   'the upload of %r shows %r' % (content, text))
            browser.close_dialog()
            expected = content if taken else kept
            # A refused file's place in the folder is given back from the storage, which answers
            # in its own time.
            wait_for(lambda: browser.saved() == expected,
                     'after the upload of %r the folder holding %r' % (content, expected))
            expect(stored(browser) == expected, 'after the upload of %r the storage holds %r' %
                   (content, stored(browser)))
            if taken:
                wait_for(lambda: browser.board() == {(6, 7), (0, 8)}, 'the uploaded board')
            else:
                expect(browser.board() == board, 'the refused upload changed the board')
            goes_on(browser, 'the upload')


def error_box_in_the_middle_of_a_turn_and_the_game_goes_on(site):
    with session(site) as (_, browser):
        load_board(browser, {(0, 0): 1})
        # The ball that walks keeps its picture; the three new balls find none.
        removed = browser.js("var n = 0; for (var c = 1; c <= 7; ++c) try {"
                             " Module.FS.unlink('Bitmaps/' + c + '.bmp'); ++n; } catch (e) {}"
                             " return n;")
        expect(removed == 7, 'only %d pictures were in the game\'s Bitmaps folder' % removed)
        browser.click_cell(0, 0)
        browser.click_cell(8, 8)
        caption, text, icon = browser.wait_dialog('the report of the new ball\'s picture')
        expect(icon and caption == 'rovella' and 'Bitmaps/' in text,
               'an error report naming the picture: %r' % ((caption, text, icon),))
        expect(browser.board() == {(8, 8)}, 'the ball walked first: %s' % browser.board())
        browser.close_dialog()
        # The program is back in its loop: a command chosen now gets its box, after any other
        # report of the turn.
        browser.choose('Помощь', 'О програме...')
        for _ in range(8):
            caption, text, icon = browser.wait_dialog('the about box after the turn')
            if text == ABOUT:
                break
            expect(icon and 'Bitmaps/' in text, 'after the turn: %r' % text)
            browser.close_dialog()
        expect(text == ABOUT and not icon, 'the about box did not come: %r' % text)
        browser.close_dialog()
        expect((8, 8) in browser.board(), 'the game did not go on: %s' % browser.board())


SCENARIOS = {name: function for name, function in globals().items()
             if callable(function) and function.__module__ == '__main__' and
             function.__code__.co_argcount == 1 and
             name not in ('cells_of', 'walk_the_snake', 'wake_the_walk', 'after_the_turn',
                          'goes_on', 'expect',
                          'snake',
                          'load_board', 'session')}

if __name__ == '__main__':
    run(SCENARIOS)
