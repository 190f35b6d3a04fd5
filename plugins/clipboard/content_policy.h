// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace fennory {

// What every backend reads of a copy, and how: one rule for X11, Wayland and Qt, so that the same
// copy reads the same whichever route the desktop gives us.

inline const QByteArray kHtmlType = QByteArrayLiteral("text/html");
// Password managers mark what they copy; such content is never read. The KDE hint counts only
// with the value "secret"; the concealed type counts by being offered.
inline const QByteArray kPasswordManagerHint = QByteArrayLiteral("x-kde-passwordManagerHint");
inline const QByteArray kConcealedType = QByteArrayLiteral("application/x-nspasteboard-concealed-type");

enum class TextEncoding { Utf8, Latin1 };

struct TextType
{
    QByteArray name;
    TextEncoding encoding;
};

// The text types read, most preferred first. STRING is X11's Latin-1 text; every other one is
// UTF-8.
const QList<TextType> &textTypes();

// The most preferred text type among those `offered` accepts; nothing when none is offered.
std::optional<TextType> preferredTextType(const std::function<bool(const QByteArray &)> &offered);

// Whether the value of the KDE hint marks the copy as secret.
bool isSecretHint(QByteArrayView value);

// The text as its type defines it. UTF-8 must be valid throughout, a sequence cut off at the end
// included: text that is not is left alone (nothing) rather than rewritten with replacement
// characters.
std::optional<QString> decodeText(QByteArrayView bytes, TextEncoding encoding);

} // namespace fennory
