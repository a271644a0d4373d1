// The web build's scripts (the program's after the link, and the site's) made smaller, in place,
// with Debian's Terser: Emscripten's own minifier takes out white space but keeps every name. The
// script's own names are shortened, and what nothing uses goes; the page and the tests reach the
// program only through Module and its properties (Module.FS, Module.RovellaPage), which stay as
// they are, and through names of window that the page gives (window.RovellaLayout), which are
// never renamed.
// Run: node minify.js SCRIPT (with NODE_PATH naming the folder of Node's modules that holds terser)
'use strict';
var Fs = require('fs');
var Terser = require('terser');

var Script = process.argv[2];
Terser.minify(Fs.readFileSync(Script, 'utf8'), {
  compress: { passes: 2 },
  mangle: { reserved: ['Module'] },
  toplevel: true
}).then(function (Result) {
  Fs.writeFileSync(Script, Result.code);
}, function (Problem) {
  console.error('minify.js: ' + Script + ': ' + Problem);
  process.exit(1);
});
