// SPDX-License-Identifier: MIT
#include "ini_shape.h"

#include <QStringDecoder>
#include <QStringList>

namespace fennory {

bool looksLikeIni(const QByteArray &content)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(content);
    if (decoder.hasError() || text.contains(QChar(0)))
        return false;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        const bool fine = line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))
            || (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) || line.indexOf(QLatin1Char('=')) > 0;
        if (!fine)
            return false;
    }
    return true;
}

} // namespace fennory
