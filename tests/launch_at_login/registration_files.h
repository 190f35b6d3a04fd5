// SPDX-License-Identifier: MIT
#pragma once

#include "launch_at_login/launch_at_login.h"
#include "registration_readers.h"

#include <QByteArray>
#include <QMetaType>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace fennory {

std::unique_ptr<LaunchAtLogin> makeBackend(Backend backend);
const char *backendName(Backend backend);

// Restores HOME and XDG_CONFIG_HOME, set or unset, to what they were when it was made.
class EnvironmentRestorer
{
public:
    EnvironmentRestorer();
    ~EnvironmentRestorer();
    EnvironmentRestorer(const EnvironmentRestorer &) = delete;
    EnvironmentRestorer &operator=(const EnvironmentRestorer &) = delete;

private:
    std::optional<QByteArray> m_home;
    std::optional<QByteArray> m_configHome;
};

// Sets `name` to `value`, or unsets it when `value` is null.
void setOrUnsetEnv(const char *name, const QByteArray &value);

// A HOME of its own for one test: root/home exists and is empty, XDG_CONFIG_HOME points at
// root/config, which does not exist yet. The environment comes back when it goes.
class ScratchHome
{
public:
    ScratchHome();

    QString root() const { return m_root.path(); }
    QString home() const { return root() + QStringLiteral("/home"); }
    QString configHome() const { return root() + QStringLiteral("/config"); }
    // Where `backend` keeps the registration of `appName` in this home.
    QString registrationPath(Backend backend, const QString &appName) const;

private:
    EnvironmentRestorer m_restorer;
    QTemporaryDir m_root;
};

// Where the autostart entry lives below a config folder.
QString autostartPath(const QString &configHome);
QString launchAgentPath(const QString &home, const QString &appName);

QByteArray readWholeFile(const QString &path);
bool writeWholeFile(const QString &path, const QByteArray &content);

// readRegistrationDocument of the file at `path`.
std::optional<Registration> readRegistration(Backend backend, const QString &path);

} // namespace fennory

