// The image control on Win32: windowless, drawn by its form's client area, its transparent
// colour left out.
#include <algorithm>
#include <memory>
#include <utility>

#include "FormWindow.h"
#include "platform/PictureData.h"

namespace {
// Copies a picture straight into its form's canvas, without a window of its own. Attach registers
// the control with the parent, which must be a TClientRouter, and Detach takes it out again. Each
// change of place or picture goes through Changed, which asks the parent to repaint the rectangle
// and does nothing while there is no parent, so a picture can be set before Attach.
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
        // The repaint is requested while FParent is still set; once it is null, Changed would do
        // nothing.
        Changed();
        FParent->RemoveChild(*this);
        FParent = nullptr;
    }

    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        // Invalidates the old rectangle before the fields change; the second call covers the new
        // one.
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
        // Asks FPicture, since the move has left Picture null. The caller must pass a picture, if
        // only an empty one.
        FTransparent = Transparent && !FPicture->Empty();
        Changed();
    }

    // The picture stands at the control's top-left corner, cut to the control and the canvas.
    void Draw(TCanvas& Canvas) const override
    {
        if (FPicture->Empty())
            return;
        const std::uint32_t Key = FPicture->TransparentColour();
        const int Columns = std::min(FWidth, FPicture->Width);
        const int Rows = std::min(FHeight, FPicture->Height);
        // Clips to the canvas: with FTop at -3, drawing starts at picture row 3, which lands on
        // canvas row 0.
        for (int Y = std::max(0, -FTop); Y < Rows && FTop + Y < Canvas.Height; ++Y) {
            std::uint32_t* Line =
                Canvas.Pixels.data() + static_cast<size_t>(FTop + Y) * Canvas.Width;
            for (int X = std::max(0, -FLeft); X < Columns && FLeft + X < Canvas.Width; ++X) {
                const std::uint32_t Colour = FPicture->At(X, Y);
                if (!FTransparent || Colour != Key)
                    Line[FLeft + X] = Colour;
            }
        }
    }

private:
    TClientRouter* FParent = nullptr;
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
