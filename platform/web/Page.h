// The page's side of the web back end as the C++ code calls it (Page.js does the work): the
// window's elements, the menus, the status bar, the modal box and the queue of input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Page {

// One event of the queue, as Page.js records it.
enum class TEventKind
{
    None = 0,
    Press = 1,   // Target: the window; A: the button (0 left, 1 right, 2 middle); B, C: X, Y
    Release = 2, // the same, and D: the keys and buttons held (1 Shift, 2 Alt, 4 Ctrl, 8 left,
                 // 16 right, 32 middle)
    Menu = 3,    // Target: the item
    Close = 4,   // Target: the window
    Wake = 5,    // the calls posted outside every handler are due
};

struct TEvent
{
    TEventKind Kind = TEventKind::None;
    int Target = 0, A = 0, B = 0, C = 0, D = 0;
};

// The number of the latest event queued so far.
int LastSequence();
// Takes the first event queued no later than UpTo; false when there is none, or when the page
// holds the queue (its own work on the files, or an event that waits for the outermost loop).
bool Take(int UpTo, TEvent& Event);
// Tells the page that the event taken last and not yet handled has been handled.
void Handled();
// Suspends the program until an event is queued.
void Wait();
// Queues an event as input would.
void Push(const TEvent& Event);

void WindowCreate(int Id);
void WindowDestroy(int Id);
void WindowCaption(int Id, const std::string& Text);
void WindowClientSize(int Id, int Width, int Height);
void WindowShow(int Id);
void WindowHide(int Id);
// The form's font, its character height in design pixels; the page's status bar draws in it.
void WindowFont(int Id, const std::string& Family, int Height);
// The font that the page holds for the window: an empty family and 0 before one is handed.
std::string WindowFontFamily(int Id);
int WindowFontHeight(int Id);
bool WindowVisible(int Id);
std::string WindowTitle(int Id);
// Pixels: Width x Height of 0xRRGGBB, row by row, drawn at the page's scale.
void WindowPaint(int Id, const std::vector<std::uint32_t>& Pixels, int Width, int Height);

void StatusCreate(int Id);
void StatusDestroy(int Id);
void StatusAttach(int Id, int Window);
void StatusDetach(int Id);
void StatusBounds(int Id, int Left, int Top, int Width, int Height);
// Each panel's width and text; the last runs to the bar's end.
void StatusPanels(int Id, const std::vector<int>& Widths, const std::vector<std::string>& Texts);

void MenuCreate(int Id, bool IsBar);
void MenuDestroy(int Id);
void MenuCaption(int Id, const std::string& Caption);
void MenuAppend(int Parent, int Child);
void MenuAttach(int Bar, int Window);
void MenuDetach(int Window);
bool HasMenuBar(int Window);

// The board's cells over the window's client area, as a screen reader reads them. Bounds holds
// each cell's left, top, width and height in design pixels, row by row, Columns cells a row.
void BoardShow(int Window, const std::string& Name, int Columns, const std::vector<int>& Bounds);
// Cell is the cell's place in that order.
void BoardCell(int Window, int Cell, const std::string& Name, bool Selected);
// The live region's new text, spoken when the screen reader is next silent.
void BoardAnnounce(int Window, const std::string& Text);
void BoardHide(int Window);

// Shows the modal box and suspends the program until it is closed.
void Box(const std::string& Caption, const std::string& Text, bool IsError);

} // namespace Page
