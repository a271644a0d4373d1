// The ball sprites and the counters in the status bar.
#include "platform/SysUtils.h"
#include "window/Unit1.h"

std::string SpherePictureFile(int N)
{
    return std::string("Bitmaps") + PathDelim + IntToStr(N) + ".bmp";
}

bool IsSphere(const TComponent* Component)
{
    return dynamic_cast<const TImage*>(Component) != nullptr && Component->Name() != "Area";
}

void TForm1::CreateSpheres(int X, int Y, int N)
{
    FDescription.Record(
        {.Kind = TBoardEvent::BallPlaced, .Col = X / CellSize, .Row = Y / CellSize, .Colour = N});
    auto* Sphere = new TImage(this);
    Sphere->SetAutoSize(true);
    Sphere->SetTransparent(true);
    Sphere->SetLeft(X);
    Sphere->SetTop(Y);
    // The folder separator is this system's own. Should the picture fail to load, the sprite
    // stays in the list without a parent: found and removed like any other, never drawn.
    Sphere->Picture()->LoadFromFile(SpherePictureFile(N));
    Sphere->SetParent(Form1);
    Sphere->OnClick = [this](TObject* Sender) { ClickSpheres(Sender); };
}

TImage* TForm1::FindSphere(int X, int Y)
{
    for (int I = 0; I < ComponentCount(); ++I) {
        TComponent* Component = Components(I);
        if (!IsSphere(Component))
            continue;
        auto* Sphere = static_cast<TImage*>(Component);
        if (Sphere->Left() == X && Sphere->Top() == Y)
            return Sphere;
    }
    return nullptr;
}

void TForm1::RemoveSphere(TImage* Sphere)
{
    if (Sphere) {
        const int Col = Sphere->Left() / CellSize, Row = Sphere->Top() / CellSize;
        if (ExitMap(Col, Row))
            FDescription.Record({.Kind = TBoardEvent::BallRemoved,
                                 .Col = Col,
                                 .Row = Row,
                                 .Colour = Board[Col][Row]});
    }
    delete Sphere;
}

void TForm1::RemoveAllSpheres()
{
    FDescription.Record({.Kind = TBoardEvent::Cleared});
    // Each removal shortens the list, so the search starts over from its first entry.
    for (;;) {
        TComponent* Found = nullptr;
        for (int I = 0; I < ComponentCount() && !Found; ++I)
            if (IsSphere(Components(I)))
                Found = Components(I);
        if (!Found)
            return;
        delete Found;
    }
}

void TForm1::ShowCounters()
{
    StatusBar1->Panels()->Items(0)->SetText(LinesPrefix + IntToStr(DestroyedLines));
    StatusBar1->Panels()->Items(1)->SetText(PointsPrefix + IntToStr(Points));
    FDescription.Record({.Kind = TBoardEvent::Scored});
}
