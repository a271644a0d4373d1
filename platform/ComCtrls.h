// The status bar: a row of text panels along the bottom of a form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"

class TStatusBar;

class TStatusPanel
{
public:
    // The last panel runs to the right end of the bar, whatever its width.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);

private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusBar& Bar) : FBar(Bar) {}
    TStatusBar& FBar;
    int FWidth = 50;
    std::string FText;
};

class TStatusPanels
{
public:
    TStatusPanel* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Index is 0 .. Count() - 1.
    TStatusPanel* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }

private:
    friend class TStatusBar;
    explicit TStatusPanels(TStatusBar& Bar) : FBar(Bar) {}
    TStatusBar& FBar;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

// DefaultHeight pixels high; aligned to the bottom of its parent unless told otherwise.
class TStatusBar : public TControl
{
public:
    static constexpr int DefaultHeight = 19;

    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* Panels() { return &FPanels; }
    void SetSizeGrip(bool Value);
    bool SizeGrip() const { return FSizeGrip; }

private:
    friend class TStatusPanel;
    friend class TStatusPanels;
    void PanelsChanged();

    TStatusPanels FPanels;
    bool FSizeGrip = true;
};
