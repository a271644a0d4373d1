// The application object's own part: the start, the run of the main form, the event boundary, the
// posted calls and the default error report. The back end starts its toolkit and turns the
// message loop.
#include "ApplicationState.h"
#include "Backend.h"
#include "Forms.h"
#include "Hooks.h"
#include "SysUtils.h"

#include <new>

TApplication* Application = new TApplication;

namespace {
bool LoopRunning = false;
bool QuitRequested = false;

// Made at the start, so that a full memory can still be reported.
const Exception OutOfMemory("Недостаточно памяти.");
const Exception UnknownError("Неизвестная ошибка.");

// The default error report of the exception now being handled. A full memory is told in the
// player's words, not in the library's.
void ShowCurrentException(TApplication& App) noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        App.ShowException(OutOfMemory);
    } catch (const std::exception& E) {
        App.ShowException(E);
    } catch (...) {
        App.ShowException(UnknownError);
    }
}
} // namespace

void MessageLoop::Quit()
{
    if (!LoopRunning)
        return;
    QuitRequested = true;
    Backend::EndMessageLoop();
}

bool MessageLoop::QuitAsked()
{
    return QuitRequested;
}

TApplication::TApplication() : TComponent(nullptr), FState(std::make_unique<TApplicationState>()) {}

TApplication::~TApplication()
{
    DestroyComponents();
    FState->Toolkit.reset();
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (FState->Toolkit)
        return;
    FTitle = Backend::ProgramTitle(argc, argv);
    FState->Toolkit = Backend::StartToolkit(argc, argv, FTitle);
}

void TApplication::Run()
{
    if (!FMainForm)
        return;
    FMainForm->Show();
    LoopRunning = true;
    QuitRequested = false;
    Backend::RunMessageLoop();
    LoopRunning = false;
    // The windows go before the toolkit that shows them.
    DestroyComponents();
    FMainForm = nullptr;
    FState->Toolkit.reset();
}

void TApplication::ProcessMessages()
{
    if (!QuitRequested)
        Backend::ProcessMessages();
}

void TApplication::FormCreated(TForm* Form)
{
    if (!FMainForm)
        FMainForm = Form;
    if (Form->OnCreate)
        Dispatch([Form] { Form->OnCreate(Form); });
}

void TApplication::Post(std::function<void()> Call) noexcept
{
    try {
        if (const auto& Observer = Hooks::PostObserver())
            Observer();
        FState->Posted.push_back(std::move(Call));
        // Outside every handler nothing would run the call soon, so the event loop does.
        if (FState->Depth == 0)
            Backend::WakeUp();
    } catch (...) {
        // The call is lost (or, when only the wake-up failed, waits for the next event): the
        // player is told, as of an error in a handler.
        ShowCurrentException(*this);
    }
}

void TApplication::Dispatch(const std::function<void()>& Handler) noexcept
{
    ++FState->Depth;
    try {
        Handler();
    } catch (...) {
        ShowCurrentException(*this);
    }
    --FState->Depth;
    // The calls posted meanwhile run once the outermost handler is done, each as an event of
    // its own.
    while (FState->Depth == 0 && !FState->Posted.empty()) {
        auto Call = std::move(FState->Posted.front());
        FState->Posted.pop_front();
        Dispatch(Call);
    }
}

void TApplication::ShowException(const std::exception& E) noexcept
{
    try {
        const std::string Text = E.what();
        if (const auto& Handler = Hooks::MessageHandler()) {
            Handler(TestHooks::TMessageKind::Error, FTitle, Text);
            return;
        }
        Backend::ShowErrorBox(FTitle, Text);
    } catch (...) {
    }
}
