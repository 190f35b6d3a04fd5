// SPDX-License-Identifier: MIT
#include "clipboard/html_length.h"

#include <QStringDecoder>

namespace fennory {

qsizetype htmlLength(const QByteArray &html)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (html.size() > 1) {
        const auto first = static_cast<quint8>(html[0]);
        const auto second = static_cast<quint8>(html[1]);
        if ((first == 0xFF && second == 0xFE) || (first != 0 && second == 0))
            encoding = QStringConverter::Utf16LE;
        else if ((first == 0xFE && second == 0xFF) || (first == 0 && second != 0))
            encoding = QStringConverter::Utf16BE;
    }
    QStringDecoder decoder(encoding);
    constexpr qsizetype piece = 1 << 20;
    qsizetype length = 0;
    for (qsizetype at = 0; at < html.size(); at += piece)
        length += QString(decoder.decode(QByteArrayView(html).sliced(at, qMin(piece, html.size() - at)))).size();
    return length;
}

} // namespace fennory
