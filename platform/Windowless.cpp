// The windowless controls' host, and the image control drawn by its form's client area with its
// transparent colour left out: Backend::NewImage of the back ends that compose their client areas.
#include "platform/Windowless.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/PictureData.h"

void TWindowlessHost::AddChild(const TWindowlessPeer& Child)
{
    FChildren.push_back(&Child);
}

void TWindowlessHost::RemoveChild(const TWindowlessPeer& Child)
{
    FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), &Child), FChildren.end());
}

bool TWindowlessHost::Draws(const TWindowlessPeer& Child) const
{
    return std::find(FChildren.begin(), FChildren.end(), &Child) != FChildren.end();
}

// A colour of the design is 0x00BBGGRR, as the desktop's own are; the canvas holds 0xRRGGBB.
void TWindowlessHost::SetBackground(TColor Value)
{
    FSystemColour = Value == TColor::clBtnFace;
    const auto Bgr = static_cast<std::uint32_t>(Value);
    FColour = ((Bgr & 0xFF) << 16) | (Bgr & 0xFF00) | ((Bgr >> 16) & 0xFF);
}

void TWindowlessHost::ComposeClientArea(TCanvas& Canvas, int Width, int Height,
                                        std::uint32_t ButtonFace) const
{
    Canvas.Width = std::max(Width, 0);
    Canvas.Height = std::max(Height, 0);
    Canvas.Pixels.assign(static_cast<size_t>(Canvas.Width) * static_cast<size_t>(Canvas.Height),
                         FSystemColour ? ButtonFace : FColour);
    for (const TWindowlessPeer* Child : FChildren)
        Child->Draw(Canvas);
}

namespace {
class TWindowlessImage : public TImagePeer, public TWindowlessPeer
{
public:
    ~TWindowlessImage() override { Detach(); }

    // The parent is a form's client area, which hosts windowless controls.
    void Attach(TControlPeer& Parent, int Left, int Top, int Width, int Height) override
    {
        FParent = &dynamic_cast<TWindowlessHost&>(Parent);
        FLeft = Left;
        FTop = Top;
        FWidth = Width;
        FHeight = Height;
        FParent->AddChild(*this);
        Changed();
    }

    void Detach() override
    {
        if (!FParent)
            return;
        Changed();
        FParent->RemoveChild(*this);
        FParent = nullptr;
    }

    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        Changed();
        FLeft = Left;
        FTop = Top;
        FWidth = Width;
        FHeight = Height;
        Changed();
    }

    void Changed() override
    {
        if (FParent)
            FParent->Invalidate(FLeft, FTop, FWidth, FHeight);
    }

    void ShowPicture(std::shared_ptr<const TPictureData> Picture, bool Transparent) override
    {
        FPicture = std::move(Picture);
        FTransparent = Transparent && !FPicture->Empty();
        Changed();
    }

    // The picture stands at the control's top-left corner, cut to the control and the canvas.
    void Draw(TCanvas& Canvas) const override
    {
        DrawPicture(Canvas, *FPicture, FLeft, FTop, FWidth, FHeight, FTransparent);
    }

private:
    TWindowlessHost* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    // Shared with the picture, never copied.
    std::shared_ptr<const TPictureData> FPicture = std::make_shared<const TPictureData>();
    bool FTransparent = false;
};
} // namespace

std::unique_ptr<TImagePeer> Backend::NewImage()
{
    return std::make_unique<TWindowlessImage>();
}
