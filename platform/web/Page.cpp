// The calls from C++ into Page.js, the page's side of the back end.
#include "Page.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <new>

// clang-format off
EM_JS(int, rovella_last_sequence, (), { return RovellaPage.LastSequence(); });
// Out must have room for six 32-bit integers, written in the order Kind, Target, A, B, C, D that
// Take reads back. Out >> 2 turns a byte address into an index of HEAP32. A field that the page
// left out is undefined in JavaScript, and || 0 stores it as 0. With no event the result is 0 and
// Out stays untouched.
EM_JS(int, rovella_take, (int UpTo, int* Out), {
    var Event = RovellaPage.Take(UpTo);
    if (!Event) return 0;
    HEAP32[(Out >> 2) + 0] = Event.Kind;
    HEAP32[(Out >> 2) + 1] = Event.Target || 0;
    HEAP32[(Out >> 2) + 2] = Event.A || 0;
    HEAP32[(Out >> 2) + 3] = Event.B || 0;
    HEAP32[(Out >> 2) + 4] = Event.C || 0;
    HEAP32[(Out >> 2) + 5] = Event.D || 0;
    return 1;
});
EM_JS(void, rovella_handled, (), { RovellaPage.Handled(); });
// EM_ASYNC_JS suspends the C++ stack until the promise settles, which needs a build that can
// suspend (Asyncify or JSPI). As a plain EM_JS the call would return at once.
EM_ASYNC_JS(void, rovella_wait, (), { await RovellaPage.Wait(); });
// The object carries the same field names that rovella_take reads, so a pushed event comes out
// like one of the page's own.
EM_JS(void, rovella_push, (int Kind, int Target, int A, int B, int C, int D), {
    RovellaPage.Push({Kind: Kind, Target: Target, A: A, B: B, C: C, D: D});
});

EM_JS(void, rovella_window_create, (int Id), { RovellaPage.WindowCreate(Id); });
EM_JS(void, rovella_window_destroy, (int Id), { RovellaPage.WindowDestroy(Id); });
// UTF8ToString copies the text up to its first null byte into a JavaScript string, so the pointer
// need only hold for the call.
EM_JS(void, rovella_window_caption, (int Id, const char* Text), {
    RovellaPage.WindowCaption(Id, UTF8ToString(Text));
});
EM_JS(void, rovella_window_client_size, (int Id, int Width, int Height), {
    RovellaPage.WindowClientSize(Id, Width, Height);
});
EM_JS(void, rovella_window_font, (int Id, const char* Family, int Height), {
    RovellaPage.WindowFont(Id, UTF8ToString(Family), Height);
});
// allocateUTF8 puts a copy on the program's heap, which the C++ side must free; TakeText does so.
EM_JS(char*, rovella_window_font_family, (int Id), {
    return allocateUTF8(RovellaPage.WindowFontFamily(Id));
});
EM_JS(int, rovella_window_font_height, (int Id), { return RovellaPage.WindowFontHeight(Id); });
EM_JS(void, rovella_window_show, (int Id), { RovellaPage.WindowShow(Id); });
EM_JS(void, rovella_window_hide, (int Id), { RovellaPage.WindowHide(Id); });
EM_JS(int, rovella_window_visible, (int Id), { return RovellaPage.WindowVisible(Id); });
EM_JS(char*, rovella_window_title, (int Id), {
    return allocateUTF8(RovellaPage.WindowTitle(Id));
});
// The page gets a view of the heap, not a copy: pixels at byte address 4096 for a 10 x 5 picture
// are the elements 1024 to 1073 of HEAPU32. The view is good only while the vector lives and the
// heap does not grow.
EM_JS(void, rovella_window_paint, (int Id, const std::uint32_t* Pixels, int Width, int Height), {
    RovellaPage.WindowPaint(Id, HEAPU32.subarray(Pixels >> 2, (Pixels >> 2) + Width * Height),
                            Width, Height);
});

