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

// Reads one ownership of CLIPBOARD from whichever program holds it: TARGETS first, then only
// the text and HTML targets, each into a property of our window, large values by INCR. The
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

        static Fetched of(Outcome outcome)
        {
            Fetched fetched;
            fetched.outcome = outcome;
            return fetched;
        }
    };

    // Where a value goes piece by piece as it arrives, instead of being kept whole.
    using Sink = std::function<void(QByteArrayView)>;

    QCoro::Task<Fetched> fetch(xcb_atom_t target, xcb_timestamp_t time, WaitScope &scope, Sink sink = {});
    QCoro::Task<Fetched> fetchIncrementally(xcb_atom_t property, quint32 sizeHint, WaitScope &scope, Sink sink);
    xcb_atom_t nextProperty();
    // Keeps `property` out of use while the owner of an abandoned INCR transfer may still write
    // to it: a later read's deletion would ask it for its next piece, mixed into that read.
    void quarantine(xcb_atom_t property);

    struct Property
    {
        xcb_atom_t atom;
        QDeadlineTimer quarantinedUntil; // expired: free to use
    };

    XcbConnection &m_connection;
    qsizetype m_sizeCap;
    QList<Property> m_properties;
    int m_propertyTurn = 0;
};

} // namespace fennory
