// Controls: components with a position and size that a windowed control shows and routes the
// mouse to.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Classes.h"

enum class TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle
};

// The keys and buttons held down when a mouse event happened.
enum class TShiftStateItem
{
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle
};

class TShiftState
{
public:
    TShiftState() = default;
    TShiftState& operator<<(TShiftStateItem Item)
    {
        FBits |= Bit(Item);
        return *this;
    }
    bool Contains(TShiftStateItem Item) const { return (FBits & Bit(Item)) != 0; }
    bool operator==(const TShiftState&) const = default;

private:
    static unsigned Bit(TShiftStateItem Item) { return 1u << static_cast<unsigned>(Item); }
    unsigned FBits = 0;
};

// X and Y are relative to the control that receives the event; they may lie outside it.
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

enum class TAlign
{
    alNone,
    alBottom
};

class TWinControl;
class TControlPeer; // the window-system object that shows a control (platform/Backend.h)

// A control stands at Left, Top in its parent's client area and is Width x Height pixels. Without
// a parent it exists but is neither drawn nor reached by the mouse.
class TControl : public TComponent
{
public:
    ~TControl() override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TAlign Align() const { return FAlign; }
    // alBottom keeps the control at the bottom of its parent, as wide as the parent.
    void SetAlign(TAlign Value);

    TWinControl* Parent() const { return FParent; }
    // Null takes the control off its parent. A control newly parented lies above its siblings.
    void SetParent(TWinControl* Value);

    // True when Left <= X < Left + Width and Top <= Y < Top + Height (parent coordinates).
    bool Contains(int X, int Y) const;

protected:
    TControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer);
    TControlPeer& Peer() const { return *FPeer; }

    // The mouse router of the parent calls these, inside an event boundary.
    virtual void Click() {}
    virtual void MouseUp(TMouseButton, TShiftState, int, int) {}

private:
    friend class TWinControl;
    friend struct TTestAccess;
    void RealignInParent();

    std::unique_ptr<TControlPeer> FPeer;
    // Tells a control apart from a later one that the allocator puts at the same address.
    const unsigned long long FSerial;
    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = TAlign::alNone;
};

// A control that holds other controls. It routes the mouse to them: an event goes to the topmost
// child whose rectangle holds the pointer (transparent pixels included), except that the release
// of the left button goes to the child that the left button was pressed over, wherever the pointer
// is then. A click is a left press and release inside one child.
class TWinControl : public TControl
{
public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // The children from the bottom of the stack to its top.
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }

    // The topmost child whose rectangle holds (X, Y), or null.
    TControl* ControlAt(int X, int Y) const;

    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }

protected:
    TWinControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer);
    void SetClientSize(int AWidth, int AHeight);

private:
    friend class TControl;
    friend class TClientRouter;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    void MousePressed(TMouseButton Button, int X, int Y);
    void MouseReleased(TMouseButton Button, TShiftState Shift, int X, int Y);
    bool HasControl(unsigned long long Serial) const;

    std::vector<TControl*> FControls;
    TControl* FLeftPressed = nullptr; // where the left button went down, until it comes up
    int FClientWidth = 0, FClientHeight = 0;
};
