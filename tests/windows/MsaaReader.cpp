// The game's window as a screen reader sees it through MSAA, from a process of its own:
// msaa_reader COMMAND [ARGS]. Texts are written in UTF-8, one a line.
//
// table          the client object's role, child count and name; the roles of a cell and the
//                alert: "table 83 Игровое поле", "cell", "alert"
// cells          the names of the 81 cells, row by row
// selected       the cells in the selected state, "COL ROW" a line (from 0)
// press COL ROW  the cell's default action, which must be "Нажать"
// alert          the alert's name: the last announcement
// locate COL ROW the cell's place on the screen: "LEFT TOP WIDTH HEIGHT"
// hit X Y        what lies at the screen's point: "cell COL ROW", "self", "window statusbar"
//                (the game's status bar's window), "window other" or "none"
// status         the status bar's object: its role, then the names of its children
// watch FILE     the game's events, a line each, into FILE until the program is ended: "ready"
//                once listening, then "name COL ROW", "select COL ROW", "unselect COL ROW",
//                "alert TEXT" (the alert's name when its event came)
// box            the game's open message box: the names of its client and of its child windows'
//                clients (the caption, the text, the button); status 3 while none is open
// automation     whether the system has UI Automation's notification: "present" or "absent"
//
// Exits 3 while the game has no window or its client area is not the board's table, so that
// the caller can wait for it; 1 on any other failure.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// mingw-w64's import library resolves IID_IAccessible to a thunk, not to the identifier itself.
const IID AccessibleId = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr int Side = 9;
constexpr LONG AlertId = Side * Side + 1;

[[noreturn]] void Fail(const char* What, int Status = 1)
{
    std::fprintf(stderr, "msaa_reader: %s\n", What);
    std::exit(Status);
}

std::string Narrow(const wchar_t* Text, int Length)
{
    if (!Text || Length <= 0)
        return {};
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
    std::string Out(static_cast<size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, Length, Out.data(), Size, nullptr, nullptr);
    return Out;
}

// Takes the BSTR over.
std::string Taken(BSTR Text)
{
    std::string Out = Narrow(Text, Text ? static_cast<int>(SysStringLen(Text)) : 0);
    SysFreeString(Text);
    return Out;
}

VARIANT Child(LONG Id)
{
    VARIANT Value;
    VariantInit(&Value);
    Value.vt = VT_I4;
    Value.lVal = Id;
    return Value;
}

LONG CellId(int Col, int Row)
{
    return Row * Side + Col + 1;
}

// Empty where the object has no name (a box's icon under Wine fails to give one).
std::string NameOrNothing(IAccessible& Object, LONG Id)
{
    BSTR Text = nullptr;
    if (FAILED(Object.get_accName(Child(Id), &Text)))
        return {};
    return Taken(Text);
}

std::string Name(IAccessible& Object, LONG Id)
{
    BSTR Text = nullptr;
    if (FAILED(Object.get_accName(Child(Id), &Text)))
        Fail("a name could not be read");
    return Taken(Text);
}

LONG Number(IAccessible& Object, HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, VARIANT*),
            LONG Id)
{
    VARIANT Value;
    VariantInit(&Value);
    if (FAILED((Object.*Get)(Child(Id), &Value)) || Value.vt != VT_I4)
        Fail("a role or a state could not be read");
    return Value.lVal;
}

std::string RoleName(LONG Role)
{
    switch (Role) {
    case ROLE_SYSTEM_TABLE:
        return "table";
    case ROLE_SYSTEM_CELL:
        return "cell";
    case ROLE_SYSTEM_ALERT:
        return "alert";
    case ROLE_SYSTEM_WINDOW:
        return "window";
    case ROLE_SYSTEM_STATUSBAR:
        return "statusbar";
    case ROLE_SYSTEM_CLIENT:
        return "client";
    case ROLE_SYSTEM_STATICTEXT:
        return "text";
    }
    return "role-" + std::to_string(Role);
}

void Print(const std::string& Line)
{
    std::fwrite(Line.data(), 1, Line.size(), stdout);
    std::fputc('\n', stdout);
}

HWND GameWindow()
{
    const HWND Window = FindWindowW(L"RovellaForm", L"Ровелла");
    if (!Window)
        Fail("the game has no window", 3);
    return Window;
}

IAccessible& Table(HWND Window)
{
    IAccessible* Object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT), AccessibleId,
                                          reinterpret_cast<void**>(&Object))) ||
        !Object)
        Fail("the window gives no object for its client area", 3);
    if (Number(*Object, &IAccessible::get_accRole, CHILDID_SELF) != ROLE_SYSTEM_TABLE)
        Fail("the client area is not the board's table", 3);
    return *Object;
}

