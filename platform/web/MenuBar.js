// The window's menu bar in the page, as a desktop's: its titles and lists by mouse, touch and the
// keyboard's menu loop (F10 or Alt, the arrows, Enter, Escape). It hands the chosen item's number
// on; what a choice does is the queue's business. Without a document it draws nothing.
var RovellaMenuBar = (function () {
  'use strict';
  var HasDom = typeof document !== 'undefined';
  var Lists = 0; // for the lists' element ids
  var OpenTitle = null; // the title whose list is open
  var HoverOpened = null; // a title whose list the pointer opened by moving onto it
  var Pressed = null; // the title that the pointer pressed, whose click follows
  var Return = null; // where the focus was before it came into the bar
  var AltAlone = false; // Alt is down and no other key or press has come since
  var SwallowedPointers = {}; // presses that closed a list: their release goes nowhere
  var SwallowClick = false;

  function El(Tag, Class, Parent) {
    var Element = document.createElement(Tag);
    if (Class) Element.className = Class;
    if (Parent) Parent.appendChild(Element);
    return Element;
  }

  function InBar(Element) {
    return !!(Element && Element.closest && Element.closest('.rovella-menubar'));
  }

  function BoxOpen() {
    return !!document.querySelector('dialog[open]');
  }

  function ListOf(Title) {
    return document.getElementById(Title.getAttribute('aria-controls'));
  }

  function TitlesOf(Element) {
    var Bar = Element.closest('.rovella-menubar');
    return Array.prototype.slice.call(Bar.querySelectorAll(':scope > .rovella-item > .rovella-label'));
  }

  function ItemsOf(List) {
    return Array.prototype.slice.call(
      List.querySelectorAll(':scope > .rovella-item > .rovella-label'));
  }

  function CloseList() {
    if (!OpenTitle) return;
    var List = ListOf(OpenTitle);
    if (List) List.hidden = true;
    OpenTitle.setAttribute('aria-expanded', 'false');
    OpenTitle = null;
    HoverOpened = null;
  }

  function OpenList(Title) {
    if (OpenTitle === Title) return;
    CloseList();
    var List = ListOf(Title);
    if (!List) return;
    List.hidden = false;
    Title.setAttribute('aria-expanded', 'true');
    OpenTitle = Title;
  }

  // Out of the menu loop: the lists shut and, when the keyboard had the bar, the focus goes back
  // to where it was.
  function Leave() {
    CloseList();
    var Focused = document.activeElement;
    if (!InBar(Focused)) return;
    var Back = Return;
    Return = null;
    if (Back && Back.isConnected && Back !== document.body) Back.focus();
    else Focused.blur();
  }

  function Enter(Title) {
    if (!InBar(document.activeElement)) Return = document.activeElement;
    Title.focus();
  }

  function FirstTitle() {
    var Bars = document.querySelectorAll('.rovella-window:not([hidden]) .rovella-menubar');
    return Bars.length ? Bars[0].querySelector('.rovella-label') : null;
  }

  function Step(Elements, From, By) {
    var At = Elements.indexOf(From);
    return Elements[(At + By + Elements.length) % Elements.length];
  }

  // Into a title's list with an item highlighted, the first or (by Up) the last.
  function Into(Title, Last) {
    OpenList(Title);
    var Items = ItemsOf(ListOf(Title));
    if (Items.length) Items[Last ? Items.length - 1 : 0].focus();
  }

  function Choose(Item, Chosen) {
    Leave();
    Chosen(Number(Item.dataset.item));
  }

  function OnTitleKey(Title, Event) {
    switch (Event.key) {
    case 'ArrowLeft':
    case 'ArrowRight':
      Step(TitlesOf(Title), Title, Event.key === 'ArrowLeft' ? -1 : 1).focus();
      return true;
    case 'ArrowDown':
    case 'Enter':
      Into(Title, false);
      return true;
    case 'ArrowUp':
      Into(Title, true);
      return true;
    case 'Escape':
      Leave();
      return true;
    }
    return false;
  }

  function OnItemKey(Item, Event, Chosen) {
    var Title = OpenTitle;
    switch (Event.key) {
    case 'ArrowUp':
    case 'ArrowDown':
      Step(ItemsOf(Item.closest('.rovella-list')), Item, Event.key === 'ArrowUp' ? -1 : 1).focus();
      return true;
    case 'ArrowLeft':
    case 'ArrowRight':
      if (Title) Into(Step(TitlesOf(Title), Title, Event.key === 'ArrowLeft' ? -1 : 1), false);
      return true;
    case 'Enter':
      Choose(Item, Chosen);
      return true;
    case 'Escape':
      CloseList();
      if (Title) Title.focus();
      return true;
    }
    return false;
  }

  function OnKeyDown(Event, Chosen) {
    if (Event.key !== 'Alt') AltAlone = false;
    // While a box is open it has the keyboard.
    if (BoxOpen()) return;
    if (Event.key === 'F10' && !Event.shiftKey && !Event.ctrlKey && !Event.altKey) {
      Event.preventDefault();
      if (InBar(document.activeElement)) Leave();
      else if (FirstTitle()) Enter(FirstTitle());
      return;
    }
    if (Event.key === 'Alt') {
      if (!Event.repeat) AltAlone = true;
      return;
    }
    var Focused = document.activeElement;
    if (!InBar(Focused) || !Focused.classList.contains('rovella-label')) return;
    if (Event.key === 'Tab') {
      CloseList();
      return;
    }
    // The menu loop takes every other key, so that none reaches the page or scrolls it.
    Event.preventDefault();
    Event.stopPropagation();
    if (Event.repeat && Event.key === 'Enter') return;
    if (Focused.closest('.rovella-list')) OnItemKey(Focused, Event, Chosen);
    else OnTitleKey(Focused, Event);
  }

  function OnKeyUp(Event) {
    if (Event.key !== 'Alt' || !AltAlone) return;
    AltAlone = false;
    if (BoxOpen()) return;
    // Alt pressed and released alone: the browser's own menu does not open for it.
    Event.preventDefault();
    if (InBar(document.activeElement)) Leave();
    else if (FirstTitle()) Enter(FirstTitle());
  }

  // A press away from an open list closes it and goes no further, nor does its release or
  // click, as on a desktop, where that press never reaches the window under it.
  function OnPressAnywhere(Event) {
    AltAlone = false;
    SwallowClick = false;
    if (InBar(Event.target) && Event.target.closest('.rovella-item')) return;
    if (!OpenTitle) {
      if (InBar(document.activeElement)) Leave();
      return;
    }
    Event.preventDefault();
    Event.stopPropagation();
    SwallowedPointers[Event.pointerId] = true;
    Leave();
  }

  function OnReleaseAnywhere(Event) {
    if (!SwallowedPointers[Event.pointerId]) return;
    delete SwallowedPointers[Event.pointerId];
    Event.preventDefault();
    Event.stopPropagation();
    SwallowClick = Event.type === 'pointerup';
  }

  function OnClickAnywhere(Event) {
    if (!SwallowClick) return;
    SwallowClick = false;
    Event.preventDefault();
    Event.stopPropagation();
  }

  function Install(Chosen) {
    window.addEventListener('keydown', function (Event) { OnKeyDown(Event, Chosen); }, true);
    window.addEventListener('keyup', OnKeyUp, true);
    window.addEventListener('pointerdown', OnPressAnywhere, true);
    window.addEventListener('pointerup', OnReleaseAnywhere, true);
    window.addEventListener('pointercancel', OnReleaseAnywhere, true);
    window.addEventListener('click', OnClickAnywhere, true);
  }

  function DrawTitle(Node, Bar, Chosen, First) {
    var Entry = El('div', 'rovella-item', Bar);
    Entry.setAttribute('role', 'none');
    var Title = El('span', 'rovella-label', Entry);
    Title.textContent = Node.Caption;
    Title.setAttribute('role', 'menuitem');
    // The bar is one stop of Tab, at its first title.
    Title.tabIndex = First ? 0 : -1;
    var List = El('div', 'rovella-list', Entry);
    List.id = 'rovella-list-' + ++Lists;
    List.setAttribute('role', 'menu');
    List.setAttribute('aria-label', Node.Caption);
    List.hidden = true;
    Title.setAttribute('aria-haspopup', 'menu');
    Title.setAttribute('aria-expanded', 'false');
    Title.setAttribute('aria-controls', List.id);
    Node.Children.forEach(function (Child) { DrawItem(Child, List, Chosen); });

    // With one list open, the pointer moved onto another title opens that one; the press that
    // follows on that title then keeps it open, as one tap on it would open it.
    Title.addEventListener('pointerenter', function () {
      if (OpenTitle && OpenTitle !== Title) {
        OpenList(Title);
        HoverOpened = Title;
      }
    });
    Title.addEventListener('pointerdown', function (Event) {
      if (Event.button !== 0) return;
      Pressed = Title;
      if (OpenTitle === Title && HoverOpened !== Title) {
        Event.preventDefault();
        Leave();
      } else {
        if (!InBar(document.activeElement)) Return = document.activeElement;
        OpenList(Title);
        HoverOpened = null;
      }
    });
    // A click that no press began (an assistive technology's) opens or closes the list.
    Title.addEventListener('click', function () {
      if (Pressed === Title) {
        Pressed = null;
        return;
      }
      if (OpenTitle === Title) Leave();
      else Into(Title, false);
    });
  }

  function DrawItem(Node, List, Chosen) {
    if (Node.Caption === '-') {
      El('div', 'rovella-separator', List).setAttribute('role', 'separator');
      return;
    }
    var Entry = El('div', 'rovella-item', List);
    Entry.setAttribute('role', 'none');
    var Item = El('span', 'rovella-label', Entry);
    Item.textContent = Node.Caption;
    Item.setAttribute('role', 'menuitem');
    Item.tabIndex = -1;
    Item.dataset.item = String(Node.Id);
    Item.addEventListener('click', function () { Choose(Item, Chosen); });
    // The highlight follows the pointer while the keyboard has the list.
    Item.addEventListener('pointermove', function () {
      if (InBar(document.activeElement) && document.activeElement !== Item) Item.focus();
    });
  }

  var Installed = false;
  return {
    // Draws the bar of these top nodes ({ Id, Caption, Children }) into Slot; Chosen(Id) is
    // called with the number of an item chosen.
    Draw: function (Slot, Nodes, Chosen) {
      if (!HasDom) return;
      if (!Installed) {
        Install(function (Id) { Chosen(Id); });
        Installed = true;
      }
      if (OpenTitle && Slot.contains(OpenTitle)) OpenTitle = null;
      Slot.textContent = '';
      var Bar = El('div', 'rovella-menubar', Slot);
      Bar.setAttribute('role', 'menubar');
      Bar.setAttribute('aria-label', 'Меню');
      Nodes.forEach(function (Node, At) { DrawTitle(Node, Bar, Chosen, At === 0); });
      // Out of the bar by Tab or a press elsewhere: the loop ends there.
      Bar.addEventListener('focusout', function (Event) {
        if (!Bar.contains(Event.relatedTarget)) CloseList();
      });
    },
    // Shuts the lists and leaves the menu loop (a box is coming).
    Close: function () {
      if (HasDom) Leave();
    },
    IsOpen: function () { return !!OpenTitle; }
  };
})();
