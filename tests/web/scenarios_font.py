#!/usr/bin/python3
# The scenario of the window's font as the browser draws it: the status panels in the family the
# form asks for, at its 11 design pixels, at each of the page's scales.
# Run: scenarios_font.py SITE SCENARIO
from harness import run, wait_for
from scenarios import expect, session

FAMILY = 'MS Sans Serif'
HEIGHT = 11  # design pixels


def panel_fonts(browser):
    """Each status panel's computed family list and size, and the CSS pixels of a design pixel
    that the page publishes, with the scale it names."""
    return browser.js("""
        var root = document.documentElement;
        return {
          scale: Number(root.dataset.scale),
          unit: parseFloat(getComputedStyle(root).getPropertyValue('--u')),
          panels: Array.from(document.querySelectorAll(
              '.rovella-window:not(.rovella-stand-in) .rovella-panel')).map(function (p) {
            var style = getComputedStyle(p);
            return [style.fontFamily, parseFloat(style.fontSize)];
          })
        };""")


def first_family(families):
    return families.split(',')[0].strip().strip('"\'')


def status_panels_draw_in_the_forms_font_at_eleven_pixels(site):
    cases = [
        # page width, height, devicePixelRatio, device pixels per design pixel
        (520, 420, 1, 1),
        (1200, 900, 1, 2),
    ]
    with session(site) as (_, browser):
        for width, height, ratio, scale in cases:
            browser.resize(width, height, ratio)
            wait_for(lambda: browser.scale() == scale,
                     'scale %d on %dx%d at %g' % (scale, width, height, ratio), bound=10)
            shown = panel_fonts(browser)
            expect(shown['scale'] == scale, 'the page names scale %r' % shown['scale'])
            expect(abs(shown['unit'] * ratio - scale) < 0.01,
                   'a design pixel is %r CSS pixels at scale %d' % (shown['unit'], scale))
            expect(len(shown['panels']) == 2, 'the panels %r' % shown['panels'])
            for families, size in shown['panels']:
                expect(first_family(families) == FAMILY,
                       'a panel draws in %r at scale %d' % (families, scale))
                expect(abs(size - HEIGHT * shown['unit']) < 0.01,
                       'a panel is %r CSS pixels high, not %g at scale %d' %
                       (size, HEIGHT * shown['unit'], scale))


SCENARIOS = {f.__name__: f for f in (
    status_panels_draw_in_the_forms_font_at_eleven_pixels,
)}

if __name__ == '__main__':
    run(SCENARIOS)
