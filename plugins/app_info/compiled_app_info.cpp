// SPDX-License-Identifier: MIT
#include "app_info/compiled_app_info.h"

namespace fennory {

QCoro::Task<AppInformation> CompiledAppInfo::information()
{
    co_return AppInformation{QStringLiteral("Fennory"), QStringLiteral(FENNORY_VERSION),
                             QStringLiteral(FENNORY_BUILD_NUMBER)};
}

} // namespace fennory
