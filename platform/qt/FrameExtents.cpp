// The window manager's frame around a window not yet mapped, through _NET_REQUEST_FRAME_EXTENTS.
#include "FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name)
{
    const TReply<xcb_intern_atom_reply_t> Reply(
        xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(strlen(Name)), Name),
            nullptr),
        &std::free);
    return Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The property's 32-bit values; empty when the window lacks it.
std::vector<uint32_t> Property(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t Name,
                               xcb_atom_t Type)
{
    const TReply<xcb_get_property_reply_t> Reply(
        xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, Window, Name, Type, 0, 1024), nullptr),
        &std::free);
    if (!Reply || Reply->format != 32)
        return {};
    const auto* Values = static_cast<const uint32_t*>(xcb_get_property_value(Reply.get()));
    return {Values, Values + xcb_get_property_value_length(Reply.get()) / 4};
}

// A window manager runs and takes frame requests. Its check window must name itself, as the one
// named by the root window may be left over from a manager that has ended.
bool ManagerTakesFrameRequests(xcb_connection_t* Connection, xcb_window_t Root)
{
    const xcb_atom_t Check = Atom(Connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> Named = Property(Connection, Root, Check, XCB_ATOM_WINDOW);
    if (Named.size() != 1 || Property(Connection, Named[0], Check, XCB_ATOM_WINDOW) != Named)
        return false;
    const xcb_atom_t Request = Atom(Connection, "_NET_REQUEST_FRAME_EXTENTS");
    for (const uint32_t Supported :
         Property(Connection, Root, Atom(Connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        if (Supported == Request)
            return true;
    return false;
}

} // namespace

std::optional<QMargins> QtBackend::FrameExtentsBeforeShown(QWidget& Window)
{
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!X11 || !X11->connection())
        return std::nullopt;
    xcb_connection_t* Connection = X11->connection();
    // Asked of the screen's root first: without a manager the window is not made before it is
    // shown, which would cost the start a round of its own.
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    if (!Screen || !ManagerTakesFrameRequests(Connection, Screen->root))
        return std::nullopt;
    const auto Native = static_cast<xcb_window_t>(Window.winId());
    const TReply<xcb_query_tree_reply_t> Tree(
        xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Native), nullptr), &std::free);
    if (!Tree)
        return std::nullopt;
    const xcb_atom_t Extents = Atom(Connection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = Native;
    Message.type = Atom(Connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(Connection, 0, Tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&Message));
    xcb_flush(Connection);

    // Qt reads the events of the connection on a thread of its own, so the answer is looked for
    // in the property itself. A manager answers within a few milliseconds; the bound keeps a
    // stalled one from delaying the start by more than the blink of an eye.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    do {
        const std::vector<uint32_t> Frame =
            Property(Connection, Native, Extents, XCB_ATOM_CARDINAL);
        if (Frame.size() == 4) {
            // The manager counts device pixels: left, right, top, bottom.
            const qreal Ratio = Window.devicePixelRatioF();
            const auto Scaled = [Ratio](uint32_t Pixels) { return qRound(Pixels / Ratio); };
            return QMargins(Scaled(Frame[0]), Scaled(Frame[2]), Scaled(Frame[1]), Scaled(Frame[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < Deadline);
    return std::nullopt;
}
