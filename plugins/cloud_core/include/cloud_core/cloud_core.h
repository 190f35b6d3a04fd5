// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace fennory {

// What names the program's cloud project. Every value is deployment configuration supplied at
// build time; a plain build leaves them all empty and then never goes to the network.
struct FirebaseOptions
{
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString storageBucket;
    QString oauthClientId;
    QString bundleId;
    // The Measurement Protocol secret of the app's analytics stream; empty keeps events local.
    QString analyticsApiSecret;

    // Whether any project value is set; the analytics secret alone names no project.
    bool isConfigured() const;
};

// Why `options` cannot be used, or nothing when they can: either no project at all, or a valid
// API key, app id and project id. The reason never quotes the secret values themselves.
std::optional<QString> optionsProblem(const FirebaseOptions &options);

// How the program's cloud clients name themselves in the services' sdkVersion fields.
QString clientSdkVersion();

// The identity of this installation as the services' calls need it.
struct InstallationAuth
{
    QString fid;
    QString authToken;
};

// The default cloud application: initialised once at start-up, then used by the other cloud
// clients (remote configuration, analytics) through the registry.
class CloudCore
{
public:
    virtual ~CloudCore() = default;

    // Checks and keeps the options. Never goes to the network; invalid options fail it.
    virtual QCoro::Task<> initializeApp(FirebaseOptions options) = 0;

    // The options of the default application; nothing before initializeApp has succeeded.
    virtual std::optional<FirebaseOptions> options() const = 0;

    // This installation's id and an auth token valid for at least an hour, registering the
    // installation or refreshing its token first when needed, all before `deadline`.
    virtual QCoro::Task<InstallationAuth> installationAuth(Deadline deadline) = 0;
};

} // namespace fennory
