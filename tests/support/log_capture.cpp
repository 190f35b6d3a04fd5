// SPDX-License-Identifier: MIT
#include "support/log_capture.h"

#include <QtGlobal>

static QStringList *g_lines = nullptr;
static QtMessageHandler g_previous = nullptr;

static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_lines)
        g_lines->append(message);
    if (g_previous)
        g_previous(type, context, message);
}

LogCapture::LogCapture()
{
    g_lines = new QStringList;
    g_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    delete g_lines;
    g_lines = nullptr;
}

QStringList LogCapture::lines() const
{
    return *g_lines;
}

int LogCapture::count(const QString &line) const
{
    return static_cast<int>(g_lines->count(line));
}

void LogCapture::clear()
{
    g_lines->clear();
}
