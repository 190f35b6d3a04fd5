// SPDX-License-Identifier: MIT
#pragma once

#include "cloud/http_test_server.h"
#include "cloud_core/cloud_core.h"

#include <QStringList>

// A project as a deployment would configure one; none of the values is real.
fennory::FirebaseOptions testProject();

// Points every cloud client at `server`, each service below a path of its own.
void pointCloudServicesAt(const HttpTestServer &server);

// The installation service's answer to a registration.
ScriptedAnswer installationCreated(const QString &fid, const QString &refreshToken, const QString &authToken,
                                   const QString &expiresIn = QStringLiteral("604800s"));

// The remote configuration service's answer to a fetch.
ScriptedAnswer remoteValues(const QJsonObject &entries, const QByteArray &etag = "etag-1",
                            const QString &state = QStringLiteral("UPDATE"));

// The debug-log lines that contain any of `secrets`.
QStringList linesCarrying(const QStringList &lines, const QStringList &secrets);

// Routes of the services as the clients call them.
inline constexpr char kRouteCreate[] = "/installations";
inline constexpr char kRouteRefresh[] = ":generate";
inline constexpr char kRouteFetch[] = "/namespaces/firebase:fetch";
inline constexpr char kRouteCollect[] = "/mp/collect";
