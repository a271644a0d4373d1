// The status bar and its text panels.
#include "ComCtrls.h"

#include "Backend.h"

void TStatusPanel::SetWidth(int Value)
{
    FWidth = Value;
    FBar.PanelsChanged();
}

void TStatusPanel::SetText(const std::string& Value)
{
    FText = Value;
    FBar.PanelsChanged();
}

TStatusPanel* TStatusPanels::Add()
{
    FItems.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(FBar)));
    FBar.PanelsChanged();
    return FItems.back().get();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TControl(AOwner, Backend::NewStatusBar(FPanels)), FPanels(*this)
{
    SetHeight(DefaultHeight);
    SetAlign(TAlign::alBottom);
}

TStatusBar::~TStatusBar() = default;

// The bar shows no size grip in any case: the form it stands on cannot be resized.
void TStatusBar::SetSizeGrip(bool Value)
{
    FSizeGrip = Value;
}

void TStatusBar::PanelsChanged()
{
    Peer().Changed();
}
