// The Win32 back end as the system drives it: the fine timer around a walk, the paint, the system's
// colour and density changes, and the owner and place of message boxes.
#include <gtest/gtest.h>

#include <optional>

#include "platform/Dialogs.h"
#include "platform/TestHooks.h"
#include "platform/win32/FineTimer.h"
#include "platform/win32/FormWindow.h"
#include "platform/win32/Win32.h"
#include "support/GameFixture.h"
#include "window/TurnPolicy.h"

namespace {

// The window of this thread with the class Class (other test programs may show theirs).
HWND ThreadWindow(const wchar_t* Class, bool VisibleOnly = true)
{
    struct TSearch
    {
        const wchar_t* Class;
        bool VisibleOnly;
        HWND Found;
    } Search{Class, VisibleOnly, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Data) -> BOOL {
            auto& S = *reinterpret_cast<TSearch*>(Data);
            wchar_t Name[64];
            if ((S.VisibleOnly && !IsWindowVisible(Window)) || !GetClassNameW(Window, Name, 64) ||
                lstrcmpW(Name, S.Class) != 0)
                return TRUE;
            S.Found = Window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

HWND GameWindow()
{
    return ThreadWindow(L"RovellaForm");
}

HWND StatusWindow()
{
    return FindWindowExW(GameWindow(), nullptr, STATUSCLASSNAMEW, nullptr);
}

SIZE ClientSize(HWND Window)
{
    RECT Client;
    GetClientRect(Window, &Client);
    return {Client.right - Client.left, Client.bottom - Client.top};
}

class Win32BackendTest : public GameFixture
{
};

// What the timer saw: at each step of the walk, and once the loop waited after it.
bool WalkSeen = false;
bool HeldAtEveryStep = true;
std::optional<bool> HeldWhenIdle;
int Ticks = 0;

void CALLBACK CheckOnceIdle(HWND, UINT, UINT_PTR, DWORD)
{
    // Twenty seconds at most, whatever happens.
    if (++Ticks > 2000 && Form1)
        Form1->Close();
    // Timer messages come also to the pauses of the turn; those are not the idle loop.
    if (TurnRunning() || !WalkSeen || HeldWhenIdle)
        return;
    HeldWhenIdle = Win32Backend::FineTimer::Held();
    Form1->Close();
}

TEST_F(Win32BackendTest, fineTimerIsHeldForTheWalkAndGivenBackOnceTheLoopWaitsAgain)
{
    EmptyBoard();
    PlaceBall(0, 0, 1);
    ScriptDraws({4, 4, 6, 4, 5, 6, 4, 6, 6});
    TestHooks::SetSleep(nullptr);
    TestHooks::SetMoveObserver([](const TControl&) {
        WalkSeen = true;
        HeldAtEveryStep = HeldAtEveryStep && Win32Backend::FineTimer::Held();
    });
    ClickCell(0, 0);
    TestDriver::PostPress(*Form1, TMouseButton::mbLeft, 4 * 30 + 15, 15);
    TestDriver::PostRelease(*Form1, TMouseButton::mbLeft, 4 * 30 + 15, 15);
    const UINT_PTR Timer = SetTimer(nullptr, 0, 10, CheckOnceIdle);
    Application->Run(); // ends with the window, which it destroys
    KillTimer(nullptr, Timer);
    Form1 = nullptr;
    TestHooks::SetMoveObserver(nullptr);

    EXPECT_TRUE(WalkSeen);
    EXPECT_TRUE(HeldAtEveryStep) << "a step of the walk ran without the fine timer";
    ASSERT_TRUE(HeldWhenIdle.has_value()) << "the loop never waited after the walk";
    EXPECT_FALSE(*HeldWhenIdle) << "the fine timer was kept after the walk";
}

TEST_F(Win32BackendTest, messageBoxGivesBackTheFineTimerIsOwnedByTheGameAndCentredOnTheScreen)
{
    TestHooks::SetMessageHandler(nullptr);
    Win32Backend::FineTimer::Hold();
    static HWND Owner;
    static RECT Box, Work;
    static bool HeldMeanwhile;
    Owner = nullptr;
    HeldMeanwhile = true;
    const UINT_PTR Timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND Dialog = ThreadWindow(L"#32770");
        if (!Dialog || Owner)
            return;
        Owner = GetWindow(Dialog, GW_OWNER);
        HeldMeanwhile = Win32Backend::FineTimer::Held();
        GetWindowRect(Dialog, &Box);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
        PostMessageW(Dialog, WM_COMMAND, IDOK, 0);
    });
    ShowMessage("Игра сохранена");
    KillTimer(nullptr, Timer);
    EXPECT_EQ(Owner, GameWindow());
    EXPECT_FALSE(HeldMeanwhile) << "the fine timer was held while the box waited for the player";
    // Centred within a pixel of rounding.
    EXPECT_NEAR(Box.left + Box.right, Work.left + Work.right, 2);
    EXPECT_NEAR(Box.top + Box.bottom, Work.top + Work.bottom, 2);
}

// The form's client area, which draws the windowless controls.
struct TPeerAccess : TControl
{
    static TClientRouter& Client(TForm& Form)
    {
        return static_cast<TClientRouter&>((Form.*(&TPeerAccess::Peer))());
    }
};

// A control whose drawing fails, as one would without memory for its picture. (Under Wine a paint
// left without its end shows nothing more than a lost device context; the test holds that the
// failure neither escapes nor repeats.)
class TFailingDrawing : public TWindowlessPeer
{
public:
    void Draw(TCanvas&) const override
    {
        ++Draws;
        throw std::runtime_error("no memory for the picture");
    }
    mutable int Draws = 0;
};

TEST_F(Win32BackendTest, paintThatFailsIsEndedAndTheNextPaintWorks)
{
    const HWND Window = GameWindow();
    ASSERT_TRUE(Window);
    UpdateWindow(Window);
    TFailingDrawing Failing;
    TClientRouter& Client = TPeerAccess::Client(*Form1);
    Client.AddChild(Failing);
    InvalidateRect(Window, nullptr, FALSE);
    UpdateWindow(Window);
    EXPECT_EQ(Failing.Draws, 1);
    EXPECT_FALSE(GetUpdateRect(Window, nullptr, FALSE)) << "the failed paint was not ended";
    // The error stays inside the paint: the events that follow are handled as ever.
    TestDriver::ProcessEvents();
    EXPECT_EQ(Failing.Draws, 1) << "the system asks for the failed paint again";
    Client.RemoveChild(Failing);

    InvalidateRect(Window, nullptr, FALSE);
    UpdateWindow(Window);
    const TestDriver::TScreenshot Shot = TestDriver::Grab(*Form1);
    ASSERT_EQ(Shot.Width, 270);
    EXPECT_NE(Shot.At(5, 5), Shot.At(0, 280)) << "the board is not drawn after the failed paint";
}

TEST_F(Win32BackendTest, systemColourChangeReachesTheStatusBar)
{
    const HWND Status = StatusWindow();
    ASSERT_TRUE(Status);
    static int Seen;
    Seen = 0;
    const auto Record = [](HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR,
                           DWORD_PTR) -> LRESULT {
        if (Message == WM_SYSCOLORCHANGE)
            ++Seen;
        return DefSubclassProc(Window, Message, WParam, LParam);
    };
    ASSERT_TRUE(SetWindowSubclass(Status, Record, 1, 0));
    SendMessageW(GameWindow(), WM_SYSCOLORCHANGE, 0, 0);
    RemoveWindowSubclass(Status, Record, 1);
    EXPECT_EQ(Seen, 1);
}

// A move to a screen of another density: the pictures take its whole step, the texts its true
// density, and the window the place the system suggests, at its own size.
struct TDensity
{
    int Dpi;
    int Scale;
    int FontHeight; // the status bar's font: the design's -11 at this density
};

class DensityChange : public Win32BackendTest, public ::testing::WithParamInterface<TDensity>
{
};

std::string DensityName(const ::testing::TestParamInfo<TDensity>& Info)
{
    return std::to_string(Info.param.Dpi) + "dpi";
}

TEST_P(DensityChange, takesTheWholeStepForPicturesAndTheTrueDensityForTexts)
{
    const TDensity Case = GetParam();
    const HWND Window = GameWindow();
    ASSERT_TRUE(Window);
    const RECT Suggested{100, 80, 100 + 700, 80 + 760};
    SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Case.Dpi, Case.Dpi),
                 reinterpret_cast<LPARAM>(&Suggested));

    const SIZE Client = ClientSize(Window);
    EXPECT_EQ(Client.cx, 270 * Case.Scale);
    EXPECT_EQ(Client.cy, 290 * Case.Scale);
    RECT Frame;
    GetWindowRect(Window, &Frame);
    EXPECT_NEAR(Frame.left + Frame.right, Suggested.left + Suggested.right, 1);
    EXPECT_NEAR(Frame.top + Frame.bottom, Suggested.top + Suggested.bottom, 1);

    const HWND Status = StatusWindow();
    ASSERT_TRUE(Status);
    RECT Bar;
    GetWindowRect(Status, &Bar);
    MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&Bar), 2);
    EXPECT_GE(Bar.top, 270 * Case.Scale) << "the status bar is not under the board";
    EXPECT_EQ(Bar.bottom, 290 * Case.Scale) << "the status bar does not end the client area";
    EXPECT_EQ(Bar.right - Bar.left, 270 * Case.Scale);
    LOGFONTW Font{};
    const auto Handle = reinterpret_cast<HFONT>(SendMessageW(Status, WM_GETFONT, 0, 0));
    ASSERT_TRUE(Handle);
    ASSERT_TRUE(GetObjectW(Handle, sizeof Font, &Font));
    EXPECT_EQ(Font.lfHeight, Case.FontHeight);
    EXPECT_EQ(std::wstring(Font.lfFaceName), L"MS Sans Serif");
    // The face the system matched to the request has the asked character height, to the pixel
    // its own metrics round to at a large density (Wine's gives 21 for 22 at 192 dpi); the
    // design's density itself is held exact by the window tests.
    const HDC Screen = GetDC(nullptr);
    const HGDIOBJ Previous = SelectObject(Screen, Handle);
    TEXTMETRICW Metrics{};
    ASSERT_TRUE(GetTextMetricsW(Screen, &Metrics));
    SelectObject(Screen, Previous);
    ReleaseDC(nullptr, Screen);
    EXPECT_NEAR(Metrics.tmHeight - Metrics.tmInternalLeading, -Case.FontHeight, 1);

    // A click lands on the cell under the pointer at the new scale.
    PlaceBall(2, 3, 4);
    ClickCell(2, 3);
    EXPECT_TRUE(Selected);
    EXPECT_EQ(SelCol, 2);
    EXPECT_EQ(SelRow, 3);
    const TestDriver::TScreenshot Shot = TestDriver::Grab(*Form1);
    EXPECT_EQ(Shot.Width, 270);
}

INSTANTIATE_TEST_SUITE_P(EachDensity, DensityChange,
                         ::testing::Values(TDensity{96, 1, -11}, TDensity{120, 1, -14},
                                           TDensity{144, 2, -17}, TDensity{192, 2, -22}),
                         DensityName);

} // namespace
