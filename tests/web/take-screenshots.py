#!/usr/bin/python3
# The pictures of the page in docs/: the game on a phone-sized screen (390 x 844 CSS pixels at a
# devicePixelRatio of 3, so 4 device pixels a design pixel) and on a 1200 x 900 page at twice the
# design's size. Run: tests/web/take-screenshots.py SITE DOCS
import base64
import os
import sys

from harness import Browser, Server

SHOTS = [
    # file, page width, height, devicePixelRatio, phone
    ('web-phone.png', 390, 844, 3, True),
    ('web-2x.png', 1200, 900, 1, False),
]


def main():
    site, docs = sys.argv[1], sys.argv[2]
    server = Server(site)
    try:
        for name, width, height, ratio, phone in SHOTS:
            browser = Browser(width, height, ratio, phone)
            try:
                browser.open(server.url)
                shot = browser.cdp('Page.captureScreenshot', {'format': 'png'})
                with open(os.path.join(docs, name), 'wb') as file:
                    file.write(base64.b64decode(shot['data']))
            finally:
                browser.quit()
    finally:
        server.stop()


if __name__ == '__main__':
    main()
