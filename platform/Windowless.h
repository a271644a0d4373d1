// Controls without a window of their own, which the client area of their form composes on one
// canvas in stacking order: what the back ends that compose their client areas (Win32, the web)
// share. platform/qt/ gives each control a widget instead.
#pragma once

#include <vector>

#include "platform/Backend.h"
#include "platform/Canvas.h"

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
    void DrawChildren(TCanvas& Canvas) const;

private:
    std::vector<const TWindowlessPeer*> FChildren;
};
