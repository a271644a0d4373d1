// The form in the page: the window element with its caption row and menu bar above the client
// area, and its closing.
#include "platform/Forms.h"

#include "FormWindow.h"
#include "MenuPeer.h"
#include "Page.h"
#include "platform/ApplicationState.h"
#include "platform/Menus.h"

#include <algorithm>

TFormWindow::TFormWindow(TForm& Form, TClientRouter& Client) : FForm(Form), FClient(Client)
{
    FClient.SetFrame(this);
}

TFormWindow::~TFormWindow()
{
    FClient.SetFrame(nullptr);
}

void TFormWindow::CloseRequested()
{
    // A request that comes once the main form has closed asks no form, as on the desktop.
    if (MessageLoop::QuitAsked() || !FForm.CloseQuery())
        return;
    Page::WindowHide(FClient.Id());
    if (Application->MainForm() == &FForm)
        MessageLoop::Quit();
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TClientRouter>(*this))
{
    FWindow.reset(new TFormWindow(*this, static_cast<TClientRouter&>(Peer())));
}

void TFormWindowEnd::operator()(TFormWindow* Window) const noexcept
{
    delete Window;
}

namespace {
int IdOf(TControlPeer& Peer)
{
    return static_cast<TClientRouter&>(Peer).Id();
}
} // namespace

void TForm::SetCaption(const std::string& Value)
{
    Page::WindowCaption(IdOf(Peer()), Value);
}

// The page's window has no frame to drag: a single border and a sizeable one look alike.
void TForm::SetBorderStyle(TBorderStyle) {}

// A page cannot minimise or maximise its own element: the caption row has the close button only.
void TForm::SetBorderIcons(TBorderIcons) {}

void TForm::SetColor(TColor Value)
{
    static_cast<TClientRouter&>(Peer()).SetColor(Value);
}

// The page's status bar draws in the family handed here, with the style sheet's nearest
// fallbacks after it. A positive height is the cell's: the character takes four fifths of it, as
// the other back ends give it.
void TForm::SetFont(const TFont& Value)
{
    const int Height = Value.Height < 0 ? -Value.Height : std::max(1, Value.Height * 4 / 5);
    Page::WindowFont(IdOf(Peer()), Value.Name, Height);
}

void TForm::SetMenu(TMainMenu* Value)
{
    const int Id = IdOf(Peer());
    if (Value)
        static_cast<WebBackend::TWebMenuPeer&>(*Value->FBar).AttachTo(Id);
    else
        Page::MenuDetach(Id);
}

// The page centres the window whatever the position.
void TForm::ApplyPosition() {}

void TForm::Show()
{
    Page::WindowShow(IdOf(Peer()));
}

void TForm::Close()
{
    FWindow->CloseRequested();
}

bool TForm::Visible() const
{
    return Page::WindowVisible(IdOf(Peer()));
}
