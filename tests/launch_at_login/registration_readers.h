// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace fennory {

enum class Backend { LaunchAgent, Autostart };

// A registration as its consumer sees it: the name shown for it and the command that runs,
// executable first.
struct Registration
{
    QString name;
    QStringList command;
};

// Reads a property list of one <dict> holding strings, arrays of strings and booleans; nullopt
// when the XML is malformed or holds anything else.
std::optional<QVariantMap> readPlistDict(const QByteArray &document);

// Reads a registration the way launchd or a desktop environment does. For an autostart entry:
// the string escapes undone, then Exec split into arguments honouring the quoting, then %% turned
// into %. The reading is strict, so an entry a desktop might misread gives nullopt.
std::optional<Registration> readRegistrationDocument(Backend backend, const QByteArray &content);

} // namespace fennory

Q_DECLARE_METATYPE(fennory::Backend)
