// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "repeated_announcement.h"
#include "clipboard/rich_clipboard.h"
#include "clipboard_listeners.h"
#include "owner_identity.h"
#include "xcb_connection.h"
#include "xcb_selection_owner.h"
#include "xcb_selection_reader.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace fennory {

// The X11 clipboard on a connection of our own: XFixes reports each new owner of CLIPBOARD
// (never the mouse selection), each report names that ownership, and our own write is known by
// the owner window it installs. A read asks for the content at the ownership's own time. It is
// given up when another program takes the clipboard, since the server would hand the rest of
// its requests to that program; a program that takes the clipboard again (a second copy) is
// still asked about its earlier copy, which is how a slow program's double copy counts twice.
// No other program can hold up the event loop.
class XcbClipboard : public QObject, public ClipboardWatcher, public RichClipboard
{
    Q_OBJECT
public:
    struct Limits
    {
        std::chrono::milliseconds readDeadline{5000}; // for the whole read of one ownership
        qsizetype sizeCap = qsizetype(256) << 20; // text or HTML larger than this is not read
        std::chrono::milliseconds handOverBound{3000}; // for the clipboard manager at quit
    };

    // Null when no X server can be reached or it lacks XFixes.
    static std::shared_ptr<XcbClipboard> connect(Limits limits);
    ~XcbClipboard() override;

    void addListener(ClipboardListener *listener) override;
    void removeListener(ClipboardListener *listener) override;
    QCoro::Task<> start() override;
    QCoro::Task<> stop() override;
    std::optional<QString> applicationIdentityProblem() const override;

    QCoro::Task<std::optional<ClipboardSnapshot>> read(ClipboardChange change) override;
    QCoro::Task<bool> writePlainText(QString text, quint64 replacing) override;
    QCoro::Task<bool> restore(QString text, QList<ClipboardFormat> formats, quint64 replacing) override;

    // Leaves what we own to a clipboard manager; the orderly quit calls it.
    void handOverToClipboardManager();

private:
    struct Ownership
    {
        quint64 id = 0;
        xcb_window_t owner = XCB_NONE;
        xcb_timestamp_t since = XCB_CURRENT_TIME;
    };

    // A read in flight, by the ownership it reads.
    struct Read
    {
        quint64 ownership = 0;
        WaitScope *scope = nullptr;
    };

    XcbClipboard(std::unique_ptr<XcbConnection> connection, quint8 xfixesFirstEvent, bool throughXwayland, Limits limits);
    void onEvent(const xcb_generic_event_t &event);
    void onOwnerChanged(xcb_window_t owner, xcb_timestamp_t since);
    void giveUpReads(const std::function<bool(const Read &)> &which);
    void selectOwnerReports(bool on);

    std::unique_ptr<XcbConnection> m_connection;
    quint8 m_xfixesFirstEvent;
    bool m_throughXwayland; // only Mutter, through Xwayland, offers its saved copy of a program that quit
    Limits m_limits;
    XcbSelectionReader m_reader;
    XcbSelectionOwner m_owner;
    OwnerIdentity m_identity;
    ClipboardListeners m_listeners;
    bool m_started = false;
    quint64 m_lastId = 0;
    // The latest ownerships, newest last, all by the same owner window: the ones still readable.
    QList<Ownership> m_readable;
    QList<Read> m_reads;
    RepeatedAnnouncement m_repeats;
};

} // namespace fennory
