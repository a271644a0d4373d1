// The image control on Win32: windowless, drawn by its form's client area, its transparent
// colour left out.
#include "FormWindow.h"
#include "platform/PictureData.h"

namespace {
class TWindowlessImage : public TImagePeer, public TWindowlessPeer
{
public:
    ~TWindowlessImage() override { Detach(); }

    void Attach(TControlPeer& Parent, int Left, int Top, int Width, int Height) override
    {
        FParent = &static_cast<TClientRouter&>(Parent);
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

    void ShowPicture(const TPictureData& Picture, bool Transparent) override
    {
        FPicture = Picture;
        FTransparent = Transparent && !Picture.Empty();
        Changed();
    }

    // The picture stands at the control's top-left corner, cut to the control and the canvas.
    void Draw(TCanvas& Canvas) const override
    {
        DrawPicture(Canvas, FPicture, FLeft, FTop, FWidth, FHeight, FTransparent);
    }

private:
    TClientRouter* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TPictureData FPicture;
    bool FTransparent = false;
};
} // namespace

std::unique_ptr<TImagePeer> Backend::NewImage()
{
    return std::make_unique<TWindowlessImage>();
}
