// The game's folder in the page and the one file of it that the page keeps in its persistent
// storage (IndexedDB). The page names the file and the pictures' folder (Module.rovellaKeptName,
// Module.rovellaPicturesFolder); the pictures it fetched go into that folder, in memory only,
// and the program starts as soon as they are there.
//
// The storage holds the kept file for every tab of the site, as a disk holds one file for two
// copies of a desktop program: the copy in this tab's folder is only a scratch copy. It is read
// from the storage beside the program's start (until it is in place the page's queue holds the
// program's input), and again before anything reads it: the page refreshes it when the program's
// own loop takes a choice of the menu item that reads it, and the page's download and restore
// read the storage itself. A flush of the file or of the folder (the save's fsync, Files.js)
// stores the file alone, whole, in one transaction of its own; IndexedDB runs the read-write
// transactions of one store one after another, across tabs too, so two tabs' writes never
// interleave and need no lock of their own. Nothing else writes the storage but its one filling
// (below), so a tab never writes back a copy it read earlier.
//
// Every request ends, in success or in a reported failure: a transaction ends in "complete" or
// "abort" (a full quota aborts it at the commit and sends no "error"; a closed connection aborts
// it), and the opening of the storage in "success", "error" or "blocked". A connection that
// another version of the site wants to upgrade is closed at once, and a closed one is opened anew
// at the next request.
//
// The storage is a database of its own name, which the first version of the site never opens:
// that version, still open in a tab, writes its whole folder back into its own database after an
// upload or a save, and removes what its folder does not hold. The opening that makes the
// database fills it from that older one, which is only read, at its own version, so that its tabs
// go on as they were. The entries keep the form and the names that Emscripten's IDBFS gave them.
(function () {
  'use strict';
  var Folder = '/rovella';
  var Base = 'rovella-save'; // the database's name
  var EarlierBase = Folder; // the first version's, filled by Emscripten's IDBFS
  var Version = 1;
  var StoreName = 'FILE_DATA';
  var Name = Module.rovellaKeptName;
  var Path = Folder + '/' + Name;
  var Connection = null; // a promise of the open database, or null
  var Asked = false;
  var NewFileMode = 33206; // a regular file that all may read and write, as the folder makes one

  function Failure(Problem) {
    return { Ok: false, Full: !!Problem && Problem.name === 'QuotaExceededError' };
  }

  // A connection that fails is closed as well as forgotten: an open one left behind would hold
  // back another version's upgrade.
  function Forget(Db) {
    if (Connection && Connection.Db === Db) Connection = null;
    try { Db.close(); } catch (Ignored) {}
  }

  // Save.txt as the first version of the site kept it, or null; without that database, none is
  // made.
  function ReadEarlier() {
    return new Promise(function (Resolve) {
      var Request;
      try {
        Request = indexedDB.open(EarlierBase);
      } catch (Problem) {
        Resolve(null);
        return;
      }
      Request.onupgradeneeded = function () { Request.transaction.abort(); };
      Request.onerror = function (Event) {
        if (Event && Event.preventDefault) Event.preventDefault();
        Resolve(null);
      };
      Request.onblocked = function () { Resolve(null); };
      Request.onsuccess = function () {
        var Db = Request.result, Found = null;
        try {
          var Transaction = Db.transaction([StoreName], 'readonly');
          var Get = Transaction.objectStore(StoreName).get(Path);
          Get.onsuccess = function () { Found = Get.result || null; };
          Transaction.oncomplete = Transaction.onabort = function () {
            Db.close();
            Resolve(Found && Found.contents && FS.isFile(Found.mode) ? Found : null);
          };
        } catch (Problem) {
          Db.close();
          Resolve(null);
        }
      };
    });
  }

  // The opening that made the database fills it, unless a save of another tab came first.
  function Fill(Db) {
    return ReadEarlier().then(function (Earlier) {
      if (!Earlier) return Db;
      return new Promise(function (Resolve, Reject) {
        var Transaction = Db.transaction([StoreName], 'readwrite');
        var Files = Transaction.objectStore(StoreName);
        var Saved = Files.count(Path);
        Saved.onsuccess = function () { if (!Saved.result) Files.put(Earlier, Path); };
        Transaction.oncomplete = function () { Resolve(Db); };
        Transaction.onabort = function () { Reject(Transaction.error); };
      });
    });
  }

  function Open() {
    if (Connection) return Connection;
    var Opened = new Promise(function (Resolve, Reject) {
      var Request;
      try {
        Request = indexedDB.open(Base, Version);
      } catch (Problem) {
        Reject(Problem);
        return;
      }
      var Ended = false, Made = false;
      Request.onupgradeneeded = function () {
        var Db = Request.result;
        var Files = Db.objectStoreNames.contains(StoreName) ?
          Request.transaction.objectStore(StoreName) : Db.createObjectStore(StoreName);
        if (!Files.indexNames.contains('timestamp'))
          Files.createIndex('timestamp', 'timestamp', { unique: false });
        Made = true;
      };
      Request.onsuccess = function () {
        var Db = Request.result;
        if (Ended) {
          Db.close();
          return;
        }
        Ended = true;
        Db.onversionchange = function () {
          Forget(Db);
          Db.close();
        };
        Db.onclose = function () { Forget(Db); };
        Opened.Db = Db;
        if (!Made) {
          Resolve(Db);
          return;
        }
        // A fill that fails (a full storage, a closed connection) leaves the earlier save where
        // it is; the requests go on, and say what fails.
        var Unfilled = function () { Resolve(Db); };
        try {
          Fill(Db).then(Resolve, Unfilled);
        } catch (Problem) {
          Unfilled();
        }
      };
      Request.onerror = function (Event) {
        if (Event && Event.preventDefault) Event.preventDefault();
        Ended = true;
        Reject(Request.error);
      };
      // The storage is to be made anew while another tab holds it open: this request would
      // wait for that tab.
      Request.onblocked = function () {
        Ended = true;
        Reject(new Error('blocked'));
      };
    });
    Connection = Opened;
    Opened.catch(function () { if (Connection === Opened) Connection = null; });
    return Opened;
  }

  // One transaction: Work gets the store and gives the request whose result is wanted.
  // Resolves with { Ok: true, Value } or { Ok: false, Full }; never rejects.
  function Transact(Mode, Work, Again) {
    return Open().then(function (Db) {
      return new Promise(function (Resolve) {
        var Ended = false, Value;
        var End = function (Result) {
          if (Ended) return;
          Ended = true;
          Resolve(Result);
        };
        var Transaction;
        try {
          Transaction = Db.transaction([StoreName], Mode);
          var Request = Work(Transaction.objectStore(StoreName));
          Request.onsuccess = function () { Value = Request.result; };
        } catch (Problem) {
          if (Transaction) try { Transaction.abort(); } catch (Ignored) {}
          // A connection that the browser has closed says so only here: once, a new one.
          Forget(Db);
          End(!Again && Problem && Problem.name === 'InvalidStateError' ?
            Transact(Mode, Work, true) : Failure(Problem));
          return;
        }
        Transaction.oncomplete = function () { End({ Ok: true, Value: Value }); };
        Transaction.onerror = function (Event) { End(Failure(Event.target.error)); };
        Transaction.onabort = function () { End(Failure(Transaction.error)); };
      });
    }).catch(Failure);
  }

  // The kept file as the storage holds it now: { Ok, Entry } with Entry null where there is
  // none.
  function Read() {
    return Transact('readonly', function (Files) { return Files.get(Path); })
      .then(function (Result) {
        if (!Result.Ok) return Result;
        var Entry = Result.Value;
        var Whole = Entry && Entry.contents && FS.isFile(Entry.mode);
        return { Ok: true, Entry: Whole ? Entry : null };
      });
  }

  // A site whose storage the browser may clear under pressure loses the game with it. Where the
  // browser asks the player, it asks when he first keeps a game; the save never waits for that.
  function AskToKeep() {
    if (Asked) return;
    Asked = true;
    try {
      if (navigator.storage && navigator.storage.persist)
        navigator.storage.persist().catch(function () {});
    } catch (Ignored) {}
  }

  function Store(Bytes, Mode) {
    AskToKeep();
    var Entry = {
      timestamp: new Date(), mode: Mode || NewFileMode, contents: new Uint8Array(Bytes)
    };
    // What earlier versions of the site kept beside it (the folder, the pictures, temporary
    // files) goes with the first store: it only takes the site's room.
    return Transact('readwrite', function (Files) {
      Files.delete(IDBKeyRange.upperBound(Path, true));
      Files.delete(IDBKeyRange.lowerBound(Path, true));
      return Files.put(Entry, Path);
    });
  }

  // The scratch copy in the folder made what the storage holds now; with no file stored, or the
  // storage unreadable, the folder has none either.
  function PutInPlace(Found) {
    try {
      if (Found.Ok && Found.Entry) {
        FS.writeFile(Path, Found.Entry.contents);
        FS.chmod(Path, Found.Entry.mode);
      } else if (FS.analyzePath(Path).exists) {
        FS.unlink(Path);
      }
    } catch (Ignored) {}
    return Found;
  }

  function Refresh() {
    return Read().then(PutInPlace);
  }

  // The flush of a save: the file as the folder holds it now. Without one there is nothing to
  // keep. Resolves with 0, 'full' or 'failed'.
  function Flush() {
    var Bytes, Mode;
    try {
      var Node = FS.lookupPath(Path).node;
      if (!FS.isFile(Node.mode)) return Promise.resolve(0);
      Bytes = FS.readFile(Path);
      Mode = Node.mode;
    } catch (Missing) {
      return Promise.resolve(0);
    }
    return Store(Bytes, Mode).then(function (Result) {
      return Result.Ok ? 0 : Result.Full ? 'full' : 'failed';
    }, function () { return 'failed'; });
  }

  Module.rovellaFolder = Folder;
  Module.rovellaStorage = {
    Read: Read,
    Store: Store,
    Refresh: Refresh,
    Flush: Flush,
    // Whether the fsync of this path keeps the file: the file's own and the folder's, which
    // follows a save's rename; a temporary file of the folder is not kept.
    Keeps: function (Given) { return Given === Path || Given === Folder; }
  };

  // The storage is read while the program's WebAssembly is still compiled; the file goes into
  // the folder once the program's memory is there.
  var Reading = null, Land = null;
  Module.preInit = (Module.preInit || []).concat(function () {
    FS.mkdir(Folder);
    FS.chdir(Folder);
    Reading = Read();
    var Landed = new Promise(function (Resolve) { Land = Resolve; });
    Module.RovellaPage.Hold(Landed);
  });

  Module.preRun = (Module.preRun || []).concat(function () {
    addRunDependency('rovella-folder');
    var Pictures = Module.rovellaPicturesFolder;
    (Module.rovellaPictures || Promise.resolve({})).then(function (Fetched) {
      FS.mkdir(Pictures);
      Object.keys(Fetched).forEach(function (Picture) {
        FS.writeFile(Pictures + '/' + Picture, Fetched[Picture]);
      });
      removeRunDependency('rovella-folder');
    });
    Reading.then(PutInPlace).then(Land);
  });
})();
