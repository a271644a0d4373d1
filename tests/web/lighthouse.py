#!/usr/bin/python3
# Lighthouse's audits of the built site with its mobile settings, the site served gzip-compressed
# as a web host serves it: accessibility, best practices and SEO must each score 1.00; a failing
# audit is printed with what it found. The benchmarks take its performance figures from here too.
# Run: lighthouse.py LIGHTHOUSE SITE FOLDER (Lighthouse's program, the site, a folder for reports)
import json
import os
import shutil
import subprocess
import sys

from harness import Places, Server, failure_under_way, scale, skip

CHROMIUM = shutil.which('chromium') or '/usr/bin/chromium'
ASSERTED = ('accessibility', 'best-practices', 'seo')


def audit(lighthouse, site, folder, categories):
    """Lighthouse's report (its JSON as a dict) of the site for these categories."""
    if not os.path.exists(lighthouse):
        skip('Lighthouse is not installed at %s (./test installs it with npm ci)' % lighthouse)
    if not os.path.exists(CHROMIUM):
        skip('Chromium (chromium) is not installed')
    report = os.path.join(folder, 'lighthouse.json')
    flags = '--headless=new --disable-gpu --disable-dev-shm-usage'
    # Root's Chromium runs only without its sandbox (as a CI machine runs it).
    if os.geteuid() == 0:
        flags += ' --no-sandbox'
    server = Server(site, gzip_files=True)
    # Chromium's home, runtime and temporary folders (its profile among them) are the test's.
    places = Places('lighthouse', folder)
    try:
        environment = places.environment(dict(os.environ, CHROME_PATH=CHROMIUM))
        subprocess.run([lighthouse, server.url, '--quiet', '--output=json',
                        '--output-path=' + report, '--form-factor=mobile',
                        '--only-categories=' + ','.join(categories),
                        '--chrome-flags=' + flags,
                        '--max-wait-for-load=%d' % (45000 * scale())],
                       check=True, env=environment, stdin=subprocess.DEVNULL,
                       timeout=240 * scale())
    finally:
        server.stop()
        places.remove(keep=failure_under_way())
    with open(report, encoding='utf-8') as file:
        return json.load(file)


def failing(report, category):
    """The audits of the category that count and did not pass: [(id, title, what it found)]."""
    audits = report['audits']
    out = []
    for reference in report['categories'][category]['auditRefs']:
        found = audits[reference['id']]
        if reference.get('weight', 0) > 0 and found.get('score') is not None and \
                found['score'] < 1:
            items = [item.get('node', {}).get('snippet') or item
                     for item in (found.get('details') or {}).get('items') or []]
            out.append((reference['id'], found.get('title'),
                        found.get('displayValue') or json.dumps(items[:5], ensure_ascii=False)))
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: lighthouse.py LIGHTHOUSE SITE FOLDER')
    lighthouse, site, folder = sys.argv[1:]
    report = audit(lighthouse, site, folder, ASSERTED)
    if report.get('runtimeError'):
        sys.exit('Lighthouse failed: %s' % report['runtimeError'])
    bad = False
    for category in ASSERTED:
        score = report['categories'][category]['score']
        print('%s: %.2f' % (category, score if score is not None else -1))
        if score != 1:
            bad = True
            for name, title, found in failing(report, category):
                print('  failing audit %s (%s): %s' % (name, title, found))
    if bad:
        sys.exit(1)


if __name__ == '__main__':
    main()