EM_JS(void, rovella_status_create, (int Id), { RovellaPage.StatusCreate(Id); });
EM_JS(void, rovella_status_destroy, (int Id), { RovellaPage.StatusDestroy(Id); });
EM_JS(void, rovella_status_attach, (int Id, int Window), { RovellaPage.StatusAttach(Id, Window); });
EM_JS(void, rovella_status_detach, (int Id), { RovellaPage.StatusDetach(Id); });
EM_JS(void, rovella_status_bounds, (int Id, int Left, int Top, int Width, int Height), {
    RovellaPage.StatusBounds(Id, Left, Top, Width, Height);
});
// Character 31 is the separator that StatusPanels puts between the texts. Count 0 is handled apart
// because splitting an empty string gives one empty text, not none.
EM_JS(void, rovella_status_panels, (int Id, const int* Widths, const char* Texts, int Count), {
    var W = [];
    for (var I = 0; I < Count; ++I) W.push(HEAP32[(Widths >> 2) + I]);
    var T = Count ? UTF8ToString(Texts).split(String.fromCharCode(31)) : [];
    RovellaPage.StatusPanels(Id, W, T);
});

EM_JS(void, rovella_menu_create, (int Id, int IsBar), { RovellaPage.MenuCreate(Id, IsBar); });
EM_JS(void, rovella_menu_destroy, (int Id), { RovellaPage.MenuDestroy(Id); });
EM_JS(void, rovella_menu_caption, (int Id, const char* Caption), {
    RovellaPage.MenuCaption(Id, UTF8ToString(Caption));
});
EM_JS(void, rovella_menu_append, (int Parent, int Child), { RovellaPage.MenuAppend(Parent, Child); });
EM_JS(void, rovella_menu_attach, (int Bar, int Window), { RovellaPage.MenuAttach(Bar, Window); });
EM_JS(void, rovella_menu_detach, (int Window), { RovellaPage.MenuDetach(Window); });
EM_JS(int, rovella_menu_bar_of, (int Window), { return RovellaPage.MenuBarOf(Window); });

// Count is the number of integers in Bounds, four for each cell. Array.from copies them out of the
// heap, so the page may keep them after the caller's vector is gone.
EM_JS(void, rovella_board_show, (int Window, const char* Name, int Columns, const int* Bounds,
                                 int Count), {
    RovellaPage.BoardShow(Window, UTF8ToString(Name), Columns,
                          Array.from(HEAP32.subarray(Bounds >> 2, (Bounds >> 2) + Count)));
});
EM_JS(void, rovella_board_cell, (int Window, int Cell, const char* Name, int Selected), {
    RovellaPage.BoardCell(Window, Cell, UTF8ToString(Name), Selected !== 0);
});
EM_JS(void, rovella_board_announce, (int Window, const char* Text), {
    RovellaPage.BoardAnnounce(Window, UTF8ToString(Text));
});
EM_JS(void, rovella_board_hide, (int Window), { RovellaPage.BoardHide(Window); });

EM_ASYNC_JS(void, rovella_box, (const char* Caption, const char* Text, int IsError), {
    await RovellaPage.Box(UTF8ToString(Caption), UTF8ToString(Text), IsError !== 0);
});
// clang-format on

namespace {
// A text that the page has written into memory of the program's heap: copied, and the memory
// freed. The page gets none when the heap is full.
std::string TakeText(char* Text)
{
    // Owned takes the memory before anything can throw, so it is freed even when building the
    // string fails; for null the deleter is not called.
    const std::unique_ptr<char, decltype(&std::free)> Owned(Text, &std::free);
    if (!Text)
        throw std::bad_alloc();
    // The returned string is built before Owned is destroyed, so the copy is complete when the
    // memory is freed.
    return Text;
}
} // namespace