IAccessible& Table()
{
    return Table(GameWindow());
}

std::string Location(IAccessible& Object, LONG Id)
{
    long Left, Top, Width, Height;
    if (FAILED(Object.accLocation(&Left, &Top, &Width, &Height, Child(Id))))
        Fail("a place could not be read");
    return std::to_string(Left) + " " + std::to_string(Top) + " " + std::to_string(Width) + " " +
           std::to_string(Height);
}

// The object that a VT_DISPATCH gives, taken over.
IAccessible* Object(VARIANT& Value)
{
    IAccessible* Object = nullptr;
    if (Value.vt == VT_DISPATCH && Value.pdispVal) {
        Value.pdispVal->QueryInterface(AccessibleId, reinterpret_cast<void**>(&Object));
        Value.pdispVal->Release();
    }
    return Object;
}

// The game's status bar, the system's own control.
HWND StatusBar()
{
    return FindWindowExW(GameWindow(), nullptr, L"msctls_statusbar32", nullptr);
}

void PrintHit(long X, long Y)
{
    HWND Found = nullptr;
    VARIANT Hit;
    VariantInit(&Hit);
    if (FAILED(Table().accHitTest(X, Y, &Hit)))
        Fail("the hit test failed");
    if (Hit.vt == VT_I4 && Hit.lVal == CHILDID_SELF)
        Print("self");
    else if (Hit.vt == VT_I4 && Hit.lVal >= 1 && Hit.lVal < AlertId)
        Print("cell " + std::to_string((Hit.lVal - 1) % Side) + " " +
              std::to_string((Hit.lVal - 1) / Side));
    else if (IAccessible* Window = Object(Hit);
             Window && WindowFromAccessibleObject(Window, &Found) == S_OK)
        Print(std::string("window ") + (Found == StatusBar() ? "statusbar" : "other"));
    else
        Print("none");
}

// The status bar, as the table's child after the alert gives it: its window's object, whose
// client is the bar itself.
void PrintStatus()
{
    IAccessible& Board = Table();
    long Count = 0;
    Board.get_accChildCount(&Count);
    if (Count <= AlertId)
        Fail("the table has no child window");
    IDispatch* Dispatch = nullptr;
    if (Board.get_accChild(Child(AlertId + 1), &Dispatch) != S_OK || !Dispatch)
        Fail("the child window after the alert has no object");
    HWND Bar = nullptr;
    WindowFromAccessibleObject(reinterpret_cast<IAccessible*>(Dispatch), &Bar);
    Dispatch->Release();
    IAccessible* Client = nullptr;
    if (!Bar || FAILED(AccessibleObjectFromWindow(Bar, static_cast<DWORD>(OBJID_CLIENT),
                                                  AccessibleId, reinterpret_cast<void**>(&Client))))
        Fail("the status bar's window gives no object");
    Print(RoleName(Number(*Client, &IAccessible::get_accRole, CHILDID_SELF)) + " " +
          Name(*Client, CHILDID_SELF));
    long Parts = 0;
    Client->get_accChildCount(&Parts);
    for (long Id = 1; Id <= Parts; ++Id)
        Print(Name(*Client, Id));
}

std::FILE* Log = nullptr;
HWND Watched = nullptr;

void CALLBACK Event(HWINEVENTHOOK, DWORD Kind, HWND Window, LONG ObjectId, LONG ChildId, DWORD,
                    DWORD)
{
    if (Window != Watched || ObjectId != OBJID_CLIENT)
        return;
    const std::string Cell =
        ChildId >= 1 && ChildId < AlertId
            ? std::to_string((ChildId - 1) % Side) + " " + std::to_string((ChildId - 1) / Side)
            : std::to_string(ChildId);
    std::string Line;
    switch (Kind) {
    case EVENT_OBJECT_NAMECHANGE:
        if (ChildId == AlertId)
            return; // the alert's own event follows
        Line = "name " + Cell;
        break;
    case EVENT_OBJECT_SELECTIONADD:
        Line = "select " + Cell;
        break;
    case EVENT_OBJECT_SELECTIONREMOVE:
        Line = "unselect " + Cell;
        break;
    case EVENT_SYSTEM_ALERT: {
        IAccessible* Source = nullptr;
        VARIANT Which;
        VariantInit(&Which);
        if (FAILED(AccessibleObjectFromEvent(Window, ObjectId, ChildId, &Source, &Which)) ||
            !Source)
            Line = "alert (its object could not be read)";
        else
            Line = "alert " + Name(*Source, Which.lVal);
        break;
    }
    default:
        return;
    }
    std::fprintf(Log, "%s\n", Line.c_str());
    std::fflush(Log);
}

