// The application object's own part: the main form, the event boundary, the posted calls and the
// default error report. The back end starts the toolkit and runs the message loop.
#include "ApplicationState.h"
#include "Backend.h"
#include "Forms.h"
#include "Hooks.h"
#include "SysUtils.h"

TApplication* Application = new TApplication;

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
        FState->Posted.push_back(std::move(Call));
        // Outside every handler nothing would run the call soon, so the event loop does.
        if (FState->Depth == 0)
            Backend::WakeUp();
    } catch (...) {
    }
}

void TApplication::Dispatch(const std::function<void()>& Handler) noexcept
{
    ++FState->Depth;
    try {
        Handler();
    } catch (const std::exception& E) {
        ShowException(E);
    } catch (...) {
        ShowException(Exception("Неизвестная ошибка."));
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
