// The board's MSAA object: roles, names, states and places of the table, its cells and its alert,
// and a cell's default action, the press.
#include "BoardObject.h"

#include "Accessibility.h"
#include "AccessibilityCalls.h"
#include "Toolkit.h"
#include "Wide.h"

namespace Win32Backend {

// The header's extern declaration gives this constant external linkage; a namespace-scope const is
// otherwise private to its own source file, and AccessibleBoard.cpp needs it too.
const IID AccessibleInterfaceId = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

namespace {
// Any call once the board has gone.
constexpr HRESULT Gone = RPC_E_DISCONNECTED;

// Text as a BSTR; nothing may unwind into the caller's process, so a text without memory for it
// is the system's own failure.
HRESULT GiveText(const std::wstring& Text, BSTR* Out)
{
    *Out = AccessibilityCalls::NewString(Text.data(), static_cast<UINT>(Text.size()));
    return *Out ? S_OK : E_OUTOFMEMORY;
}

// Runs Call and turns whatever it throws into a failure code. Building a name allocates strings,
// and since this function is noexcept, an exception that got past the catch would end the program.
template <typename TCall> HRESULT Guarded(TCall Call) noexcept
{
    try {
        return Call();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT GiveNumber(LONG Value, VARIANT* Out)
{
    Out->vt = VT_I4;
    Out->lVal = Value;
    return S_OK;
}

// S_FALSE is a success code, so SUCCEEDED does not tell an empty answer from a full one; the
// VT_EMPTY type does.
HRESULT GiveNothing(VARIANT* Out)
{
    Out->vt = VT_EMPTY;
    return S_FALSE;
}

// Right and bottom are excluded, so a point on the edge two cells share belongs to one of them:
// with cells 0 to 40 and 40 to 80, X = 40 is in the second.
bool Contains(const RECT& Rect, long X, long Y)
{
    return X >= Rect.left && X < Rect.right && Y >= Rect.top && Y < Rect.bottom;
}
} // namespace

int TBoardObject::CellCount() const
{
    return FBoard ? FBoard->Columns() * FBoard->Rows() : 0;
}

// With 9 columns, column 2 of row 1 gives 1 * 9 + 2 + 1 = 12, and PartOf(12) takes it back: 11 % 9
// = 2, 11 / 9 = 1. The two formulas must change together.
LONG TBoardObject::CellId(int Col, int Row) const
{
    return FBoard ? Row * FBoard->Columns() + Col + 1 : 0;
}

LONG TBoardObject::AlertId() const
{
    return CellCount() + 1;
}

HWND TBoardObject::ChildWindow(LONG Id) const
{
    // Child windows are numbered by their place in the sibling order, so an identifier holds only
    // while no child window is added, removed or reordered. An Id below the first one matches
    // nothing and the walk ends in null.
    LONG Next = AlertId() + 1;
    for (HWND Child = GetWindow(FWindow, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        if (Next++ == Id)
            return Child;
    return nullptr;
}

LONG TBoardObject::ChildCount() const
{
    // The alert's identifier is also the number of cells plus the alert itself, so counting goes
    // on from there: 81 cells and one status bar give 82 + 1 = 83.
    LONG Count = AlertId();
    for (HWND Child = GetWindow(FWindow, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        ++Count;
    return Count;
}

TBoardObject::TPart TBoardObject::PartOf(LONG Id) const
{
    // After Disconnect every identifier is None. Callers therefore look at FBoard to tell a
    // withdrawn board from a wrong identifier, and may use FBoard freely for the other kinds.
    if (!FBoard)
        return {};
    if (Id == CHILDID_SELF)
        return {TPart::Self};
    if (Id >= 1 && Id <= CellCount())
        return {TPart::Cell, (Id - 1) % FBoard->Columns(), (Id - 1) / FBoard->Columns()};
    if (Id == AlertId())
        return {TPart::Alert};
    if (const HWND Child = ChildWindow(Id))
        return {TPart::Window, 0, 0, Child};
    return {};
}

TBoardObject::TPart TBoardObject::PartOf(const VARIANT& Child) const
{
    // Only a plain number names a child here; a variant of another type becomes None, so its lVal
    // is not read.
    return Child.vt == VT_I4 ? PartOf(Child.lVal) : TPart{};
}

// Part must not be None. For a part other than a child window the board must still be connected,
// since its cell bounds are read.
RECT TBoardObject::ScreenRect(const TPart& Part) const
{
    RECT Rect{};
    if (Part.Kind == TPart::Window) {
        GetWindowRect(Part.Child, &Rect);
        return Rect;
    }
    // The board gives its bounds unscaled; the window draws them enlarged by this whole factor.
    const int Scale = Toolkit().Scale;
    const auto Cell = [&](int Col, int Row) {
        const TCellBounds Bounds = FBoard->CellBounds(Col, Row);
        return RECT{Bounds.Left * Scale, Bounds.Top * Scale, (Bounds.Left + Bounds.Width) * Scale,
                    (Bounds.Top + Bounds.Height) * Scale};
    };
    if (Part.Kind == TPart::Cell) {
        Rect = Cell(Part.Col, Part.Row);
    } else {
        // The table and the alert lie over the whole board.
        const RECT First = Cell(0, 0);
        const RECT Last = Cell(FBoard->Columns() - 1, FBoard->Rows() - 1);
        Rect = {First.left, First.top, Last.right, Last.bottom};
    }
    // A RECT is laid out as two points, so both corners are moved from client to screen
    // coordinates in one call.
    MapWindowPoints(FWindow, nullptr, reinterpret_cast<POINT*>(&Rect), 2);
    return Rect;
}

HRESULT TBoardObject::Give(LONG Id, VARIANT* Child) const
{
    const TPart Part = PartOf(Id);
    if (Part.Kind == TPart::None)
        return GiveNothing(Child);
    if (Part.Kind == TPart::Window) {
        IDispatch* Object = nullptr;
        // The object comes with a reference that passes to the caller inside the variant. If the
        // window gives no object, the child falls through to its plain identifier below.
        if (SUCCEEDED(AccessibilityCalls::ObjectFromWindow(Part.Child, OBJID_WINDOW, IID_IDispatch,
                                                           reinterpret_cast<void**>(&Object))) &&
            Object) {
            Child->vt = VT_DISPATCH;
            Child->pdispVal = Object;
            return S_OK;
        }
    }
    return GiveNumber(Id, Child);
}

HRESULT TBoardObject::QueryInterface(REFIID Id, void** Object)
{
    if (!Object)
        return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
    // The new reference belongs to the caller.
    if (IsEqualIID(Id, IID_IUnknown) || IsEqualIID(Id, IID_IDispatch) ||
        IsEqualIID(Id, AccessibleInterfaceId)) {
        *Object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
}

ULONG TBoardObject::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&FReferences));
}

ULONG TBoardObject::Release()
{
    // The count starts at 1 for the bridge that made the object. A client may hold its own
    // reference longer, which is why the bridge calls Disconnect before it releases. The result is
    // kept in a local, because the members are gone after the delete.
    const LONG Left = InterlockedDecrement(&FReferences);
    if (Left == 0)
        delete this;
    return static_cast<ULONG>(Left);
}

HRESULT TBoardObject::GetTypeInfoCount(UINT* Count)
{
    *Count = 0;
    return S_OK;
}

HRESULT TBoardObject::get_accParent(IDispatch** Parent)
{
    *Parent = nullptr;
    if (!FBoard)
        return Gone;
    // The parent is the object of the same window as a whole, of which this one is the client
    // area.
    return AccessibilityCalls::ObjectFromWindow(FWindow, OBJID_WINDOW, IID_IDispatch,
                                                reinterpret_cast<void**>(Parent));
}

HRESULT TBoardObject::get_accChildCount(long* Count)
{
    *Count = FBoard ? ChildCount() : 0;
    return FBoard ? S_OK : Gone;
}

HRESULT TBoardObject::get_accChild(VARIANT Child, IDispatch** Object)
{
    *Object = nullptr;
    const TPart Part = PartOf(Child);
    if (!FBoard)
        return Gone;
    // The table is not its own child, so CHILDID_SELF is refused here like an unknown identifier.
    if (Part.Kind == TPart::None || Part.Kind == TPart::Self)
        return E_INVALIDARG;
    if (Part.Kind != TPart::Window)
        return S_FALSE; // a simple element, which the table answers for
    return AccessibilityCalls::ObjectFromWindow(Part.Child, OBJID_WINDOW, IID_IDispatch,
                                                reinterpret_cast<void**>(Object));
}

HRESULT TBoardObject::get_accName(VARIANT Child, BSTR* Name)
{
    *Name = nullptr;
    // The lambda reads the board's texts and widens them, and both may allocate; Guarded keeps a
    // failure there from reaching the caller as an exception.
    return Guarded([&]() -> HRESULT {
        const TPart Part = PartOf(Child);
        switch (Part.Kind) {
        case TPart::Self:
            return GiveText(Widen(FBoard->Name()), Name);
        case TPart::Cell:
            return GiveText(Widen(FBoard->CellName(Part.Col, Part.Row)), Name);
        case TPart::Alert:
            return GiveText(FAlert, Name);
        case TPart::Window:
            return S_FALSE; // the child window's own object names it
        case TPart::None:
            break;
        }
        return FBoard ? E_INVALIDARG : Gone;
    });
}

HRESULT TBoardObject::get_accValue(VARIANT Child, BSTR* Value)
{
    *Value = nullptr;
    // No part has a value: an existing one answers S_FALSE with a null string. Description, help,
    // shortcut and help topic share this answer.
    return PartOf(Child).Kind == TPart::None ? E_INVALIDARG : S_FALSE;
}

HRESULT TBoardObject::get_accDescription(VARIANT Child, BSTR* Description)
{
    return get_accValue(Child, Description);
}

HRESULT TBoardObject::get_accHelp(VARIANT Child, BSTR* Help)
{
    return get_accValue(Child, Help);
}

// The game takes no key of its own: no part has a shortcut.
HRESULT TBoardObject::get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut)
{
    return get_accValue(Child, Shortcut);
}

HRESULT TBoardObject::get_accHelpTopic(BSTR* File, VARIANT Child, long* Topic)
{
    *Topic = -1;
    return get_accValue(Child, File);
}

HRESULT TBoardObject::get_accRole(VARIANT Child, VARIANT* Role)
{
    switch (PartOf(Child).Kind) {
    case TPart::Self:
        return GiveNumber(ROLE_SYSTEM_TABLE, Role);
    case TPart::Cell:
        return GiveNumber(ROLE_SYSTEM_CELL, Role);
    case TPart::Alert:
        return GiveNumber(ROLE_SYSTEM_ALERT, Role);
    case TPart::Window:
        return GiveNumber(ROLE_SYSTEM_WINDOW, Role);
    case TPart::None:
        break;
    }
    Role->vt = VT_EMPTY;
    return FBoard ? E_INVALIDARG : Gone;
}

HRESULT TBoardObject::get_accState(VARIANT Child, VARIANT* State)
{
    const TPart Part = PartOf(Child);
    switch (Part.Kind) {
    case TPart::Self:
        // GetFocus knows only the windows of the calling thread, so this relies on the call
        // running on the form's own thread.
        return GiveNumber(GetFocus() == FWindow ? STATE_SYSTEM_FOCUSED : 0, State);
    case TPart::Cell:
        return GiveNumber(STATE_SYSTEM_SELECTABLE |
                              (FBoard->IsSelected(Part.Col, Part.Row) ? STATE_SYSTEM_SELECTED : 0),
                          State);
    case TPart::Alert:
        return GiveNumber(STATE_SYSTEM_READONLY, State);
    case TPart::Window:
        return GiveNumber(IsWindowVisible(Part.Child) ? 0 : STATE_SYSTEM_INVISIBLE, State);
    case TPart::None:
        break;
    }
    State->vt = VT_EMPTY;
    return FBoard ? E_INVALIDARG : Gone;
}

HRESULT TBoardObject::get_accFocus(VARIANT* Focused)
{
    if (!FBoard)
        return Gone;
    // Focus is told for the table as a whole, not for a cell; when a child window or another
    // window has it, the answer is empty.
    return GetFocus() == FWindow ? GiveNumber(CHILDID_SELF, Focused) : GiveNothing(Focused);
}

HRESULT TBoardObject::get_accSelection(VARIANT* Selection)
{
    if (!FBoard)
        return Gone;
    // The first selected cell in row order is the answer; a second one would not be told.
    for (int Row = 0; Row < FBoard->Rows(); ++Row)
        for (int Col = 0; Col < FBoard->Columns(); ++Col)
            if (FBoard->IsSelected(Col, Row))
                return GiveNumber(CellId(Col, Row), Selection);
    return GiveNothing(Selection);
}

HRESULT TBoardObject::get_accDefaultAction(VARIANT Child, BSTR* Action)
{
    *Action = nullptr;
    const TPart::TKind Kind = PartOf(Child).Kind;
    if (Kind == TPart::None)
        return FBoard ? E_INVALIDARG : Gone;
    // Only a cell has an action, in step with accDoDefaultAction, which refuses the other parts.
    return Kind == TPart::Cell ? Guarded([&] { return GiveText(Widen("Нажать"), Action); })
                               : S_FALSE;
}

// A ball is selected by pressing it, as the player clicks it; nothing else selects.
HRESULT TBoardObject::accSelect(long, VARIANT Child)
{
    return PartOf(Child).Kind == TPart::None ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

HRESULT TBoardObject::accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child)
{
    *Left = *Top = *Width = *Height = 0;
    const TPart Part = PartOf(Child);
    if (Part.Kind == TPart::None)
        return FBoard ? E_INVALIDARG : Gone;
    const RECT Rect = ScreenRect(Part);
    *Left = Rect.left;
    *Top = Rect.top;
    *Width = Rect.right - Rect.left;
    *Height = Rect.bottom - Rect.top;
    return S_OK;
}

HRESULT TBoardObject::accNavigate(long Direction, VARIANT Start, VARIANT* End)
{
    End->vt = VT_EMPTY;
    const TPart Part = PartOf(Start);
    if (Part.Kind == TPart::None)
        return FBoard ? E_INVALIDARG : Gone;
    // Reading lVal is sound here: PartOf gave a real part, so Start holds a VT_I4.
    const LONG From = Start.lVal;
    const LONG Columns = FBoard->Columns();
    const bool InGrid = Part.Kind == TPart::Cell;
    LONG To = 0;
    switch (Direction) {
    case NAVDIR_FIRSTCHILD:
        To = Part.Kind == TPart::Self ? 1 : 0;
        break;
    case NAVDIR_LASTCHILD:
        To = Part.Kind == TPart::Self ? ChildCount() : 0;
        break;
    case NAVDIR_NEXT:
        // One past the last child needs no check: Give finds no such part and answers empty.
        To = Part.Kind == TPart::Self ? 0 : From + 1;
        break;
    case NAVDIR_PREVIOUS:
        To = Part.Kind == TPart::Self ? 0 : From - 1;
        break;
    case NAVDIR_LEFT:
        // The column check keeps a step inside its row: with 9 columns, identifier 10 starts row
        // 1, and 10 - 1 = 9 would be the end of row 0.
        To = InGrid && Part.Col > 0 ? From - 1 : 0;
        break;
    case NAVDIR_RIGHT:
        To = InGrid && Part.Col + 1 < Columns ? From + 1 : 0;
        break;
    case NAVDIR_UP:
        To = InGrid && Part.Row > 0 ? From - Columns : 0;
        break;
    case NAVDIR_DOWN:
        To = InGrid && Part.Row + 1 < FBoard->Rows() ? From + Columns : 0;
        break;
    default:
        return E_INVALIDARG;
    }
    // Zero stands for no target. It must not reach Give, where it would mean the table itself, as
    // when going back from cell 1.
    return To >= 1 ? Give(To, End) : GiveNothing(End);
}

HRESULT TBoardObject::accHitTest(long X, long Y, VARIANT* Child)
{
    Child->vt = VT_EMPTY;
    if (!FBoard)
        return Gone;
    // Child windows lie over the form's client area, so they are tried before the cells; hidden
    // ones are passed over.
    for (LONG Id = AlertId() + 1; Id <= ChildCount(); ++Id)
        if (const HWND Window = ChildWindow(Id);
            IsWindowVisible(Window) && Contains(ScreenRect({TPart::Window, 0, 0, Window}), X, Y))
            return Give(Id, Child);
    for (int Row = 0; Row < FBoard->Rows(); ++Row)
        for (int Col = 0; Col < FBoard->Columns(); ++Col)
            if (Contains(ScreenRect({TPart::Cell, Col, Row}), X, Y))
                return GiveNumber(CellId(Col, Row), Child);
    // A point in the client area but outside the cells belongs to the table. The alert is not
    // given by a hit test, as its rectangle covers the whole board.
    RECT Client;
    GetClientRect(FWindow, &Client);
    MapWindowPoints(FWindow, nullptr, reinterpret_cast<POINT*>(&Client), 2);
    return Contains(Client, X, Y) ? GiveNumber(CHILDID_SELF, Child) : GiveNothing(Child);
}

// The press is posted, not run in the screen reader's call: it returns at once, and the click
// then comes to the window as the mouse's would, after what waits before it.
HRESULT TBoardObject::accDoDefaultAction(VARIANT Child)
{
    const TPart Part = PartOf(Child);
    if (Part.Kind == TPart::None)
        return FBoard ? E_INVALIDARG : Gone;
    if (Part.Kind != TPart::Cell)
        return DISP_E_MEMBERNOTFOUND;
    const TCellBounds Bounds = FBoard->CellBounds(Part.Col, Part.Row);
    const int Scale = Toolkit().Scale;
    // The middle of the cell in client pixels: Left 40, Width 40 and Scale 2 give (40 + 20) * 2 =
    // 120. Unlike ScreenRect, this is not mapped to the screen, for the message goes to the window
    // itself.
    const int X = (Bounds.Left + Bounds.Width / 2) * Scale;
    const int Y = (Bounds.Top + Bounds.Height / 2) * Scale;
    // S_OK means only that the press is queued, not that it has changed the board.
    return PostMessageW(FWindow, WM_ACCESSIBLE_PRESS, 0, MAKELPARAM(X, Y)) ? S_OK : E_FAIL;
}

} // namespace Win32Backend
