// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace fennory {

// The text we serve (UTF-8) as STRING, that is ISO Latin-1: one byte per character, and '?' for a
// character beyond Latin-1 or a byte that starts no valid sequence. Rendered piece by piece as
// it is asked for, so that no single event renders more than a piece of a large text (nor
// counts its characters), and kept as far as rendered, so that every transfer of one ownership
// shares one rendering.
class Latin1Rendering
{
public:
    explicit Latin1Rendering(QByteArray utf8);

    // Bounds of the whole rendering's length, known before any of it is made: a character takes
    // one to four bytes of UTF-8.
    qsizetype minimumSize() const { return (m_utf8.size() + 3) / 4; }
    qsizetype maximumSize() const { return m_utf8.size(); }

    // Up to `length` bytes from `offset`, rendered first where they are not yet; fewer at the
    // end, none from the end on.
    QByteArrayView piece(qsizetype offset, qsizetype length);

private:
    void renderUpTo(qsizetype end);

    QByteArray m_utf8;
    QByteArray m_rendered;
    qsizetype m_utf8Rendered = 0; // where in m_utf8 the rendering goes on
};

} // namespace fennory
