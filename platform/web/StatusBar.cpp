// The status bar in the page: an element over the client area with one box for each panel,
// holding its text; the pointer goes through it to the client area beneath.
#include "FormWindow.h"
#include "Page.h"
#include "platform/ComCtrls.h"

namespace {
int LastId = 0;

class TStatusElement : public TControlPeer
{
public:
    explicit TStatusElement(const TStatusPanels& Panels) : FPanels(Panels), FId(++LastId)
    {
        Page::StatusCreate(FId);
    }
    ~TStatusElement() override { Page::StatusDestroy(FId); }

    void Attach(TControlPeer& Parent, int Left, int Top, int Width, int Height) override
    {
        Page::StatusAttach(FId, static_cast<TClientRouter&>(Parent).Id());
        SetBounds(Left, Top, Width, Height);
        Changed();
    }

    void Detach() override { Page::StatusDetach(FId); }

    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        Page::StatusBounds(FId, Left, Top, Width, Height);
    }

    void Changed() override
    {
        std::vector<int> Widths;
        std::vector<std::string> Texts;
        for (int I = 0; I < FPanels.Count(); ++I) {
            Widths.push_back(FPanels.Items(I)->Width());
            Texts.push_back(FPanels.Items(I)->Text());
        }
        Page::StatusPanels(FId, Widths, Texts);
    }

private:
    const TStatusPanels& FPanels;
    const int FId;
};
} // namespace

std::unique_ptr<TControlPeer> Backend::NewStatusBar(const TStatusPanels& Panels)
{
    return std::make_unique<TStatusElement>(Panels);
}
