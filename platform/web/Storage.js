// The game's folder in the page, before the program starts: Save.txt is kept in the page's
// persistent storage (IndexedDB), which the folder is read back from, and the ball pictures that
// the page fetched from the site go into its Bitmaps folder, in place of any kept before. The
// program's saves write through to the storage: Emscripten's fsync of a file in this folder
// stores the folder, and its failure fails the save.
Module.preRun = (Module.preRun || []).concat(function () {
  'use strict';
  var Folder = '/rovella';
  FS.mkdir(Folder);
  var Kept = true;
  try {
    FS.mount(IDBFS, {}, Folder);
  } catch (Problem) {
    Kept = false;
  }
  addRunDependency('rovella-folder');
  var Pictures = Module.rovellaPictures || Promise.resolve({});
  var Read = new Promise(function (Resolve) {
    if (!Kept) {
      Resolve();
      return;
    }
    // Storage that is blocked or broken leaves the folder empty; the saves then report it.
    try {
      FS.syncfs(true, function () { Resolve(); });
    } catch (Problem) {
      Resolve();
    }
  });
  Promise.all([Pictures, Read]).then(function (Done) {
    FS.chdir(Folder);
    var Found = FS.analyzePath('Bitmaps');
    if (Found.exists) {
      FS.readdir('Bitmaps').forEach(function (Name) {
        if (Name !== '.' && Name !== '..') FS.unlink('Bitmaps/' + Name);
      });
    } else {
      FS.mkdir('Bitmaps');
    }
    var Fetched = Done[0];
    Object.keys(Fetched).forEach(function (Name) {
      FS.writeFile('Bitmaps/' + Name, Fetched[Name]);
    });
    removeRunDependency('rovella-folder');
  });
});
