// The accessible board on Win32, through MSAA: the form's window answers WM_GETOBJECT for its
// client area with the board's object, and the board's changes go out as WinEvents, an
// announcement also as UI Automation's notification where the system has that (Windows 10 1709
// and later; Wine 8 has not). The object is made at the first request: before, the game tells
// nothing and the program loads no library for it (AccessibilityCalls).
#include "Accessibility.h"

#include "AccessibilityCalls.h"
#include "BoardObject.h"
#include "FormWindow.h"
#include "Wide.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

namespace {

// UI Automation's notification, looked up where the system has it: a program that imported it
// would not start on a system without it.
class TAutomationNotice
{
public:
    void Raise(HWND Window, const std::wstring& Text)
    {
        if (!Available())
            return;
        IUnknown* Provider = nullptr;
        if (FAILED(FHostProvider(Window, &Provider)) || !Provider)
            return;
        static const std::wstring Turn = L"rovella-turn";
        BSTR Said = AccessibilityCalls::NewString(Text.data(), static_cast<UINT>(Text.size()));
        BSTR Activity = AccessibilityCalls::NewString(Turn.data(), static_cast<UINT>(Turn.size()));
        if (Said && Activity)
            FRaise(Provider, ActionCompleted, ImportantMostRecent, Said, Activity);
        AccessibilityCalls::FreeString(Said);
        AccessibilityCalls::FreeString(Activity);
        Provider->Release();
    }

private:
    // NotificationKind_ActionCompleted and NotificationProcessing_ImportantMostRecent: a turn's
    // outcome replaces the one before if that has not been spoken yet.
    static constexpr int ActionCompleted = 2;
    static constexpr int ImportantMostRecent = 1;
    using THostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
    using TRaise = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

    bool Available()
    {
        if (!FLookedUp) {
            FLookedUp = true;
            if (const HMODULE Library = LoadLibraryExW(L"uiautomationcore.dll", nullptr,
                                                       LOAD_LIBRARY_SEARCH_SYSTEM32)) {
                FHostProvider = reinterpret_cast<THostProvider>(
                    reinterpret_cast<void*>(GetProcAddress(Library, "UiaHostProviderFromHwnd")));
                FRaise = reinterpret_cast<TRaise>(
                    reinterpret_cast<void*>(GetProcAddress(Library, "UiaRaiseNotificationEvent")));
                if (!FHostProvider || !FRaise)
                    FreeLibrary(Library);
            }
        }
        return FHostProvider && FRaise;
    }

    bool FLookedUp = false;
    THostProvider FHostProvider = nullptr;
    TRaise FRaise = nullptr;
};

class TWin32Bridge : public TAccessibleBridge
{
public:
    void Published(TForm& Form, const TAccessibleBoard& Board) override
    {
        Withdrawn(Board);
        FForm = &Form;
        FBoard = &Board;
    }
    void Withdrawn(const TAccessibleBoard&) override
    {
        if (FObject) {
            FObject->Disconnect();
            FObject->Release();
            FObject = nullptr;
        }
        FForm = nullptr;
        FBoard = nullptr;
    }
    bool Listening() const override { return FObject != nullptr; }

    void NameChanged(int Col, int Row) override
    {
        Notify(EVENT_OBJECT_NAMECHANGE, FObject->CellId(Col, Row));
    }
    void SelectionChanged(int Col, int Row, bool Selected) override
    {
        Notify(Selected ? EVENT_OBJECT_SELECTIONADD : EVENT_OBJECT_SELECTIONREMOVE,
               FObject->CellId(Col, Row));
    }
    // The status bar says nothing of its own changes: the totals stay in the announcement.
    void Announce(const TAnnouncement& Announcement) override
    {
        const std::wstring Text = Widen(Announcement.Text());
        FObject->Say(Text);
        Notify(EVENT_OBJECT_NAMECHANGE, FObject->AlertId());
        Notify(EVENT_SYSTEM_ALERT, FObject->AlertId());
        FAutomation.Raise(FObject->Window(), Text);
    }

    bool Answer(HWND Window, WPARAM WParam, LPARAM LParam, LRESULT& Result)
    {
        // The identifier comes as a 32-bit number, sign-extended or not.
        if (static_cast<LONG>(static_cast<DWORD>(LParam)) != OBJID_CLIENT || !FForm ||
            TFormWindow::Of(*FForm).Existing() != Window)
            return false;
        if (!AccessibilityCalls::Load())
            return false;
        if (!FObject)
            FObject = new TBoardObject(Window, *FBoard);
        Result = AccessibilityCalls::ResultFromObject(AccessibleInterfaceId, WParam, FObject);
        return true;
    }

private:
    void Notify(DWORD Event, LONG Child)
    {
        NotifyWinEvent(Event, FObject->Window(), OBJID_CLIENT, Child);
    }

    TForm* FForm = nullptr;
    const TAccessibleBoard* FBoard = nullptr;
    TBoardObject* FObject = nullptr;
    TAutomationNotice FAutomation;
};

TWin32Bridge& Bridge()
{
    static TWin32Bridge Instance;
    return Instance;
}

} // namespace

void Win32Backend::StartAccessibility()
{
    Accessibility::InstallBridge(&Bridge());
}

bool Win32Backend::AnswerObjectRequest(HWND Window, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    return Bridge().Answer(Window, WParam, LParam, Result);
}
