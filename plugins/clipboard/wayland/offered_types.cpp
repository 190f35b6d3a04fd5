// SPDX-License-Identifier: MIT
#include "offered_types.h"

#include "content_policy.h"
#include "text_only.h"

#include <algorithm>

namespace fennory {

// The types that decide how a copy is read: past the bound they are still kept.
static bool decidesTheRead(QByteArrayView type)
{
    const auto named = [&](const QByteArray &name) { return name == type; };
    const QList<TextType> &texts = textTypes();
    return type == kHtmlType || type == kPasswordManagerHint || type == kConcealedType
        || std::any_of(textOnlyTypes().cbegin(), textOnlyTypes().cend(), named)
        || std::any_of(texts.cbegin(), texts.cend(), [&](const TextType &text) { return named(text.name); });
}

void OfferedTypes::add(QByteArrayView type)
{
    ++m_offered;
    if (m_keptSet.contains(QByteArray::fromRawData(type.data(), type.size())))
        return;
    if (m_kept.size() >= kMostKept && !decidesTheRead(type)) {
        ++m_dropped;
        return;
    }
    const QByteArray name = type.toByteArray();
    m_keptSet.insert(name);
    m_kept.append(name);
}

} // namespace fennory
