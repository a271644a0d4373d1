// The site's own script, the page around the game (the back end's side of the window is
// platform/web/Page.js): the ball pictures fetched before the program starts, the two
// controls that move Save.txt between this device and others, the line shown when the game has
// ended, the service worker that keeps the site for playing offline, and the line that says a
// newer version of the site is there.
'use strict';
// The game's own names for the page's storage (platform/web/Storage.js): the file it keeps and
// the folder of the pictures.
var RovellaSaveName = 'Save.txt';
var RovellaPicturesFolder = 'Bitmaps';

// The program's WebAssembly, fetched and compiled from the start, while the program's script is
// still loaded and read; from the whole file where the server does not call it WebAssembly.
function RovellaCompile(Name) {
  var Whole = function () {
    return fetch(Name, { credentials: 'same-origin' }).then(function (Response) {
      if (!Response.ok) throw new Error(Name + ': ' + Response.status);
      return Response.arrayBuffer();
    }).then(function (Bytes) { return WebAssembly.compile(Bytes); });
  };
  if (!WebAssembly.compileStreaming) return Whole();
  return WebAssembly.compileStreaming(fetch(Name, { credentials: 'same-origin' })).catch(Whole);
}

var Module = {
  thisProgram: 'rovella',
  rovellaKeptName: RovellaSaveName,
  rovellaPicturesFolder: RovellaPicturesFolder,
  rovellaCompiled: RovellaCompile('@ROVELLA_PROGRAM_WASM@'),
  instantiateWasm: function (Imports, Receive) {
    Module.rovellaCompiled.then(function (Compiled) {
      return WebAssembly.instantiate(Compiled, Imports).then(function (Instance) {
        Receive(Instance, Compiled);
      });
    }).catch(function (Problem) { Module.printErr('@ROVELLA_PROGRAM_WASM@: ' + Problem); });
    return {};
  },
  // Missing pictures are left out: the game reports each as a missing file.
  rovellaPictures: Promise.all([1, 2, 3, 4, 5, 6, 7].map(function (Colour) {
    var Name = Colour + '.bmp';
    return fetch(RovellaPicturesFolder + '/' + Name)
      .then(function (Response) { return Response.ok ? Response.arrayBuffer() : null; })
      .catch(function () { return null; })
      .then(function (Bytes) { return Bytes ? [Name, new Uint8Array(Bytes)] : null; });
  })).then(function (Entries) {
    var Pictures = {};
    Entries.forEach(function (Entry) { if (Entry) Pictures[Entry[0]] = Entry[1]; });
    return Pictures;
  }),
  print: function (Text) { console.log(Text); },
  printErr: function (Text) { console.error(Text); }
};

