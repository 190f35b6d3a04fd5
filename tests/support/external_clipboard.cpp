// SPDX-License-Identifier: MIT
#include "support/external_clipboard.h"

#include "support/process_group.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <unistd.h>

ExternalClipboard::ExternalClipboard() = default;

ExternalClipboard::~ExternalClipboard()
{
    for (auto &process : m_processes)
        stopProcessGroup(*process, 2000);
}

QString ExternalClipboard::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_folder.filePath(QStringLiteral("%1-%2").arg(++m_files).arg(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QProcess *ExternalClipboard::startDetached(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    // Its own process group, so that ending it also ends anything it forked.
    process->setChildProcessModifier([] { ::setsid(); });
    process->start();
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

bool ExternalClipboard::own(const QString &text, const QString &html, const QStringList &options, bool turnEventLoop)
{
    QStringList arguments = options;
    if (!text.isNull())
        arguments << QStringLiteral("--text") << writeFile(QStringLiteral("text"), text.toUtf8());
    if (!html.isNull())
        arguments << QStringLiteral("--html") << writeFile(QStringLiteral("html"), html.toUtf8());
    QProcess *owner = startDetached(QStringLiteral(CLIPBOARD_OWNER), arguments);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && owner->state() != QProcess::NotRunning) {
        if (turnEventLoop)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        owner->waitForReadyRead(10);
        if (owner->readAllStandardOutput().contains("ready"))
            return true;
    }
    return false;
}

bool ExternalClipboard::ownImage(const QByteArray &png)
{
    // xclip stays in the background serving the image until someone else takes the clipboard.
    QProcess *xclip = startDetached(QStringLiteral("xclip"),
                                    {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                     QStringLiteral("image/png"), QStringLiteral("-i"), writeFile(QStringLiteral("png"), png)});
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && !targets().contains(QStringLiteral("image/png")))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return xclip->error() != QProcess::FailedToStart && !deadline.hasExpired();
}

QByteArray ExternalClipboard::read(const QString &target)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                                          QStringLiteral("-t"), target});
    const QDeadlineTimer deadline(10000);
    while (!xclip.waitForFinished(10) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        return {};
    }
    return xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
}

QStringList ExternalClipboard::targets()
{
    return QString::fromUtf8(read(QStringLiteral("TARGETS"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
