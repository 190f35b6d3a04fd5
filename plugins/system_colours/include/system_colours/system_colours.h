// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QCoro/QCoroTask>

namespace fennory {

// The colours the desktop draws its own interface elements with.
struct ElementColours
{
    QColor windowBackground;
    QColor controlBackground;
    QColor text;
    QColor placeholderText;
    QColor selectedBackground;
    QColor selectedText;
    QColor link;
    QColor separator;

    bool operator==(const ElementColours &) const = default;
};

// The system's accent and interface colours, read afresh at each call so that a theme change
// shows in the next answer.
class SystemColours
{
public:
    virtual ~SystemColours() = default;
    virtual QCoro::Task<QColor> accentColour() = 0;
    virtual QCoro::Task<ElementColours> elementColours() = 0;
};

} // namespace fennory
