// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"
#include "latin1_rendering.h"
#include "xcb_connection.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QTimer>

#include <chrono>
#include <memory>

namespace fennory {

// Holds CLIPBOARD with one plain text and serves it to whoever asks: TARGETS, the text targets,
// TIMESTAMP and MULTIPLE, large text by INCR. A requestor that stalls or leaves in the middle
// of a transfer is dropped after a while and costs nothing meanwhile.
class XcbSelectionOwner
{
public:
    explicit XcbSelectionOwner(XcbConnection &connection);

    // The server's time now, asked with a round trip: every event the server sent before it,
    // the reports of copies made until then among them, has been handled when it comes. Nothing
    // when the server did not answer in time.
    QCoro::Task<std::optional<xcb_timestamp_t>> serverTime();
    // Takes CLIPBOARD with `text` (UTF-8), and `formats` each under its own target (a copy put
    // back as its owner offered it), at server time `since`, and checks that the server made us
    // the owner. The server ignores a claim older than the clipboard's last change, so a copy
    // made after `since` wins. False when another program's claim won.
    bool own(QByteArray text, QList<ClipboardFormat> formats, xcb_timestamp_t since);
    bool owns() const { return !m_text.isNull(); }

    // Handles the events that concern what we own; false for any other event.
    bool handleEvent(const xcb_generic_event_t &event);

    // Asks the clipboard manager, if one runs, to take a copy of what we own, and serves it
    // until it has, at most for `bound`. For the process's last moments: the content of a
    // selection is lost with its owner.
    void handOverToClipboardManager(std::chrono::milliseconds bound);

private:
    // What one target serves: the UTF-8 text as it is, or its STRING rendering, made only as far
    // as it is asked for.
    struct Value
    {
        QByteArray utf8;
        std::shared_ptr<Latin1Rendering> latin1;
        xcb_atom_t type = XCB_NONE; // the property's type; none: the target itself

        qsizetype minimumSize() const { return latin1 ? latin1->minimumSize() : utf8.size(); }
        qsizetype maximumSize() const { return latin1 ? latin1->maximumSize() : utf8.size(); }
        QByteArrayView piece(qsizetype offset, qsizetype length) const;
    };

    struct Transfer
    {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        Value value;
        qsizetype offset = 0;
        QDeadlineTimer deadline;
    };

    struct ServedFormat
    {
        xcb_atom_t target;
        xcb_atom_t type;
        QByteArray data;
    };

    void answer(const xcb_selection_request_event_t &request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    // Nothing for a target that is neither text nor one of the formats served.
    std::optional<Value> valueFor(xcb_atom_t target);
    // False when the caps on transfers under way leave no room for another.
    bool startTransfer(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const Value &value);
    void continueTransfer(const xcb_property_notify_event_t &notify);
    void endTransfer(qsizetype index);
    void dropStalledTransfers();

    XcbConnection &m_connection;
    QByteArray m_text; // null while we own nothing
    std::shared_ptr<Latin1Rendering> m_latin1; // m_text as STRING, once someone asked for it
    QList<ServedFormat> m_formats; // besides the text, while we own the clipboard
    xcb_timestamp_t m_ownedSince = XCB_CURRENT_TIME;
    QList<Transfer> m_transfers;
    QTimer m_stalledTransfers;
    quint32 m_pieceBytes;
};

} // namespace fennory
