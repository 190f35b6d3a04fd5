// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"
#include "xcb_connection.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QCoro/QCoroTask>

#include <functional>

namespace fennory {

// Reads one ownership of CLIPBOARD from whichever program holds it: TARGETS first, then the
// text and, all at once, the other formats kept to put the copy back (HTML among them), each
// into a property of its own of our window, large values by INCR. The
// request names the ownership's own time, so a newer owner refuses it instead of answering
// for content the report is not about. Everything waits inside `scope`: when it ends, so does
// the read.
class XcbSelectionReader
{
public:
    XcbSelectionReader(XcbConnection &connection, qsizetype sizeCap);

    struct Result
    {
        // Nothing when the scope ended first (the report was superseded or the owner ran out of
        // time; the scope says which).
        std::optional<ClipboardSnapshot> snapshot;
        // The owner refused the list of targets or the text: what it held is not known.
        bool refused = false;

        static Result ended();
    };

    // What the ownership that began at `ownershipTime` holds.
    QCoro::Task<Result> read(xcb_timestamp_t ownershipTime, WaitScope &scope);

private:
    struct Fetched
    {
        enum Outcome { Received, Refused, TooLarge, Ended } outcome = Refused;
        QByteArray value;
        xcb_atom_t type = XCB_NONE;
        quint8 format = 8;

        static Fetched of(Outcome outcome)
        {
            Fetched fetched;
            fetched.outcome = outcome;
            return fetched;
        }
    };

    // Where a value goes piece by piece as it arrives, instead of being kept whole.
    using Sink = std::function<void(QByteArrayView)>;

    // `cap` bounds the value's size; 0 stands for the reader's own cap.
    QCoro::Task<Fetched> fetch(xcb_atom_t target, xcb_timestamp_t time, WaitScope &scope, Sink sink = {}, qsizetype cap = 0);
    QCoro::Task<Fetched> fetchIncrementally(xcb_atom_t property, quint32 sizeHint, qsizetype cap, WaitScope &scope,
                                            Sink sink);
    // A property no conversion under way uses; conversions made at once each get their own.
    xcb_atom_t nextProperty();
    void release(xcb_atom_t property);
    // Keeps `property` out of use while the owner of an abandoned INCR transfer may still write
    // to it: a later read's deletion would ask it for its next piece, mixed into that read.
    void quarantine(xcb_atom_t property);

    struct Property
    {
        xcb_atom_t atom;
        QDeadlineTimer quarantinedUntil; // expired: free to use
        bool inUse = false;
    };

    XcbConnection &m_connection;
    qsizetype m_sizeCap;
    QList<Property> m_properties;
    int m_propertyTurn = 0;
};

} // namespace fennory
