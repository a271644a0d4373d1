// Win32's ProcessMessages against input that arrives while it runs: another thread posts clicks
// to the form's window without pause, as a mouse does that the player moves and presses during a
// turn, and each call handles only what waited when it began, and ends.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32/Win32.h"

namespace {

// The form's window: the one visible window of this thread with the forms' class.
HWND FormWindowOfThisThread()
{
    HWND Found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Data) -> BOOL {
            wchar_t Name[64];
            if (!IsWindowVisible(Window) || !GetClassNameW(Window, Name, 64) ||
                lstrcmpW(Name, L"RovellaForm") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(Data) = Window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

TEST(Win32InputDuringTheCall, eachCallHandlesOnlyTheClicksSentBeforeItBegan)
{
    TForm Form(nullptr);
    Form.SetClientWidth(100);
    Form.SetClientHeight(60);
    auto* Image = new TImage(&Form);
    Image->SetBounds(0, 0, 100, 60);
    Image->SetParent(&Form);
    std::atomic<int> Clicks = 0;
    Image->OnClick = [&](TObject*) { ++Clicks; };
    Form.Show();
    TestDriver::ProcessEvents();
    const HWND Window = FormWindowOfThisThread();
    ASSERT_TRUE(Window);
    RECT Client;
    GetClientRect(Window, &Client);
    const LPARAM Centre = MAKELPARAM(Client.right / 2, Client.bottom / 2);

    // Counted before each click is sent, so that Begun bounds the clicks in the queue. The
    // sender stops by itself, under the queue's limit, so that a call that took the clicks sent
    // meanwhile ends too, and fails.
    const int Limit = 2000;
    std::atomic<int> Begun = 0;
    std::atomic<bool> Stop = false;
    std::thread Sender([&] {
        while (!Stop && Begun < Limit) {
            ++Begun;
            PostMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, Centre);
            PostMessageW(Window, WM_LBUTTONUP, 0, Centre);
            std::this_thread::yield();
        }
    });
    for (int Call = 1; Call <= 50; ++Call) {
        const int BegunBefore = Begun;
        Application->ProcessMessages();
        EXPECT_LE(Clicks, BegunBefore) << "call " << Call << " handled a click sent after it began";
    }
    Stop = true;
    Sender.join();
    TestDriver::ProcessEvents();
    EXPECT_EQ(Clicks, Begun) << "a click sent was lost";
}

} // namespace
