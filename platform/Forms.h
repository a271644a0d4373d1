// The form (a top-level window with a menu and a client area) and the application object that
// creates the main form, runs the message loop and reports errors.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "Controls.h"
#include "Graphics.h"

class TMainMenu;

enum class TBorderStyle
{
    bsSizeable,
    bsSingle
};
enum class TPosition
{
    poDesigned,
    poDesktopCenter
};

// The title-bar buttons beside the close button, which a form always has.
struct TBorderIcons
{
    bool biSystemMenu = true;
    bool biMinimize = true;
    bool biMaximize = true;
};

// CanClose comes in true; a handler that sets it false keeps the form open.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TFormWindow; // the top-level window around the client area; it lives inside the platform
// Destroys the window; the back end defines it (Backend.h).
struct TFormWindowEnd
{
    void operator()(TFormWindow* Window) const noexcept;
};

class TForm : public TWinControl
{
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    void SetCaption(const std::string& Value);
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    void SetBorderStyle(TBorderStyle Value);
    void SetBorderIcons(TBorderIcons Value);
    void SetPosition(TPosition Value);
    void SetColor(TColor Value);
    void SetFont(const TFont& Value);
    void SetMenu(TMainMenu* Value);

    // Runs once, when the form and its designed controls exist, before it is first shown.
    TNotifyEvent OnCreate;
    // Asked before the form closes, by Close() and by the window system's close request.
    TCloseQueryEvent OnCloseQuery;

    void Show();
    // Asks the form to close; the main form's closing ends the message loop.
    void Close();
    bool Visible() const;

private:
    friend class TApplication;
    friend class TFormWindow;
    friend struct TTestAccess;
    bool CloseQuery();
    void ApplyPosition();

    std::unique_ptr<TFormWindow, TFormWindowEnd> FWindow;
    TPosition FPosition = TPosition::poDesigned;
};

class TApplicationState; // the event boundary's state and the back end's toolkit
                         // (ApplicationState.h)

class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    // Starts the window system's side. The title is formed from the program file's name (argv[0],
    // or on Windows the module's own file name, which holds any character).
    void Initialize(int& argc, char** argv);

    // Creates a form owned by the application. Reference designates the form from before its
    // construction begins; the first form created is the main form. OnCreate runs inside an
    // event boundary, so an error there is reported and start-up goes on.
    template <class T> void CreateForm(T*& Reference)
    {
        void* Storage = ::operator new(sizeof(T));
        Reference = static_cast<T*>(Storage);
        T* Form = nullptr;
        try {
            Form = new (Storage) T(this);
        } catch (...) {
            Reference = nullptr;
            ::operator delete(Storage);
            throw;
        }
        Reference = Form;
        FormCreated(Form);
    }

    // Shows the main form and handles events until it is closed.
    void Run();
    // Handles every event that is waiting, then returns; it does not wait for new ones.
    void ProcessMessages();
    // Runs Call once the event being handled now, and every handler it interrupted, are done.
    // A Post that fails (the memory is full) is shown by the default error report.
    void Post(std::function<void()> Call) noexcept;

    // Runs Handler as the handling of one event: an exception that leaves it is shown by the
    // default error report and goes no further. Every event of the platform passes through here.
    void Dispatch(const std::function<void()>& Handler) noexcept;
    // The default error report: a modal box with the title, an error icon, the text and "OK".
    void ShowException(const std::exception& E) noexcept;

    // The program file's name without folder and extension.
    const std::string& Title() const { return FTitle; }
    TForm* MainForm() const { return FMainForm; }

private:
    friend class TForm;
    void FormCreated(TForm* Form);

    std::unique_ptr<TApplicationState> FState;
    std::string FTitle;
    TForm* FMainForm = nullptr;
};

extern TApplication* Application;
