// What a back end supplies to the platform's own code: the window-system objects behind the
// controls, the menus and the pictures, the message loop and the modal boxes. platform/qt/,
// platform/win32/ and platform/web/ each implement all of it; nothing outside platform/ includes
// this header.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// Makes the message loop call Application->Dispatch once, soon, outside every handler.
void WakeUp();
// The modal boxes, shown centred on the screen with Caption as title and one "OK" button.
void ShowMessageBox(const std::string& Caption, const std::string& Text);
void ShowErrorBox(const std::string& Caption, const std::string& Text);

// Sleeps for Milliseconds (more than 0) without handling any event.
void SleepFor(int Milliseconds);

} // namespace Backend
