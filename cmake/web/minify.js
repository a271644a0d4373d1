// The web build's program script made smaller after the link, in place, with Debian's Terser:
// Emscripten's own minifier takes out white space but keeps every local name. Only what is
// local is renamed; the names that the page and the program share (Module, the page's objects,
// their properties) stay as they are.
// Run: node minify.js SCRIPT (with NODE_PATH=/usr/share/nodejs)
'use strict';
var Fs = require('fs');
var Terser = require('terser');

var Script = process.argv[2];
Terser.minify(Fs.readFileSync(Script, 'utf8'), {
  compress: { passes: 2 },
  mangle: true,
  toplevel: false
}).then(function (Result) {
  Fs.writeFileSync(Script, Result.code);
}, function (Problem) {
  console.error('minify.js: ' + Script + ': ' + Problem);
  process.exit(1);
});
