// SPDX-License-Identifier: MIT
#include "cloud/http_test_server.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

QJsonObject RecordedRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

ScriptedAnswer ScriptedAnswer::json(const QJsonObject &object, int status)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return answer;
}

ScriptedAnswer ScriptedAnswer::empty(int status)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.contentType.clear();
    return answer;
}

ScriptedAnswer ScriptedAnswer::hangs()
{
    ScriptedAnswer answer;
    answer.hang = true;
    return answer;
}

HttpTestServer::HttpTestServer()
    : m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            m_pending.insert(socket, {});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
        }
    });
    start();
}

HttpTestServer::~HttpTestServer() = default;

QString HttpTestServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void HttpTestServer::answer(const QByteArray &route, QList<ScriptedAnswer> answers)
{
    for (auto &[known, script] : m_routes) {
        if (known == route) {
            script = std::move(answers);
            return;
        }
    }
    m_routes.append({route, std::move(answers)});
}

QList<RecordedRequest> HttpTestServer::requestsTo(const QByteArray &route) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (request.url.path().toUtf8().endsWith(route))
            matching.append(request);
    }
    return matching;
}

void HttpTestServer::stop()
{
    m_server->close();
    for (QTcpSocket *socket : m_pending.keys())
        socket->abort();
}

void HttpTestServer::start()
{
    if (!m_server->listen(QHostAddress::LocalHost, m_port))
        qFatal("test server cannot listen on 127.0.0.1:%d: %s", m_port, qPrintable(m_server->errorString()));
    m_port = m_server->serverPort();
}

void HttpTestServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    RecordedRequest request;
    request.method = requestLine.value(0);
    request.url = QUrl::fromEncoded(requestLine.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    m_requests.append(request);
    respond(socket, request);
    Q_EMIT requestReceived();
}

void HttpTestServer::respond(QTcpSocket *socket, const RecordedRequest &request)
{
    ScriptedAnswer answer = ScriptedAnswer::empty(404);
    for (auto &[route, answers] : m_routes) {
        if (request.url.path().toUtf8().endsWith(route) && !answers.isEmpty()) {
            answer = answers.size() > 1 ? answers.takeFirst() : answers.first();
            break;
        }
    }
    if (answer.hang)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + answer.body);
    socket->disconnectFromHost();
}
