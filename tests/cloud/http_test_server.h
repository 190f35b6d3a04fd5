// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;
    QUrl url; // path and query, relative to the server
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const char *name) const { return headers.value(QByteArray(name).toLower()); }
    QJsonObject json() const;
};

// What the server answers to one request.
struct ScriptedAnswer
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool hang = false; // keep the connection open and never answer

    static ScriptedAnswer json(const QJsonObject &object, int status = 200);
    static ScriptedAnswer empty(int status);
    static ScriptedAnswer hangs();
};

// An HTTP/1.1 server on 127.0.0.1 for the cloud clients' tests. It records every request and
// answers from a script per route: requests whose path ends with the route get the route's
// answers in order, and the last one again once the script is used up. Unknown routes get 404.
class HttpTestServer : public QObject
{
    Q_OBJECT
public:
    HttpTestServer();
    ~HttpTestServer() override;

    QString baseUrl() const;
    // Replaces the script of `route`.
    void answer(const QByteArray &route, QList<ScriptedAnswer> answers);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &route) const;

    // Stops listening and drops every connection; start() listens again on the same port.
    void stop();
    void start();

Q_SIGNALS:
    void requestReceived();

private:
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const RecordedRequest &request);

    QTcpServer *m_server;
    quint16 m_port = 0;
    QList<RecordedRequest> m_requests;
    QList<std::pair<QByteArray, QList<ScriptedAnswer>>> m_routes;
    QMap<QTcpSocket *, QByteArray> m_pending;
};
