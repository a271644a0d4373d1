// The game's folder in the page. It is kept in the page's persistent storage (IndexedDB): the
// program's saves write through to it, as Emscripten's fsync of a file in this folder stores the
// folder, and its failure fails the save. The ball pictures that the page fetched from the site
// go into its Bitmaps folder, and the program starts as soon as they are there.
// The kept Save.txt is read beside that start, not before it: opening the storage is the slowest
// step of a page's start. Until the file is in place the page's queue holds the program's input,
// so nothing that reads or writes it (a load, a save, an upload) runs before. Storage that is
// blocked or broken leaves the folder without it; the saves then report it.
// The storage is read while the program's WebAssembly is still compiled; files go into the folder
// only once the program's memory is there.
(function () {
  'use strict';
  var Folder = '/rovella';
  var Path = Folder + '/Save.txt';
  var Read = null; // the kept file's entry, or null
  var Landed = null;
  var Land = null;

  function ReadKept(Resolve) {
    try {
      IDBFS.getDB(Folder, function (Problem, Db) {
        if (Problem) {
          Resolve(null);
          return;
        }
        try {
          var Files = Db.transaction([IDBFS.DB_STORE_NAME], 'readonly')
            .objectStore(IDBFS.DB_STORE_NAME);
          IDBFS.loadRemoteEntry(Files, Path, function (Failed, Entry) {
            Resolve(!Failed && Entry && FS.isFile(Entry.mode) ? Entry : null);
          });
        } catch (Broken) {
          Resolve(null);
        }
      });
    } catch (Blocked) {
      Resolve(null);
    }
  }

  Module.preInit = (Module.preInit || []).concat(function () {
    FS.mkdir(Folder);
    var Kept = true;
    try {
      FS.mount(IDBFS, {}, Folder);
    } catch (Problem) {
      Kept = false;
    }
    FS.chdir(Folder);
    Read = Kept ? new Promise(ReadKept) : Promise.resolve(null);
    Landed = new Promise(function (Resolve) { Land = Resolve; });
    Module.RovellaPage.Hold(Landed);
    Module.rovellaKept = Landed;
  });

  Module.preRun = (Module.preRun || []).concat(function () {
    addRunDependency('rovella-folder');
    (Module.rovellaPictures || Promise.resolve({})).then(function (Fetched) {
      FS.mkdir('Bitmaps');
      Object.keys(Fetched).forEach(function (Name) {
        FS.writeFile('Bitmaps/' + Name, Fetched[Name]);
      });
      removeRunDependency('rovella-folder');
    });
    Read.then(function (Entry) {
      if (Entry) IDBFS.storeLocalEntry(Path, Entry, function () { Land(); });
      else Land();
    });
  });
})();
