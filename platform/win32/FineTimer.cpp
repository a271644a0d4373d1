// The fine setting of the system timer, through the multimedia library, loaded at the first pause:
// loading it at start would slow the start.
#include "FineTimer.h"

#include "Win32.h"

namespace {
using TPeriodCall = UINT(WINAPI*)(UINT);

struct TMultimedia
{
    TPeriodCall Begin = nullptr;
    TPeriodCall End = nullptr;
};

const TMultimedia& Multimedia()
{
    static const TMultimedia Calls = [] {
        TMultimedia Found;
        // From the system's folder only: a file of that name beside the program is never loaded.
        const HMODULE Library = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!Library)
            return Found;
        const auto Call = [Library](const char* Name) {
            return reinterpret_cast<TPeriodCall>(
                reinterpret_cast<void*>(GetProcAddress(Library, Name)));
        };
        Found.Begin = Call("timeBeginPeriod");
        Found.End = Call("timeEndPeriod");
        if (!Found.Begin || !Found.End)
            Found = {};
        return Found;
    }();
    return Calls;
}

constexpr UINT Period = 1;
bool IsHeld = false;
} // namespace

void Win32Backend::FineTimer::Hold()
{
    if (IsHeld)
        return;
    const TMultimedia& Calls = Multimedia();
    IsHeld = Calls.Begin && Calls.Begin(Period) == TIMERR_NOERROR;
}

void Win32Backend::FineTimer::Release()
{
    if (!IsHeld)
        return;
    Multimedia().End(Period);
    IsHeld = false;
}

bool Win32Backend::FineTimer::Held()
{
    return IsHeld;
}
