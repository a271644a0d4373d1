#!/usr/bin/python3
# The web package: cpack in the web build makes rovella-<version>-web.zip, which holds exactly the
# files of the site, at its top, byte for byte.
# Run: zip-holds-the-site.py BUILD VERSION CPACK
import os
import subprocess
import sys
import tempfile
import zipfile

build, version, cpack = sys.argv[1], sys.argv[2], sys.argv[3]
site = os.path.join(build, 'site')
with tempfile.TemporaryDirectory(prefix='rovella-web-zip-') as folder:
    subprocess.run([cpack, '--config', os.path.join(build, 'CPackConfig.cmake'), '-B', folder],
                   check=True, stdout=subprocess.DEVNULL)
    name = os.path.join(folder, 'rovella-%s-web.zip' % version)
    if not os.path.isfile(name):
        sys.exit('no %s among %s' % (os.path.basename(name), os.listdir(folder)))
    expected = {}
    for root, _, files in os.walk(site):
        for file in files:
            path = os.path.join(root, file)
            with open(path, 'rb') as stream:
                expected[os.path.relpath(path, site).replace(os.sep, '/')] = stream.read()
    with zipfile.ZipFile(name) as archive:
        held = {entry: archive.read(entry) for entry in archive.namelist()
                if not entry.endswith('/')}
    if held != expected:
        sys.exit('the zip holds %s, the site %s' % (sorted(held), sorted(expected)))
    if 'index.html' not in held or not any(entry.endswith('.wasm') for entry in held):
        sys.exit('the page or the program is missing')
print('the zip holds the site\'s %d files' % len(held))
