// SPDX-License-Identifier: MIT
#include "compiled_app_info.h"

#include "build_info.h"

namespace fennory {

QCoro::Task<AppInformation> CompiledAppInfo::information()
{
    co_return AppInformation{QStringLiteral(FENNORY_APP_NAME), QStringLiteral(FENNORY_VERSION),
                             QStringLiteral(FENNORY_BUILD_NUMBER)};
}

} // namespace fennory
