// SPDX-License-Identifier: MIT
#include "guarded_application.h"

#include "core/debug_log.h"

#include <QMetaEnum>
#include <cxxabi.h>
#include <cstdlib>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace fennory {

static UiErrorHandler &handlerSlot()
{
    static UiErrorHandler handler;
    return handler;
}

void setUiErrorHandler(UiErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

void presentUiError(const UiError &error)
{
    debugLog(QStringLiteral("UI error: ") + error.description);
}

void reportUiError(const UiError &error)
{
    if (handlerSlot())
        handlerSlot()(error);
    else
        presentUiError(error);
}

static QString demangled(const char *name)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                               &std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

// The frames of the running thread, innermost first, with C++ names made readable.
static QStringList currentStackTrace()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    const std::unique_ptr<char *, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    QStringList trace;
    for (int i = 0; i < count; ++i) {
        // "object(mangled+0x1f) [0x...]": only the part between '(' and '+' is a symbol.
        QString line = QString::fromLocal8Bit(symbols ? symbols.get()[i] : "?");
        const qsizetype open = line.indexOf(QLatin1Char('('));
        const qsizetype plus = line.indexOf(QLatin1Char('+'), open);
        if (open >= 0 && plus > open + 1)
            line.replace(open + 1, plus - open - 1, demangled(line.mid(open + 1, plus - open - 1).toLocal8Bit().constData()));
        trace.append(line);
    }
    return trace;
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Taken before delivery: the handler may delete the receiver before it throws.
    const char *receiverClass = receiver->metaObject()->className();
    const QEvent::Type type = event->type();
    QString description;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        description = demangled(typeid(error).name()) + QStringLiteral(": ") + QString::fromUtf8(error.what());
    } catch (...) {
        description = QStringLiteral("an exception of unknown type");
    }
    const char *typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    description += QStringLiteral(" (while %1 handled %2)")
                       .arg(QLatin1String(receiverClass),
                            typeName ? QLatin1String(typeName) : QString::number(static_cast<int>(type)));
    try {
        reportUiError(UiError{description, currentStackTrace()});
    } catch (...) {
        // Nothing may leave through Qt's frames, not even a failing handler.
        debugLog(QStringLiteral("UI error handler failed on: ") + description);
    }
    return false;
}

} // namespace fennory