(function () {
  var SaveName = RovellaSaveName;
  var LoadCaption = 'Загрузить игру';

  // The reports of the page's own work with the storage, in the words of the program's.
  function Report(Reading, Result) {
    return (Reading ? 'Не удаётся прочесть файл "' : 'Не удаётся записать файл "') + SaveName +
      '": ' + (Result.Full ? 'на диске нет места.' : 'ошибка ввода-вывода на диске.');
  }

  // With the caption of the program's own boxes: the application's title.
  function Box(Text, IsError) {
    return Module.RovellaPage.Box(Module.thisProgram, Text, IsError);
  }

  // What the storage holds now: another tab may have saved since this one started.
  function Download() {
    return Module.rovellaStorage.Read().then(function (Result) {
      if (!Result.Ok) {
        Box(Report(true, Result), true);
        return;
      }
      if (!Result.Entry) {
        Box('Сохранённой игры нет: сначала выберите «Игра → Сохранить игру».', false);
        return;
      }
      var Link = document.createElement('a');
      Link.href = URL.createObjectURL(new Blob([Result.Entry.contents], { type: 'text/plain' }));
      Link.download = SaveName;
      document.body.appendChild(Link);
      Link.click();
      Link.remove();
      setTimeout(function () { URL.revokeObjectURL(Link.href); }, 60000);
    });
  }

  // The download waits its turn in the program's queue, behind the commands chosen before it
  // (a save among them), and reads the storage then. Before the program has started there is
  // nothing to give.
  document.getElementById('rovella-download').addEventListener('click', function () {
    var Page = Module.RovellaPage;
    if (!Module.rovellaStorage || !Page) return;
    Page.Push({ Kind: Page.Kind.None, Before: function () { Page.Hold(Download()); } });
  });

  // A load reads Save.txt as the storage holds it when the command runs: the choice waits in
  // the queue until the program's own loop takes it (a load chosen during a turn, after the
  // turn). A storage that cannot be read is reported as that, and the command does not run (an
  // upload's own choice brings its file).
  Module.preInit = [function () {
    var Page = Module.RovellaPage;
    Page.Prepare(function (Event) {
      if (Event.Kind !== Page.Kind.Menu || Event.Target !== Page.FindItem(LoadCaption)) return null;
      return function () {
        return Module.rovellaStorage.Refresh().then(function (Found) {
          if (Found.Ok) return null;
          Event.Dropped = true;
          return Box(Report(true, Found), true);
        });
      };
    });
  }].concat(Module.preInit || []);

  // The program's window is there and takes its menu's commands.
  var Shown = new Promise(function (Resolve) {
    document.addEventListener('rovella-window-shown', Resolve, { once: true });
  });

  // The file goes in as Save.txt when the program takes the choice of "Загрузить игру" from its
  // queue, and the command runs as if chosen from the menu. Only a file that loads is stored;
  // one that fails leaves the storage as it is, and the folder gets back what the storage holds
  // now. A file that loads but cannot be stored is reported, and the stored one stays.
  var Upload = document.getElementById('rovella-upload');
  Upload.addEventListener('change', function () {
    var File = Upload.files && Upload.files[0];
    // The same file chosen again is a choice again.
    Upload.value = '';
    if (!File) return;
    // A file chosen before the program's window shows waits for it.
    Promise.all([File.arrayBuffer(), Shown]).then(function (Read) {
      var Page = Module.RovellaPage, Storage = Module.rovellaStorage;
      var Item = Page.FindItem(LoadCaption);
      var Bytes = new Uint8Array(Read[0]), Errors = 0;
      Page.Push({
        Kind: Page.Kind.Menu,
        Target: Item,
        Prepared: true,
        Before: function () {
          Errors = Page.ErrorBoxes();
          Module.FS.writeFile(SaveName, Bytes);
        },
        After: function () {
          if (Page.ErrorBoxes() !== Errors) {
            Page.Hold(Storage.Refresh());
            return;
          }
          Page.Hold(Storage.Store(Bytes).then(function (Result) {
            if (Result.Ok) return null;
            return Storage.Refresh().then(function () { return Box(Report(false, Result), true); });
          }));
        }
      });
    }, function () {
      Shown.then(function () { Box(Report(true, { Full: false }), true); });
    });
  });

  document.addEventListener('rovella-window-gone', function () {
    document.getElementById('rovella-files').hidden = true;
    document.getElementById('rovella-ended').hidden = false;
    document.getElementById('rovella-again').focus();
  });
  document.getElementById('rovella-again').addEventListener('click', function () {
    location.reload();
  });

  // What the board does not need waits until it is first drawn: the manifest, whose icons a
  // browser fetches as soon as it reads it, and the service worker, whose install fetches the
  // whole site once more; before the board either shares a slow network with the program. The
  // board's first paint changes the window's data-painted, and the mutation is seen before any
  // other task of the page runs.
  function AfterTheBoard(Run) {
    var Drawn = function () {
      return performance.getEntriesByName('rovella-board-drawn').length > 0;
    };
    if (!window.MutationObserver || !performance.getEntriesByName) {
      window.addEventListener('load', Run);
      return;
    }
    var Watch = new MutationObserver(function () {
      if (!Drawn()) return;
      Watch.disconnect();
      Run();
    });
    Watch.observe(document.documentElement, {
      subtree: true, attributes: true, attributeFilter: ['data-painted']
    });
  }

  AfterTheBoard(function () {
    var Manifest = document.createElement('link');
    Manifest.rel = 'manifest';
    Manifest.href = 'manifest.webmanifest';
    document.head.appendChild(Manifest);
    // Browsers allow a service worker on https:// and on localhost only. The browser asks the
    // server for the worker every time, never its own cache, so that a new site is seen at the
    // next visit.
    if ('serviceWorker' in navigator && window.isSecureContext)
      navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' })
        .catch(function () {});
  });

  // A newer version of the site in another tab, or a new worker in charge of this page, which
  // keeps the newer version's files: this page says so, and goes on. Each page tells the others
  // its version when it starts, and a newer page answers an older one.
  var Version = document.documentElement.dataset.version || '';
  function Newer(Given) {
    var Mine = Version.split('.'), Theirs = String(Given).split('.');
    for (var I = 0; I < Math.max(Mine.length, Theirs.length); ++I) {
      var A = Number(Theirs[I] || 0), B = Number(Mine[I] || 0);
      if (A !== B) return A > B ? 1 : -1;
    }
    return 0;
  }
  function SayNewer() { document.getElementById('rovella-newer').hidden = false; }
  if (window.BroadcastChannel) {
    var Versions = new BroadcastChannel('rovella-version');
    Versions.onmessage = function (Message) {
      var Order = Newer(Message.data && Message.data.Version);
      if (Order > 0) SayNewer();
      else if (Order < 0 && !Message.data.Answer)
        Versions.postMessage({ Version: Version, Answer: true });
    };
    Versions.postMessage({ Version: Version });
  }
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller)
    navigator.serviceWorker.addEventListener('controllerchange', SayNewer);
})();
