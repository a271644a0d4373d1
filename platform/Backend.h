// Everything a back end supplies to the platform's own code, and what it promises. Nothing outside
// platform/ includes this header.
//
// Who defines what. A back end (platform/qt/, platform/win32/, platform/web/) defines:
// - the peers and the rest of namespace Backend below: the controls, the menus, the resources,
//   the toolkit, the message loop, the modal boxes and the sleep. Of TMenuPeer it defines the
//   peers; TMenuPeer::Chosen is the platform's (Menus.cpp);
// - the window of a form: class TFormWindow (forward-declared in Forms.h, held by TForm through
//   TFormWindowEnd, which the back end defines too), and these members of TForm: its
//   constructor (the client area's peer), SetCaption, SetBorderStyle, SetBorderIcons, SetColor,
//   SetFont, SetMenu, ApplyPosition, Show, Close and Visible. The rest of TForm and all of
//   TApplication are the platform's own (Forms.cpp, Application.cpp);
// - the client area's peer, class TClientRouter: the one class TWinControl befriends
//   (Controls.h), through which the back end hands a form its presses and releases. Each back end
//   has its own, in the global namespace where the friend declaration names it;
// - the toolkit: class TToolkit (forward-declared in ApplicationState.h), made by StartToolkit
//   and ended by TToolkitEnd. MessageLoop::Quit and QuitAsked (ApplicationState.h) are the
//   platform's (Application.cpp); a back end only obeys them;
// - the test driver (testing/TestDriver.h), for the window tests: Qt defines all of it; Win32
//   and the web define PrepareHeadless, RequestClose, ProcessEvents, Paints, Grab, WindowTitle,
//   MenuBarHeight, FontFamily, FontHeight and IsResizable, and the rest (the presses, releases,
//   clicks and double clicks, menu choices and IsDrawn) comes from testing/Delivery.cpp on the
//   deliveries of testing/Delivery.h, which each of them defines. The answers are measured on
//   what the window system shows where it can tell (Qt's widgets and fonts, Win32's windows and
//   fonts); under Node the web has no page, and its driver answers with what the back end hands
//   the page. The web's RequestClose hands the request to the form at once, not through the
//   page's queue.
// What a back end keeps for itself stays in a namespace of its own (QtBackend, Win32Backend,
// WebBackend, and the web's Page for the page's interface) or in its files' unnamed ones.
// The files and the system's texts come by system, not by window system: ReadFileInPieces and
// WriteFileAtomically (Files.h), ExpandFileName and SysErrorMessage (SysUtils.h) from
// platform/posix/ on Linux and in the browser (whose C library is POSIX's, with web/Attributes.cpp
// for the extended attributes it lacks), from platform/win32/ on Windows. PathDelim is the
// platform's (SysUtils.cpp, by the compiler's target).
//
// The other seams, each with its own header or script:
// - the accessible board (Accessible.h): the game describes its board, a back end's
//   TAccessibleBridge maps it onto its accessibility interface; each back end installs one
//   when it starts (web/AccessibleBoard.cpp: cells over the canvas and a live region, always
//   listening, as a page cannot tell whether a screen reader reads it);
// - ShownName (posix/ShownNames.h), the full name a report gives the player: the name itself on
//   Linux (posix/ShownNames.cpp); in the browser (web/ShownNames.cpp) the part below the page's
//   own folder, so there ExpandFileName("Save.txt") answers "Save.txt", not an absolute name;
//   under Node, whose files are the machine's, the full name;
// - the web's page (web/Page.h, the C++ side; web/Page.js, the window's elements, the modal box
//   and the queue of input; web/MenuBar.js, the menu bar's mouse, touch and keyboard): input
//   never calls into the program, it is queued, and the loop and ProcessMessages take it;
// - the web's files (web/Files.js, web/Storage.js): the fsync of the kept file or of its folder
//   stores the file in the page's persistent storage (IndexedDB) and waits for it, so in the
//   browser WriteFileAtomically's promise holds only once that storage has the file: a full
//   quota fails the save with ENOSPC, any other failure with EIO;
// - Win32's message loop holds the installer's mutex (ROVELLA_RUNNING_MUTEX, cmake/Windows.cmake)
//   while it runs, so the installer does not replace the program nor the uninstaller remove it.
//
// The window tests (tests/platform/, tests/window/) are one source for every back end: a back
// end that passes them keeps the promises written here. tests/platform/MessageLoopTest.cpp holds
// those of what one ProcessMessages handles and that it does not wait, of its repaints, of a
// double click's presses, of the end of delivery (a click, a release, a menu choice and a close
// request after the close; a press alone changes nothing a test can see) and of the forms' end;
// tests/platform/ApplicationTest.cpp those of the event boundary;
// tests/windows/InputDuringTheCallTest.cpp holds Win32's ProcessMessages to what waited when it
// began while another thread posts clicks all through the call. The forms' end before the
// toolkit's is tested by a picture taken as the main form ends, which only Win32 cannot take
// without its toolkit (Qt's widgets still draw once the QApplication is gone, and the web's
// toolkit holds nothing). The repaints before the loop waits have no test of their own: a shared
// test would need a call that runs once the loop is idle, which the page's queue lacks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ApplicationState.h"

class TApplication;
class TMenuItem;
class TPictureData;
class TStatusPanels;

// The window-system object that shows a control. Its control owns it and tells it where it
// stands; coordinates are those of the parent's client area.
class TControlPeer
{
public:
    TControlPeer() = default;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer() = default;

