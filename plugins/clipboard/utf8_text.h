// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace fennory {

// Text that arrives piece by piece as UTF-8, decoded as it comes: a large copy costs one short
// step per piece rather than one long one at its end, and its bytes are never held whole.
// Strict: anything that is not valid UTF-8, a sequence cut off at the end included, makes the
// whole text invalid, so that it is left alone rather than rewritten with replacement characters.
// A leading byte-order mark stays in the text as U+FEFF, which trimming removes.
//
// A large text is kept in parts whose room is taken once, so that no step grows a block of tens
// of MiB (glibc copies a heap block to grow it, and remaps a mapped one page by page). Up to
// 32 Mi UTF-16 units (64 MiB) it is one part; take() joins more on a worker thread, where
// freeing them costs the loop nothing either.
class Utf8Text
{
public:
    void add(QByteArrayView piece);
    // The text, or nothing when it was not valid UTF-8. Resumes on the event loop's thread.
    QCoro::Task<std::optional<QString>> take();

private:
    bool endsInsideASequence() const;

    QStringDecoder m_decoder{QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom};
    QList<QString> m_parts;
    QByteArray m_end; // the last bytes so far, enough to see whether the last sequence is whole
};

} // namespace fennory
