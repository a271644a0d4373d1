// The page side of the web back end: the window's elements (caption row, menu bar and lists,
// client area with its canvas, status bar), the modal box, the drawing at the page's scale, and
// the queue of input.
// Input never calls into the program: every event goes to the queue, which the program's loop
// and ProcessMessages take from, so nothing runs while the program is suspended in a sleep or a
// box. Without a document (the tests under Node) the queue alone is kept.
var RovellaPage = (function () {
  'use strict';
  var HasDom = typeof document !== 'undefined';
  // None: the page's own work in the queue's turn, which the program passes over.
  var Kind = { None: 0, Press: 1, Release: 2, Menu: 3, Close: 4, Wake: 5 };
  var Queue = [];
  var LastSequence = 0;
  var Waiter = null;
  var Holds = 0; // the page's own work that the program's input waits for
  var Preparer = null; // gives what starts the page's work that an event must wait for, or null
  var Delivering = []; // the events taken and not yet handled, the innermost last
  var Windows = {};
  var Items = {};
  var Bars = {};
  var Statuses = {};
  var ErrorBoxes = 0;
  var Scale = 1; // device pixels per design pixel

  function WakeWaiter() {
    if (Waiter && Queue.length && !Holds) {
      var Wake = Waiter;
      Waiter = null;
      Wake();
    }
  }

  function Hold(Work) {
    ++Holds;
    var Release = function () {
      --Holds;
      WakeWaiter();
    };
    Work.then(Release, Release);
  }

  function Push(Event) {
    Event.Sequence = ++LastSequence;
    Queue.push(Event);
    WakeWaiter();
  }

  function El(Tag, Class, Parent) {
    var Element = document.createElement(Tag);
    if (Class) Element.className = Class;
    if (Parent) Parent.appendChild(Element);
    return Element;
  }

  function Host() {
    return document.getElementById('rovella') || document.body;
  }

  // The page chooses its scale from its first paint (index.html's RovellaLayout), before the
  // program has started; the back end draws at that scale and tells the page when what it shows
  // has changed. A page without that layout keeps one device pixel per design pixel.
  function PageLayout() {
    return HasDom && window.RovellaLayout ? window.RovellaLayout : null;
  }
  function Measure() {
    if (PageLayout()) PageLayout().Changed();
  }
  function Layout() {
    var Shown = PageLayout() ? PageLayout().Scale() : 1;
    if (Shown !== Scale) {
      Scale = Shown;
      for (var Id in Windows) Redraw(Windows[Id]);
    }
  }
  if (HasDom) {
    document.addEventListener('rovella-scale', Layout);
    Layout();
    // Where the page's own script did not run (a host's policy may forbid inline scripts), the
    // page is still shown, at that one device pixel.
    if (!PageLayout() && !document.documentElement.dataset.scale) {
      var Root = document.documentElement;
      Root.style.setProperty('--u', 1 / (window.devicePixelRatio || 1) + 'px');
      Root.dataset.scale = '1';
    }
  }

  // At one device pixel per design pixel the picture goes straight into the window's canvas; at
  // more, each design pixel is drawn as a square of whole device pixels, with nothing blended.
  // A zoom's scale between whole ones draws at the next whole one, which the browser then
  // shows at the zoom's size, its nearest pixels.
  function Redraw(Win) {
    if (!Win.Image) return;
    var Canvas = Win.Canvas, Drawn = Math.max(1, Math.ceil(Scale - 0.001));
    var Width = Win.Image.width * Drawn, Height = Win.Image.height * Drawn;
    if (Canvas.width !== Width) Canvas.width = Width;
    if (Canvas.height !== Height) Canvas.height = Height;
    var Context = Canvas.getContext('2d');
    if (Drawn === 1) {
      Context.putImageData(Win.Image, 0, 0);
      return;
    }
    if (!Win.Scaled) Win.Scaled = document.createElement('canvas');
    Win.Scaled.width = Win.Image.width;
    Win.Scaled.height = Win.Image.height;
    Win.Scaled.getContext('2d').putImageData(Win.Image, 0, 0);
    Context.imageSmoothingEnabled = false;
    Context.drawImage(Win.Scaled, 0, 0, Width, Height);
  }

  // The buttons held, as the pointer's bits, for a change of one button: 1 left, 2 right, 4
  // middle; the program's numbers are 0 left, 1 right, 2 middle.
  var ButtonBits = { 0: 1, 1: 4, 2: 2 };
  var ProgramButton = { 0: 0, 1: 2, 2: 1 };

  function Position(Win, Event) {
    var Rect = Win.Client.getBoundingClientRect();
    var PerPixel = Rect.width / Win.ClientWidth;
    return {
      X: Math.floor((Event.clientX - Rect.left) / PerPixel),
      Y: Math.floor((Event.clientY - Rect.top) / PerPixel)
    };
  }

  function Shift(Event) {
    return (Event.shiftKey ? 1 : 0) | (Event.altKey ? 2 : 0) | (Event.ctrlKey ? 4 : 0) |
      (Event.buttons & 1 ? 8 : 0) | (Event.buttons & 2 ? 16 : 0) | (Event.buttons & 4 ? 32 : 0);
  }

  // A press or release of one button; a tap of a finger or a pen is the left button's.
  function Pointer(Win, Event) {
    if (Event.button < 0 || !(Event.button in ButtonBits)) return;
    Event.preventDefault();
    var Down = (Event.buttons & ButtonBits[Event.button]) !== 0;
    var At = Position(Win, Event);
    if (Down) {
      try { Win.Client.setPointerCapture(Event.pointerId); } catch (Ignored) {}
    }
    Push({ Kind: Down ? Kind.Press : Kind.Release, Target: Win.Id,
           A: ProgramButton[Event.button], B: At.X, C: At.Y, D: Shift(Event) });
  }

  // The board as a screen reader reads it: a grid of cells over the canvas, each lying on the
  // cell drawn under it, so that a finger exploring the screen finds it; they draw nothing. A
  // click on a cell with no pointer's press before it is an assistive technology's (a pointer's
  // own press and release have gone to the queue already): it is queued as the left button's
  // press and release at the cell's centre, and meets every rule that the mouse's click meets.
  function Place(Element, Left, Top, Width, Height) {
    Element.style.setProperty('--l', Left);
    Element.style.setProperty('--t', Top);
    Element.style.setProperty('--w', Width);
    Element.style.setProperty('--h', Height);
  }

  function MakeBoard(Win, Name, Columns, Bounds) {
    RemoveBoard(Win);
    var Grid = El('div', 'rovella-cells');
    Grid.setAttribute('role', 'grid');
    Grid.setAttribute('aria-label', Name);
    Grid.setAttribute('aria-readonly', 'true');
    Win.Cells = [];
    var Row = null;
    for (var I = 0; I * 4 < Bounds.length; ++I) {
      var Left = Bounds[4 * I], Top = Bounds[4 * I + 1];
      if (I % Columns === 0) {
        var Last = 4 * Math.min(I + Columns - 1, Bounds.length / 4 - 1);
        Row = El('div', 'rovella-row', Grid);
        Row.setAttribute('role', 'row');
        Row.Left = Left;
        Row.Top = Top;
        Place(Row, Left, Top, Bounds[Last] + Bounds[Last + 2] - Left, Bounds[4 * I + 3]);
      }
      var Cell = El('div', 'rovella-cell', Row);
      Cell.setAttribute('role', 'gridcell');
      Cell.setAttribute('aria-selected', 'false');
      Place(Cell, Left - Row.Left, Top - Row.Top, Bounds[4 * I + 2], Bounds[4 * I + 3]);
      Cell.Centre = { X: Left + (Bounds[4 * I + 2] >> 1), Y: Top + (Bounds[4 * I + 3] >> 1) };
      Win.Cells.push(Cell);
    }
    Win.Notice = El('div', 'rovella-notice');
    Win.Notice.setAttribute('aria-live', 'polite');
    Win.Notice.setAttribute('aria-atomic', 'true');
    Win.Board = Grid;
    Win.Client.insertBefore(Grid, Win.Canvas.nextSibling);
    Win.Client.appendChild(Win.Notice);
  }

  function RemoveBoard(Win) {
    if (Win.Board) Win.Board.remove();
    if (Win.Notice) Win.Notice.remove();
    Win.Board = Win.Notice = null;
    Win.Cells = [];
  }

  function Pressed(Win, Event) {
    var Pointed = Win.Pointed;
    Win.Pointed = false;
    var Cell = Event.target.closest ? Event.target.closest('.rovella-cell') : null;
    if (Pointed || !Cell || !Cell.Centre) return;
    Push({ Kind: Kind.Press, Target: Win.Id, A: 0, B: Cell.Centre.X, C: Cell.Centre.Y, D: 8 });
    Push({ Kind: Kind.Release, Target: Win.Id, A: 0, B: Cell.Centre.X, C: Cell.Centre.Y, D: 0 });
  }

  function MakeWindow(Id) {
    var Win = { Id: Id, ClientWidth: 0, ClientHeight: 0, Caption: '', Shown: false, Cells: [] };
    Windows[Id] = Win;
    if (!HasDom) return Win;
    Win.Root = El('div', 'rovella-window');
    Win.Root.setAttribute('role', 'region');
    Win.Root.hidden = true;
    var Caption = El('div', 'rovella-caption', Win.Root);
    var Icon = El('img', 'rovella-icon', Caption);
    Icon.src = 'icons/rovella-16.png';
    Icon.srcset = 'icons/rovella-16.png 1x, icons/rovella-32.png 2x';
    Icon.alt = '';
    Win.Title = El('span', 'rovella-title', Caption);
    Win.CloseButton = El('button', 'rovella-close', Caption);
    Win.CloseButton.type = 'button';
    Win.CloseButton.setAttribute('aria-label', 'Закрыть');
    Win.CloseButton.textContent = '\u2715';
    Win.CloseButton.addEventListener('click', function () {
      Push({ Kind: Kind.Close, Target: Id });
    });
    Win.MenuSlot = El('div', 'rovella-menu-slot', Win.Root);
    Win.Client = El('div', 'rovella-client', Win.Root);
    Win.Canvas = El('canvas', 'rovella-canvas', Win.Client);
    // The board's cells say what the canvas shows.
    Win.Canvas.setAttribute('aria-hidden', 'true');
    Win.Image = null;
    // A pointer's press is seen before its click; a click that comes without one is pressed.
    Win.Client.addEventListener('pointerdown', function () { Win.Pointed = true; }, true);
    ['pointercancel', 'auxclick'].forEach(function (Name) {
      Win.Client.addEventListener(Name, function () { Win.Pointed = false; });
    });
    Win.Client.addEventListener('click', function (Event) { Pressed(Win, Event); });
    ['pointerdown', 'pointerup', 'pointermove'].forEach(function (Name) {
      Win.Client.addEventListener(Name, function (Event) {
        if (Name === 'pointermove' && Event.button < 0) return;
        Pointer(Win, Event);
      });
    });
    Win.Root.addEventListener('contextmenu', function (Event) { Event.preventDefault(); });
    Host().appendChild(Win.Root);
    return Win;
  }

  // The menus: a tree of nodes, drawn anew as a bar with its lists whenever it changes.
  function Node(Id) {
    return Items[Id] || (Items[Id] = { Id: Id, Caption: '', Children: [], Parent: null });
  }

  function DrawBar(Bar) {
    if (!HasDom || !Bar.Window) return;
    var Win = Windows[Bar.Window];
    if (!Win) return;
    RovellaMenuBar.Draw(Win.MenuSlot, Bar.Children, function (Id) {
      Push({ Kind: Kind.Menu, Target: Id });
    });
    Measure();
  }

  function TopOf(Item) {
    while (Item.Parent) Item = Item.Parent;
    return Item;
  }

  function Changed(Item) {
    var Top = TopOf(Item);
    if (Top.IsBar) DrawBar(Top);
  }

  // The modal box: the page behind it takes no input, Tab stays in it, Enter and Escape close
  // it, and the focus goes back to where it was.
  var Boxes = 0; // for the elements' ids
  function Box(Caption, Text, IsError) {
    return new Promise(function (Resolve) {
      if (!HasDom) {
        Resolve();
        return;
      }
      if (IsError) ++ErrorBoxes;
      RovellaMenuBar.Close();
      var Before = document.activeElement;
      var Id = 'rovella-box-' + ++Boxes;
      var Dialog = El('dialog', 'rovella-box', document.body);
      Dialog.setAttribute('aria-labelledby', Id + '-title');
      Dialog.setAttribute('aria-describedby', Id + '-text');
      var Title = El('div', 'rovella-box-caption', Dialog);
      Title.id = Id + '-title';
      Title.textContent = Caption;
      var Body = El('div', 'rovella-box-body', Dialog);
      if (IsError) {
        var Icon = El('img', 'rovella-box-icon', Body);
        Icon.src = 'icons/error.svg';
        Icon.alt = 'Ошибка';
      }
      var Message = El('div', 'rovella-box-text', Body);
      Message.id = Id + '-text';
      Message.textContent = Text.replace(/\r\n/g, '\n');
      var Buttons = El('div', 'rovella-box-buttons', Dialog);
      var Ok = El('button', 'rovella-box-ok', Buttons);
      Ok.type = 'button';
      Ok.textContent = 'OK';
      var Done = function () {
        if (!Dialog.open) return;
        Dialog.close();
        Dialog.remove();
        if (Before && Before.isConnected && Before !== document.body) Before.focus();
        Resolve();
      };
      Ok.addEventListener('click', Done);
      // Escape asks the dialog to cancel; Enter anywhere in it is the button's.
      Dialog.addEventListener('cancel', function (Event) {
        Event.preventDefault();
        Done();
      });
      Dialog.addEventListener('keydown', function (Event) {
        if (Event.key === 'Enter' || Event.key === 'Escape') {
          Event.preventDefault();
          Done();
        } else if (Event.key === 'Tab' || Event.code === 'Tab') {
          // The button is the box's one control: Tab keeps to it rather than leaving for the
          // browser's own controls. WebKitGTK names the key of Shift+Tab "Unidentified" (GTK's
          // ISO_Left_Tab); its code is still Tab's.
          Event.preventDefault();
          Ok.focus();
        }
      });
      Dialog.showModal();
      Ok.focus();
    });
  }

  return {
    Kind: Kind,
    Push: Push,
    Layout: Layout,
    Box: Box,
    // How many error reports have been shown so far.
    ErrorBoxes: function () { return ErrorBoxes; },

    LastSequence: function () { return LastSequence; },
    // The first event queued no later than UpTo, taken off the queue; null when there is none.
    // An event's Before runs when the program takes it, its After once the program has handled
    // it: the page's own work on the program's files waits its turn in the queue. Such an
    // event waits, with the queue behind it, for the program's own loop: taken while another
    // event is handled (a turn's pauses), its command would be put off until the turn's end,
    // and its After would judge a command that has not yet run.
    // An event for which the preparer gives work waits in the same way, and is then held, with
    // the queue, until that work is done; the work may drop the event (Dropped).
    Take: function (UpTo) {
      for (;;) {
        if (Holds || !Queue.length || Queue[0].Sequence > UpTo) return null;
        var Next = Queue[0];
        var Work = Preparer && !Next.Prepared ? Preparer(Next) : null;
        if (Delivering.length && (Next.Before || Next.After || Work)) return null;
        if (Work) {
          Next.Prepared = true;
          Hold(Work());
          return null;
        }
        if (!Next.Dropped) break;
        Queue.shift();
      }
      var Event = Queue.shift();
      Delivering.push(Event);
      if (Event.Before) Event.Before();
      return Event;
    },
    // The event taken last and not yet handled has been handled.
    Handled: function () {
      var Event = Delivering.pop();
      if (Event && Event.After) Event.After();
    },
    // The number of the menu item with this caption, or 0.
    FindItem: function (Caption) {
      for (var Id in Items)
        if (Items[Id].Caption === Caption && !Items[Id].Children.length) return Number(Id);
      return 0;
    },
    // Resolves when an event is waiting and may be taken.
    Wait: function () {
      return new Promise(function (Resolve) {
        Waiter = Resolve;
        WakeWaiter();
      });
    },
    // The queue is held until the work is done, whether it succeeds or not.
    Hold: Hold,
    Prepare: function (Given) { Preparer = Given; },
    Holding: function () { return Holds > 0; },

    WindowCreate: function (Id) { MakeWindow(Id); },
    WindowDestroy: function (Id) {
      var Win = Windows[Id];
      if (Win && Win.Root) Win.Root.remove();
      delete Windows[Id];
      Measure();
      if (HasDom) document.dispatchEvent(new CustomEvent('rovella-window-gone'));
    },
    WindowCaption: function (Id, Text) {
      var Win = Windows[Id];
      Win.Caption = Text;
      if (Win.Title) Win.Title.textContent = Text;
      if (Win.Root) Win.Root.setAttribute('aria-label', Text);
    },
    WindowClientSize: function (Id, Width, Height) {
      var Win = Windows[Id];
      Win.ClientWidth = Width;
      Win.ClientHeight = Height;
      if (!Win.Client) return;
      Win.Client.style.setProperty('--w', Width);
      Win.Client.style.setProperty('--h', Height);
      Measure();
    },
    WindowShow: function (Id) {
      var Win = Windows[Id];
      Win.Shown = true;
      if (!Win.Root) return;
      // The page's stand-in of the window, of its size since the first paint, gives way to it
      // in the same frame, so nothing on the page moves.
      var StandIn = document.querySelector('.rovella-stand-in');
      if (StandIn) StandIn.remove();
      Win.Root.hidden = false;
      Measure();
      document.dispatchEvent(new CustomEvent('rovella-window-shown'));
    },
    WindowHide: function (Id) {
      var Win = Windows[Id];
      Win.Shown = false;
      if (Win.Root) Win.Root.hidden = true;
      Measure();
    },
    // The form's font, its height in design pixels: the window's texts that follow it (the
    // status bar) take it from these properties; the style sheet's values stand in until then.
    WindowFont: function (Id, Family, Height) {
      var Win = Windows[Id];
      Win.Font = { Family: Family, Height: Height };
      if (!Win.Root) return;
      var Quoted = '"' + Family.replace(/["\\]/g, '\\$&') + '"';
      Win.Root.style.setProperty('--window-family', Quoted);
      Win.Root.style.setProperty('--window-size', Height);
    },
    WindowFontFamily: function (Id) {
      return Windows[Id] && Windows[Id].Font ? Windows[Id].Font.Family : '';
    },
    WindowFontHeight: function (Id) {
      return Windows[Id] && Windows[Id].Font ? Windows[Id].Font.Height : 0;
    },
    WindowVisible: function (Id) { return Windows[Id] && Windows[Id].Shown ? 1 : 0; },
    WindowTitle: function (Id) { return Windows[Id] ? Windows[Id].Caption : ''; },
    // The client area's pixels: Width x Height of 0xRRGGBB, row by row, a view of the program's
    // memory. They are copied into the window's picture, whose bytes are red, green, blue and
    // alpha: on a little-endian machine, as WebAssembly's is, a pixel 0xAABBGGRR.
    WindowPaint: function (Id, Pixels, Width, Height) {
      var Win = Windows[Id];
      if (!Win || !Win.Canvas) return;
      if (!Win.Image || Win.Image.width !== Width || Win.Image.height !== Height)
        Win.Image = new ImageData(Width, Height);
      var Picture = new Uint32Array(Win.Image.data.buffer);
      for (var I = 0; I < Picture.length; ++I) {
        var Colour = Pixels[I];
        Picture[I] = 0xFF000000 | (Colour & 0xFF) << 16 | (Colour & 0xFF00) | (Colour >>> 16 & 0xFF);
      }
      Redraw(Win);
      // The moments the benchmarks read: the board first drawn on the shown window, and each
      // paint when a list is kept for them.
      if (Win.Shown && !Win.Marked) {
        Win.Marked = true;
        performance.mark('rovella-board-drawn');
      }
      if (window.rovellaPaintTimes) window.rovellaPaintTimes.push(performance.now());
      Win.Root.dataset.painted = String((Number(Win.Root.dataset.painted) || 0) + 1);
    },

    BoardShow: function (Id, Name, Columns, Bounds) {
      var Win = Windows[Id];
      if (Win && Win.Client) MakeBoard(Win, Name, Columns, Bounds);
    },
    BoardCell: function (Id, Index, Name, Selected) {
      var Cell = Windows[Id] && Windows[Id].Cells[Index];
      if (!Cell) return;
      Cell.setAttribute('aria-label', Name);
      Cell.setAttribute('aria-selected', String(Selected));
    },
    // The same text twice is still a change, which the screen reader speaks again.
    BoardAnnounce: function (Id, Text) {
      var Notice = Windows[Id] && Windows[Id].Notice;
      if (Notice) Notice.textContent = Notice.textContent === Text ? Text + '\u00a0' : Text;
    },
    BoardHide: function (Id) {
      if (Windows[Id]) RemoveBoard(Windows[Id]);
    },

    StatusCreate: function (Id) {
      if (!HasDom) return;
      var Bar = El('div', 'rovella-status');
      Bar.setAttribute('role', 'status');
      Bar.hidden = true;
      Statuses[Id] = Bar;
    },
    StatusAttach: function (Id, WindowId) {
      var Bar = Statuses[Id], Win = Windows[WindowId];
      if (Bar && Win && Win.Client) {
        Win.Client.appendChild(Bar);
        Bar.hidden = false;
      }
    },
    StatusDetach: function (Id) {
      var Bar = Statuses[Id];
      if (Bar) {
        Bar.hidden = true;
        Bar.remove();
      }
    },
    StatusDestroy: function (Id) {
      var Bar = Statuses[Id];
      if (Bar) Bar.remove();
      delete Statuses[Id];
    },
    StatusBounds: function (Id, Left, Top, Width, Height) {
      var Bar = Statuses[Id];
      if (!Bar) return;
      Bar.style.setProperty('--l', Left);
      Bar.style.setProperty('--t', Top);
      Bar.style.setProperty('--w', Width);
      Bar.style.setProperty('--h', Height);
    },
    // Widths in design pixels; the last panel runs to the bar's end.
    StatusPanels: function (Id, Widths, Texts) {
      var Bar = Statuses[Id];
      if (!Bar) return;
      while (Bar.children.length > Texts.length) Bar.lastChild.remove();
      while (Bar.children.length < Texts.length) El('span', 'rovella-panel', Bar);
      for (var I = 0; I < Texts.length; ++I) {
        var Panel = Bar.children[I];
        // The bar is a live region: a text set again unchanged would be spoken again.
        if (Panel.textContent !== Texts[I]) Panel.textContent = Texts[I];
        Panel.classList.toggle('rovella-last', I === Texts.length - 1);
        Panel.style.setProperty('--w', Widths[I]);
      }
    },

    MenuCreate: function (Id, IsBar) { Node(Id).IsBar = !!IsBar; },
    MenuDestroy: function (Id) {
      var Item = Items[Id];
      if (!Item) return;
      Item.Children.forEach(function (Child) { Child.Parent = null; });
      var Parent = Item.Parent;
      if (Parent) Parent.Children.splice(Parent.Children.indexOf(Item), 1);
      delete Items[Id];
      if (Item.IsBar && Item.Window && Windows[Item.Window] && Windows[Item.Window].MenuSlot)
        Windows[Item.Window].MenuSlot.textContent = '';
      if (Parent) Changed(Parent);
    },
    MenuCaption: function (Id, Caption) {
      Node(Id).Caption = Caption;
      Changed(Node(Id));
    },
    MenuAppend: function (ParentId, ChildId) {
      var Parent = Node(ParentId), Child = Node(ChildId);
      Child.Parent = Parent;
      Parent.Children.push(Child);
      Changed(Parent);
    },
    MenuAttach: function (BarId, WindowId) {
      var Bar = Node(BarId);
      Bar.Window = WindowId;
      DrawBar(Bar);
      Bars[WindowId] = Bar;
    },
    MenuDetach: function (WindowId) {
      var Bar = Bars[WindowId];
      if (Bar) Bar.Window = 0;
      var Win = Windows[WindowId];
      if (Win && Win.MenuSlot) Win.MenuSlot.textContent = '';
      delete Bars[WindowId];
      Measure();
    },
    MenuBarOf: function (WindowId) { return Bars[WindowId] ? 1 : 0; }
  };
})();
if (typeof Module !== 'undefined') Module.RovellaPage = RovellaPage;