    // Shown in Parent's client area, above the controls attached to it before.
    virtual void Attach(TControlPeer& Parent, int Left, int Top, int Width, int Height) = 0;
    // Neither shown nor reached by the mouse any more.
    virtual void Detach() = 0;
    // Called only while attached.
    virtual void SetBounds(int Left, int Top, int Width, int Height) = 0;
    // A windowed control's client area is now Width x Height, and no other size.
    virtual void SetClientSize(int, int) {}
    // What the control shows has changed (a status bar's panels, say).
    virtual void Changed() = 0;
};

// The peer of an image control.
class TImagePeer : public TControlPeer
{
public:
    // Picture is never null and may be empty; the peer keeps it as long as it shows it, and
    // draws from its pixels without a copy of its own. Transparent: the pixels of the colour of
    // its bottom-left pixel are not drawn.
    virtual void ShowPicture(std::shared_ptr<const TPictureData> Picture, bool Transparent) = 0;
};

// The window-system side of a menu: a menu bar, or an item with the list it opens.
class TMenuPeer
{
public:
    TMenuPeer() = default;
    TMenuPeer(const TMenuPeer&) = delete;
    TMenuPeer& operator=(const TMenuPeer&) = delete;
    virtual ~TMenuPeer() = default;

    // The caption "-" is a separator line.
    virtual void SetCaption(const std::string& Caption) = 0;
    // Item goes to the end of this bar or list.
    virtual void Append(TMenuPeer& Item) = 0;
    // Chooses the item as the user would.
    virtual void Trigger() = 0;

protected:
    // The user chose Item: its OnClick runs inside an event boundary.
    static void Chosen(TMenuItem& Item);
};

namespace Backend {

// Qt gives each control a widget; Win32 and the web draw images as windowless controls of their
// form's client area (Windowless.cpp defines NewImage for both).
std::unique_ptr<TImagePeer> NewImage();
// The bar reads the panels whenever it is told that they changed.
std::unique_ptr<TControlPeer> NewStatusBar(const TStatusPanels& Panels);
std::unique_ptr<TMenuPeer> NewMenuBar();
std::unique_ptr<TMenuPeer> NewMenuItem(TMenuItem& Item);

// The bytes of a file compiled into the program, by its name; nothing when there is none. They
// stay valid while Keep does: a back end that has its resources in memory as they are gives
// them where they lie (a board picture is not copied to be read), another copies them into
// Keep. The platform's own reader decodes the pictures among them (BitmapFile.h), as it does
// the files.
std::optional<std::string_view> ReadResource(const std::string& Name, std::string& Keep);

// The program's title: its file's name without folder and extension (Qt and the web from
// argv[0]; Win32 from the module's own file name, which holds any character).
std::string ProgramTitle(int argc, char** argv);
// Starts the window system for a program of that title. It may take its own arguments out of
// argv. None throws: Qt, when it finds no display or no platform module, prints the one line the
// player is to be told and ends the program (its failure comes through its fatal-message handler,
// which cannot throw through Qt's own code); Win32's start does not fail, and a window that cannot
// be made throws the player's words when it is made; the web's page is there already.
TToolkitHandle StartToolkit(int& argc, char** argv, const std::string& Title);

// The message loop. Its promises, which the game relies on and the window tests hold each back
// end to:
// - RunMessageLoop handles events until EndMessageLoop; then it returns, and the application
//   destroys the forms and then the toolkit, except that Qt on Wayland never deletes its toolkit:
//   that deletion can hang in Qt's own Wayland client, and the process ends with it in place.
// - ProcessMessages handles only what waited when the call began: a handler that queues another
//   event (a test's chain of releases, a press during a pause) leaves it for the next call, so a
//   turn that lets events through between its steps always comes to its end. It does not wait.
// - Repaints that are pending are drawn inside ProcessMessages and before the loop waits: a run
//   vanishes ball by ball on the screen only so.
// - Nothing is delivered once the main form has closed (MessageLoop::Quit): no press, release,
//   menu choice or close request, in ProcessMessages nor in the loop, even when it waited
//   before. The platform stops calling ProcessMessages then, and TForm::CloseQuery asks no
//   handler; a back end checks MessageLoop::QuitAsked between the events of one call, and Qt
//   and Win32 check it again before they ask a form whether it may close.
// - The web's queue takes what waited, except what waits for the page's own work: while the page
//   works on the program's files (an upload, the storage's refresh before a read), Page::Take
//   holds the queue, and the events behind that work wait for the next call or the loop; an
//   event that brings such work (a menu choice that reads the kept file) waits, with the queue
//   behind it, for the loop itself, never a turn's ProcessMessages.
// - Every press counts: a double click is two presses and two releases, never a press of its
//   own kind or one that goes missing.
// - Events reach the platform one at a time, from the loop's own thread; the platform runs
//   every handler of the program inside Application->Dispatch, so no exception comes back into
//   the toolkit's callbacks.
// How exactly SleepFor keeps its time is a measure (bench/pacing), not a promise: only Win32
// holds a fine timer for it.
void RunMessageLoop();
void ProcessMessages();
// Makes RunMessageLoop return once the handler that asks it is done.
void EndMessageLoop();
// Makes the message loop call Application->Dispatch once, soon, outside every handler.
void WakeUp();
// The modal boxes, shown centred on the screen with Caption as title and one "OK" button.
void ShowMessageBox(const std::string& Caption, const std::string& Text);
void ShowErrorBox(const std::string& Caption, const std::string& Text);

// Sleeps for Milliseconds (more than 0) without handling any event.
void SleepFor(int Milliseconds);

} // namespace Backend