void Watch(const char* File)
{
    Watched = GameWindow();
    Log = std::fopen(File, "wb");
    if (!Log)
        Fail("the events' file cannot be written");
    // Every process's events: Wine 8 gives none to a hook that names the game's process.
    const DWORD Flags = WINEVENT_OUTOFCONTEXT;
    if (!SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, Event, 0, 0, Flags) ||
        !SetWinEventHook(EVENT_OBJECT_SELECTIONADD, EVENT_OBJECT_NAMECHANGE, nullptr, Event, 0, 0,
                         Flags))
        Fail("no events can be watched");
    std::fprintf(Log, "ready\n");
    std::fflush(Log);
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0)
        DispatchMessageW(&Message);
}

void PrintBox()
{
    DWORD Game = 0;
    GetWindowThreadProcessId(GameWindow(), &Game);
    HWND Box = nullptr;
    while ((Box = FindWindowExW(nullptr, Box, L"#32770", nullptr))) {
        DWORD Owner = 0;
        GetWindowThreadProcessId(Box, &Owner);
        if (Owner == Game && IsWindowVisible(Box))
            break;
    }
    if (!Box)
        Fail("the game shows no box", 3);
    // Each window's client object, the system's own: Wine's objects of windows name nothing, nor
    // do the children of a client object, which are windows' objects.
    const auto PrintClientName = [](HWND Window) {
        IAccessible* Client = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT),
                                                 AccessibleId,
                                                 reinterpret_cast<void**>(&Client))) &&
            Client)
            if (const std::string Said = NameOrNothing(*Client, CHILDID_SELF); !Said.empty())
                Print(Said);
    };
    PrintClientName(Box);
    for (HWND Part = GetWindow(Box, GW_CHILD); Part; Part = GetWindow(Part, GW_HWNDNEXT))
        PrintClientName(Part);
}

void PrintAutomation()
{
    const HMODULE Library = LoadLibraryW(L"uiautomationcore.dll");
    const bool Present = Library && GetProcAddress(Library, "UiaRaiseNotificationEvent");
    Print(Present ? "present" : "absent");
}

int Coordinate(const char* Text)
{
    return static_cast<int>(std::strtol(Text, nullptr, 10));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        Fail("usage: msaa_reader COMMAND [ARGS]");
    _setmode(_fileno(stdout), _O_BINARY);
    CoInitialize(nullptr);
    const std::string Command = argv[1];
    const auto Cell = [&] {
        if (argc < 4)
            Fail("the command wants a column and a row");
        return CellId(Coordinate(argv[2]), Coordinate(argv[3]));
    };
    if (Command == "table") {
        IAccessible& Board = Table();
        long Count = 0;
        Board.get_accChildCount(&Count);
        Print("table " + std::to_string(Count) + " " + Name(Board, CHILDID_SELF));
        Print(RoleName(Number(Board, &IAccessible::get_accRole, CellId(0, 0))));
        Print(RoleName(Number(Board, &IAccessible::get_accRole, AlertId)));
    } else if (Command == "cells") {
        IAccessible& Board = Table();
        for (LONG Id = 1; Id < AlertId; ++Id)
            Print(Name(Board, Id));
    } else if (Command == "selected") {
        IAccessible& Board = Table();
        for (LONG Id = 1; Id < AlertId; ++Id)
            if (Number(Board, &IAccessible::get_accState, Id) & STATE_SYSTEM_SELECTED)
                Print(std::to_string((Id - 1) % Side) + " " + std::to_string((Id - 1) / Side));
    } else if (Command == "press") {
        IAccessible& Board = Table();
        const LONG Id = Cell();
        BSTR Action = nullptr;
        Board.get_accDefaultAction(Child(Id), &Action);
        if (const std::string Said = Taken(Action); Said != "Нажать")
            Fail(("the cell's default action is «" + Said + "», not «Нажать»").c_str());
        if (FAILED(Board.accDoDefaultAction(Child(Id))))
            Fail("the default action failed");
    } else if (Command == "alert") {
        Print(Name(Table(), AlertId));
    } else if (Command == "locate") {
        Print(Location(Table(), Cell()));
    } else if (Command == "hit" && argc >= 4) {
        PrintHit(Coordinate(argv[2]), Coordinate(argv[3]));
    } else if (Command == "status") {
        PrintStatus();
    } else if (Command == "watch" && argc >= 3) {
        Watch(argv[2]);
    } else if (Command == "box") {
        PrintBox();
    } else if (Command == "automation") {
        PrintAutomation();
    } else {
        Fail("no such command");
    }
    std::fflush(stdout);
    // The objects are the game's: the process ends without releasing what it holds of them.
    std::_Exit(0);
}
