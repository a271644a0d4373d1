// The status bar on Win32: the common controls' status window, one part for each panel.
#include "Win32.h"

#include <vector>

#include "FormWindow.h"
#include "Toolkit.h"
#include "Wide.h"
#include "platform/ComCtrls.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

namespace {
LRESULT CALLBACK StatusWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR,
                                  DWORD_PTR Peer);

class TStatusWindow : public TControlPeer
{
public:
    explicit TStatusWindow(const TStatusPanels& Panels) : FPanels(Panels) {}
    ~TStatusWindow() override { Detach(); }

    void Attach(TControlPeer& Parent, int Left, int Top, int Width, int Height) override
    {
        auto& Client = static_cast<TClientRouter&>(Parent);
        const int Scale = Toolkit().Scale;
        // The form places the bar itself, and a form that cannot be resized needs no grip.
        FHandle = CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                                  WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN |
                                      CCS_NODIVIDER,
                                  Left * Scale, Top * Scale, Width * Scale, Height * Scale,
                                  Client.Window(), nullptr, Toolkit().Instance, nullptr);
        if (!FHandle)
            return;
        FLeft = Left, FTop = Top, FWidth = Width, FHeight = Height;
        SetWindowSubclass(FHandle, StatusWindowProc, 0, reinterpret_cast<DWORD_PTR>(this));
        if (Client.Font())
            SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Client.Font()), FALSE);
        Changed();
    }

    void Detach() override
    {
        if (!FHandle)
            return;
        RemoveWindowSubclass(FHandle, StatusWindowProc, 0);
        DestroyWindow(FHandle);
        FHandle = nullptr;
    }

    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        FLeft = Left, FTop = Top, FWidth = Width, FHeight = Height;
        const int Scale = Toolkit().Scale;
        if (FHandle)
            MoveWindow(FHandle, Left * Scale, Top * Scale, Width * Scale, Height * Scale, TRUE);
    }

    // The screen's scale has changed.
    void Rescale()
    {
        SetBounds(FLeft, FTop, FWidth, FHeight);
        Changed();
    }

    // The parts end where each panel's width ends; the last runs to the bar's end.
    void Changed() override
    {
        if (!FHandle)
            return;
        const int Scale = Toolkit().Scale;
        std::vector<int> Edges;
        int Right = 0;
        for (int I = 0; I < FPanels.Count(); ++I) {
            Right += FPanels.Items(I)->Width() * Scale;
            Edges.push_back(I + 1 == FPanels.Count() ? -1 : Right);
        }
        if (Edges.empty())
            Edges.push_back(-1);
        SendMessageW(FHandle, SB_SETPARTS, Edges.size(), reinterpret_cast<LPARAM>(Edges.data()));
        for (int I = 0; I < FPanels.Count(); ++I) {
            const std::wstring Text = Widen(FPanels.Items(I)->Text());
            SendMessageW(FHandle, SB_SETTEXTW, static_cast<WPARAM>(I),
                         reinterpret_cast<LPARAM>(Text.c_str()));
        }
    }

private:
    const TStatusPanels& FPanels;
    HWND FHandle = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0; // design pixels
};

LRESULT CALLBACK StatusWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR,
                                  DWORD_PTR Peer)
{
    switch (Message) {
    case WM_NCHITTEST:
        // The mouse goes through the bar to the form beneath, which routes it as it routes the
        // board's.
        return HTTRANSPARENT;
    case WM_RESCALE:
        reinterpret_cast<TStatusWindow*>(Peer)->Rescale();
        return 0;
    }
    return DefSubclassProc(Window, Message, WParam, LParam);
}
} // namespace

std::unique_ptr<TControlPeer> Backend::NewStatusBar(const TStatusPanels& Panels)
{
    return std::make_unique<TStatusWindow>(Panels);
}
