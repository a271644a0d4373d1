// The board's MSAA object: the client area of the form's window as a table whose children are
// the board's cells, then an alert that holds the last announcement, then the window's child
// windows (the status bar), which answer for themselves.
#pragma once

#include "Win32.h"

#include <oleacc.h>
#include <string>

#include "platform/Accessible.h"

namespace Win32Backend {

// mingw-w64's import library resolves IID_IAccessible to a thunk, not to the identifier itself.
extern const IID AccessibleInterfaceId;

// The children's identifiers, from 1: the cells row by row (Row * Columns + Col + 1), the alert
// after the last cell, the child windows after the alert.
class TBoardObject final : public IAccessible
{
public:
    TBoardObject(HWND Window, const TAccessibleBoard& Board) : FWindow(Window), FBoard(&Board) {}
    TBoardObject(const TBoardObject&) = delete;
    TBoardObject& operator=(const TBoardObject&) = delete;

    HWND Window() const { return FWindow; }
    // The board is withdrawn: a client that still holds the object is told it has gone.
    void Disconnect() { FBoard = nullptr; }
    void Say(std::wstring Text) { FAlert = std::move(Text); }
    LONG CellId(int Col, int Row) const;
    LONG AlertId() const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* Count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, long* Topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* Left, long* Top, long* Width, long* Height,
                                          VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long Direction, VARIANT Start, VARIANT* End) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long X, long Y, VARIANT* Child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~TBoardObject() = default;

    // What a child identifier names.
    struct TPart
    {
        enum TKind
        {
            Self,
            Cell,
            Alert,
            Window,
            None
        } Kind = None;
        int Col = 0, Row = 0;
        HWND Child = nullptr;
    };
    TPart PartOf(const VARIANT& Child) const;
    TPart PartOf(LONG Id) const;
    int CellCount() const;
    // The child window with identifier Id, or null.
    HWND ChildWindow(LONG Id) const;
    LONG ChildCount() const;
    // The part's rectangle on the screen, in screen pixels.
    RECT ScreenRect(const TPart& Part) const;
    // Child as a navigation or hit test gives it: a child window's object, else the identifier.
    HRESULT Give(LONG Id, VARIANT* Child) const;

    LONG FReferences = 1;
    HWND FWindow;
    const TAccessibleBoard* FBoard;
    std::wstring FAlert;
};

} // namespace Win32Backend
