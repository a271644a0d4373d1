// Controls without a window of their own, which the client area of their form composes on one
// canvas in stacking order: what the back ends that compose their client areas (Win32, the web)
// share. platform/qt/ gives each control a widget instead.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Backend.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

class TWindowlessPeer
{
public:
    virtual void Draw(TCanvas& Canvas) const = 0;

protected:
    ~TWindowlessPeer() = default;
};

// The client area that draws windowless controls, above each other in the order they came.
class TWindowlessHost
{
public:
    void AddChild(const TWindowlessPeer& Child);
    void RemoveChild(const TWindowlessPeer& Child);
    bool Draws(const TWindowlessPeer& Child) const;
    // These design pixels of the client area are to be drawn anew.
    virtual void Invalidate(int Left, int Top, int Width, int Height) const = 0;

protected:
    ~TWindowlessHost() = default;
    // The client area's colour: clBtnFace is the desktop's button face, given to
    // ComposeClientArea.
    void SetBackground(TColor Value);
    // Canvas becomes the client area of Width x Height (nothing below 0): the background, then
    // the children in their order.
    void ComposeClientArea(TCanvas& Canvas, int Width, int Height, std::uint32_t ButtonFace) const;

private:
    std::vector<const TWindowlessPeer*> FChildren;
    std::uint32_t FColour = 0; // 0xRRGGBB
    bool FSystemColour = true;
};
