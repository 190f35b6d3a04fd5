// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"
#include "clipboard_listeners.h"
#include "foreign_toplevels.h"
#include "offered_types.h"
#include "pipe_transfer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

struct wl_callback;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;
struct zwlr_data_control_device_v1_listener;
struct zwlr_data_control_offer_v1_listener;
struct zwlr_data_control_source_v1_listener;

namespace fennory {

class WaylandConnection;

// Whether one write of ours took the clipboard: settled once, on a later turn of the loop.
class WriteConfirmation : public QObject
{
    Q_OBJECT
public:
    void settle(bool taken);
    std::optional<bool> taken;

signals:
    void settled();
};

// The Wayland clipboard through the data-control protocol, on a connection of our own: it
// needs no window and no focus. Each selection event of CLIPBOARD (never the primary
// selection) is one ownership and one report. A read not yet begun when a newer ownership
// arrives is superseded; one under way goes on while the newer one may be the same copy made
// again (the same types on offer), so that a double copy of a large text is two full reads. A
// selection that arrives while our own source is live is our own write coming back, and is
// never read through the compositor.
// When the compositor goes away, this says so once and reconnects with back-off.
class DataControlClipboard : public QObject, public ClipboardWatcher, public RichClipboard
{
    Q_OBJECT
public:
    struct Limits
    {
        std::chrono::milliseconds readDeadline{5000}; // for the whole read of one ownership
        qsizetype sizeCap = qsizetype(256) << 20; // text or HTML larger than this is not read
        std::chrono::milliseconds sendDeadline{5000}; // for serving one reader of our text
        std::chrono::milliseconds writeConfirmation{2000}; // for our write to come back
        std::chrono::milliseconds reconnectFirst{250};
        std::chrono::milliseconds reconnectMost{8000};
    };

    // Null unless WAYLAND_DISPLAY names a compositor that offers data-control.
    static std::shared_ptr<DataControlClipboard> connect(Limits limits);
    ~DataControlClipboard() override;

    void addListener(ClipboardListener *listener) override;
    void removeListener(ClipboardListener *listener) override;
    QCoro::Task<> start() override;
    QCoro::Task<> stop() override;
    std::optional<QString> applicationIdentityProblem() const override;

    QCoro::Task<std::optional<ClipboardSnapshot>> read(ClipboardChange change) override;
    QCoro::Task<bool> writePlainText(QString text, quint64 replacing) override;
    QCoro::Task<bool> restore(QString text, QList<ClipboardFormat> formats, quint64 replacing) override;

private:
    struct Offer
    {
        DataControlClipboard *clipboard;
        zwlr_data_control_offer_v1 *proxy;
        OfferedTypes types;
        ~Offer();
    };
    struct Source
    {
        DataControlClipboard *clipboard;
        zwlr_data_control_source_v1 *proxy;
        QByteArray text;
        std::shared_ptr<WriteConfirmation> confirmation;
        QList<ClipboardFormat> formats; // offered besides the text
        ~Source();
    };
    struct Ownership
    {
        quint64 id = 0;
        // Null: the clipboard is empty, the content is ours, or a newer ownership has come (the
        // protocol ends an offer then; requests already sent for it are still answered).
        std::unique_ptr<Offer> offer;
        QList<QByteArray> mimeTypes;
        ClipboardOrigin origin = ClipboardOrigin::Foreign;
        QByteArray ourText;
        QString application; // the active window's application at the selection
    };
    struct Read
    {
        quint64 ownership;
        QList<QByteArray> mimeTypes;
        PipeReader *reader;
    };

    DataControlClipboard(std::unique_ptr<WaylandConnection> connection, Limits limits);
    void attach(std::unique_ptr<WaylandConnection> connection);
    void detach();
    void onWriteSynced();
    // The current selection is our own source's.
    void claimCurrent();
    void reportCurrent();
    // Once a new connection has found the clipboard: reports it when the old connection was lost
    // in the middle of a copy and what is found is not the copy last reported.
    void reportFoundIfMissed();
    void onConnectionLost();
    void reconnect();

    void onDataOffer(zwlr_data_control_offer_v1 *offer);
    void onSelection(zwlr_data_control_offer_v1 *offer);
    // Says what a copy's bound on types left out, once per copy.
    static void logDroppedTypes(const OfferedTypes &types);
    // Gives up the reads a newer ownership makes pointless: those of other types on offer, and
    // all but the few latest ownerships'.
    void giveUpReadsBefore(const Ownership &newer);
    void onSend(Source *source, const char *mimeType, int fd);
    void onCancelled(Source *source);
    // Asks `ownership`'s offer for `mimeType` and reads it into `sink`; GivenUp when the
    // ownership was superseded before the request went out, or its read was given up.
    // `cap` bounds the value's size; 0 stands for the read's own cap.
    QCoro::Task<PipeReader::Outcome> fetch(std::shared_ptr<Ownership> ownership, QByteArray mimeType,
                                           QDeadlineTimer deadline, PipeReader::Sink sink, qsizetype cap = 0);

    static const ::zwlr_data_control_device_v1_listener s_deviceListener;
    static const ::zwlr_data_control_offer_v1_listener s_offerListener;
    static const ::zwlr_data_control_source_v1_listener s_sourceListener;

    Limits m_limits;
    std::unique_ptr<WaylandConnection> m_connection;
    zwlr_data_control_device_v1 *m_device = nullptr;
    QHash<zwlr_data_control_offer_v1 *, Offer *> m_announced; // offers not yet named by a selection
    std::shared_ptr<Ownership> m_current; // reads of it hold it on after a newer one came
    std::unique_ptr<ForeignToplevels> m_toplevels; // where the compositor lists its windows
    std::unique_ptr<Source> m_source; // live while it holds the clipboard
    QList<Read> m_reads;
    ClipboardListeners m_listeners;
    bool m_started = false;
    wl_callback *m_bindingSync = nullptr; // until it is answered, selections are the clipboard as found
    // Sent right after our set_selection: the compositor answers it after it has told us of our
    // own selection, so the last selection before the answer, while our source lives, is ours.
    wl_callback *m_writeSync = nullptr;
    bool m_currentAwaitsWriteSync = false; // m_current came while m_writeSync was pending
    quint64 m_lastId = 0;
    QList<QByteArray> m_lastReportedTypes;
    bool m_lostDuringAnnouncement = false;
    QTimer m_reconnect;
};

} // namespace fennory
