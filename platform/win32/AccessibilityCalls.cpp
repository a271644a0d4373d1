// The calls of COM and MSAA, looked up in the system's libraries at the first request.
#include "AccessibilityCalls.h"

namespace {
// The pointers stay null until Load fills them, and the wrappers below call through them
// unchecked: Load must have returned true before any other call here.
struct TCalls
{
    LRESULT(WINAPI* ResultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* ObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
    BSTR(WINAPI* NewString)(const OLECHAR*, UINT) = nullptr;
    void(WINAPI* FreeString)(BSTR) = nullptr;
    HRESULT(WINAPI* StartApartment)(LPVOID, DWORD) = nullptr;
};

TCalls Calls;

// Call ends up null when the library or the function in it is missing. The library is never
// released, so a pointer once found stays valid.
template <typename TCall> void Find(TCall& Call, const wchar_t* Module, const char* Name)
{
    // Only from the system's folder: never a library of that name beside the program.
    if (const HMODULE Library = LoadLibraryExW(Module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        Call = reinterpret_cast<TCall>(reinterpret_cast<void*>(GetProcAddress(Library, Name)));
}
} // namespace

bool Win32Backend::AccessibilityCalls::Load()
{
    // The lambda runs once, at the first call, and a failure is remembered too: later calls do not
    // search again. CoInitializeEx acts on the calling thread, so that first call belongs on the
    // window's thread.
    static const bool Loaded = [] {
        Find(Calls.ResultFromObject, L"oleacc.dll", "LresultFromObject");
        Find(Calls.ObjectFromWindow, L"oleacc.dll", "AccessibleObjectFromWindow");
        Find(Calls.NewString, L"oleaut32.dll", "SysAllocStringLen");
        Find(Calls.FreeString, L"oleaut32.dll", "SysFreeString");
        Find(Calls.StartApartment, L"ole32.dll", "CoInitializeEx");
        // All five or nothing: with one missing, COM is not started and Load answers false.
        if (!Calls.ResultFromObject || !Calls.ObjectFromWindow || !Calls.NewString ||
            !Calls.FreeString || !Calls.StartApartment)
            return false;
        // The objects are handed out through COM, on the window's thread.
        Calls.StartApartment(nullptr, COINIT_APARTMENTTHREADED);
        return true;
    }();
    return Loaded;
}

LRESULT Win32Backend::AccessibilityCalls::ResultFromObject(REFIID Interface, WPARAM WParam,
                                                           IUnknown* Object)
{
    return Calls.ResultFromObject(Interface, WParam, Object);
}

// Object identifiers such as OBJID_CLIENT are negative; the cast keeps their bits, so -4 passes as
// 0xFFFFFFFC.
HRESULT Win32Backend::AccessibilityCalls::ObjectFromWindow(HWND Window, LONG ObjectId,
                                                           REFIID Interface, void** Object)
{
    return Calls.ObjectFromWindow(Window, static_cast<DWORD>(ObjectId), Interface, Object);
}

// Copies Length characters, so Text needs no terminating null. Whoever ends up owning the string
// frees it with SysFreeString, here FreeString.
BSTR Win32Backend::AccessibilityCalls::NewString(const wchar_t* Text, UINT Length)
{
    return Calls.NewString(Text, Length);
}

void Win32Backend::AccessibilityCalls::FreeString(BSTR Text)
{
    Calls.FreeString(Text);
}