namespace Page {

int LastSequence()
{
    return rovella_last_sequence();
}

// Event is written only on success. A caller that asks for LastSequence() afresh at each step, as
// TestDriver::ProcessEvents does, also gets events queued by the handlers; a number fixed
// beforehand leaves those for later.
bool Take(int UpTo, TEvent& Event)
{
    int Fields[6] = {};
    if (!rovella_take(UpTo, Fields))
        return false;
    // The kind is cast unchecked, so the numbers of TEventKind must agree with those in Page.js. A
    // right press at (12, 30) in window 3 arrives as 1, 3, 1, 12, 30, followed by D.
    Event = {
        static_cast<TEventKind>(Fields[0]), Fields[1], Fields[2], Fields[3], Fields[4], Fields[5]};
    return true;
}

void Handled()
{
    rovella_handled();
}

void Wait()
{
    rovella_wait();
}

void Push(const TEvent& Event)
{
    rovella_push(static_cast<int>(Event.Kind), Event.Target, Event.A, Event.B, Event.C, Event.D);
}

void WindowCreate(int Id)
{
    rovella_window_create(Id);
}
void WindowDestroy(int Id)
{
    rovella_window_destroy(Id);
}
void WindowCaption(int Id, const std::string& Text)
{
    rovella_window_caption(Id, Text.c_str());
}
void WindowClientSize(int Id, int Width, int Height)
{
    rovella_window_client_size(Id, Width, Height);
}
void WindowFont(int Id, const std::string& Family, int Height)
{
    rovella_window_font(Id, Family.c_str(), Height);
}
std::string WindowFontFamily(int Id)
{
    return TakeText(rovella_window_font_family(Id));
}
int WindowFontHeight(int Id)
{
    return rovella_window_font_height(Id);
}
void WindowShow(int Id)
{
    rovella_window_show(Id);
}
void WindowHide(int Id)
{
    rovella_window_hide(Id);
}
bool WindowVisible(int Id)
{
    return rovella_window_visible(Id) != 0;
}
std::string WindowTitle(int Id)
{
    return TakeText(rovella_window_title(Id));
}
// Pixels must hold at least Width * Height elements: the size is not checked here, and the page's
// view is cut from the two dimensions alone.
void WindowPaint(int Id, const std::vector<std::uint32_t>& Pixels, int Width, int Height)
{
    rovella_window_paint(Id, Pixels.data(), Width, Height);
}

void StatusCreate(int Id)
{
    rovella_status_create(Id);
}
void StatusDestroy(int Id)
{
    rovella_status_destroy(Id);
}
void StatusAttach(int Id, int Window)
{
    rovella_status_attach(Id, Window);
}
void StatusDetach(int Id)
{
    rovella_status_detach(Id);
}
void StatusBounds(int Id, int Left, int Top, int Width, int Height)
{
    rovella_status_bounds(Id, Left, Top, Width, Height);
}
// Widths must be at least as long as Texts, whose size is the only count passed on. No text may
// contain the separator \x1f, which would split it into two panels, or a null byte, which would
// end the whole list.
void StatusPanels(int Id, const std::vector<int>& Widths, const std::vector<std::string>& Texts)
{
    std::string Joined;
    for (size_t I = 0; I < Texts.size(); ++I) {
        // Separators go between texts only, so empty ones survive: "A", "" and "C" become A, two
        // separators and C, which split back into three.
        if (I > 0)
            Joined += '\x1f';
        Joined += Texts[I];
    }
    rovella_status_panels(Id, Widths.data(), Joined.c_str(), static_cast<int>(Texts.size()));
}

void MenuCreate(int Id, bool IsBar)
{
    rovella_menu_create(Id, IsBar ? 1 : 0);
}
void MenuDestroy(int Id)
{
    rovella_menu_destroy(Id);
}
void MenuCaption(int Id, const std::string& Caption)
{
    rovella_menu_caption(Id, Caption.c_str());
}
void MenuAppend(int Parent, int Child)
{
    rovella_menu_append(Parent, Child);
}
void MenuAttach(int Bar, int Window)
{
    rovella_menu_attach(Bar, Window);
}
void MenuDetach(int Window)
{
    rovella_menu_detach(Window);
}
// Menu numbers start at 1 (Menus.cpp increments before use), which leaves 0 free to mean no bar.
bool HasMenuBar(int Window)
{
    return rovella_menu_bar_of(Window) != 0;
}

void BoardShow(int Window, const std::string& Name, int Columns, const std::vector<int>& Bounds)
{
    // The count passed is of integers, not cells: two cells give 8.
    rovella_board_show(Window, Name.c_str(), Columns, Bounds.data(),
                       static_cast<int>(Bounds.size()));
}
void BoardCell(int Window, int Cell, const std::string& Name, bool Selected)
{
    rovella_board_cell(Window, Cell, Name.c_str(), Selected ? 1 : 0);
}
void BoardAnnounce(int Window, const std::string& Text)
{
    rovella_board_announce(Window, Text.c_str());
}
void BoardHide(int Window)
{
    rovella_board_hide(Window);
}

// The C++ code that called is held here until the box closes, so canvases must be painted
// beforehand, as Backend::ShowMessageBox and ShowErrorBox do with PaintAll.
void Box(const std::string& Caption, const std::string& Text, bool IsError)
{
    rovella_box(Caption.c_str(), Text.c_str(), IsError ? 1 : 0);
}

} // namespace Page
