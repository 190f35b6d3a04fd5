// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>

namespace fennory {

enum class CloudService { Installations, RemoteConfig, Analytics };

// The base URL of a cloud service: the environment variable named after it
// (FENNORY_INSTALLATIONS_URL, FENNORY_REMOTE_CONFIG_URL, FENNORY_ANALYTICS_URL) when set, else the
// value the build was configured with. Read at every call, so a deployment or a test can point
// the clients elsewhere without rebuilding. PlatformError when it is not an http(s) URL.
QUrl serviceBaseUrl(CloudService service);

// `base` with `path` appended to its path.
QUrl serviceUrl(CloudService service, const QString &path);

} // namespace fennory
