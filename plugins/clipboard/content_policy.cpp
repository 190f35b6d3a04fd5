// SPDX-License-Identifier: MIT
#include "content_policy.h"

#include <QStringDecoder>

namespace fennory {

const QList<TextType> &textTypes()
{
    // UTF8_STRING first: GTK serves its text/plain types with CRLF line ends on X11 (measured
    // with xfce4-terminal: 10 lines of text came as 48 characters there, 38 as UTF8_STRING), and
    // a cleaned copy must keep the lines the program copied.
    static const QList<TextType> types{
        {QByteArrayLiteral("UTF8_STRING"), TextEncoding::Utf8},
        {QByteArrayLiteral("text/plain;charset=utf-8"), TextEncoding::Utf8},
        {QByteArrayLiteral("text/plain"), TextEncoding::Utf8},
        {QByteArrayLiteral("STRING"), TextEncoding::Latin1},
    };
    return types;
}

std::optional<TextType> preferredTextType(const std::function<bool(const QByteArray &)> &offered)
{
    for (const TextType &type : textTypes()) {
        if (offered(type.name))
            return type;
    }
    return std::nullopt;
}

bool isSecretHint(QByteArrayView value)
{
    return value.trimmed() == "secret";
}

std::optional<QString> decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Latin1)
        return QString::fromLatin1(bytes);
    // Stateless: a sequence cut off at the end is an error, not something to wait for.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace fennory
