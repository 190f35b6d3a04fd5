// SPDX-License-Identifier: MIT
#include "firebase_options.h"

// Generated into the build folder from the configured values.
#include "firebase_options_values.h"

namespace fennory {

const FirebaseOptions DefaultFirebaseOptions::currentPlatform{
    QString::fromUtf8(FENNORY_FIREBASE_API_KEY),
    QString::fromUtf8(FENNORY_FIREBASE_APP_ID),
    QString::fromUtf8(FENNORY_FIREBASE_MESSAGING_SENDER_ID),
    QString::fromUtf8(FENNORY_FIREBASE_PROJECT_ID),
    QString::fromUtf8(FENNORY_FIREBASE_STORAGE_BUCKET),
    QString::fromUtf8(FENNORY_FIREBASE_OAUTH_CLIENT_ID),
    QString::fromUtf8(FENNORY_FIREBASE_BUNDLE_ID),
    QString::fromUtf8(FENNORY_ANALYTICS_API_SECRET),
};

} // namespace fennory
