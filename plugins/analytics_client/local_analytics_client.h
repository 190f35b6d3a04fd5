// SPDX-License-Identifier: MIT
#pragma once

#include "analytics_client/analytics_client.h"

#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>

namespace fennory {

struct FirebaseOptions;

// Keeps each event as one JSON line in a file of its own, at most `keptEvents` of them, the
// oldest dropped first. A new event is appended as one line; the file is rewritten with only the
// kept events once it holds twice as many lines as are kept, and after an upload. When the default cloud application has a project and an analytics
// secret, the kept events also go to the Measurement Protocol endpoint in order, at most
// kEventsPerRequest at a time, and leave the file once the service has taken them; events it
// could not take stay for a later event or a later run. A caller only ever waits for the file:
// a failure is logged and dropped, the secret never.
class LocalAnalyticsClient : public QObject, public AnalyticsClient
{
    Q_OBJECT
public:
    static constexpr int kKeptEvents = 1000;
    static constexpr int kEventsPerRequest = 25;

    // The file under the program's state folder.
    static QString defaultPath();

    // An empty path keeps the events in memory only, for a run without a home folder.
    explicit LocalAnalyticsClient(QString path, int keptEvents = kKeptEvents);
    QCoro::Task<> logEvent(QString name, QVariantMap parameters) override;

private:
    struct Kept
    {
        quint64 number; // order of arrival in this run
        QJsonObject event;
    };

    void load();
    void append(const QJsonObject &event);
    void store();
    QString appInstanceId();
    QCoro::Task<> upload(FirebaseOptions options);

    QString m_path;
    int m_keptEvents;
    QList<Kept> m_kept;
    // Event lines in the file, dropped ones included, until the next rewrite.
    qsizetype m_linesInFile = 0;
    quint64 m_nextNumber = 0;
    bool m_uploading = false;
    QString m_appInstanceId;
    QNetworkAccessManager m_network;
};

} // namespace fennory
