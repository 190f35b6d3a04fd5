// SPDX-License-Identifier: MIT
// The remote configuration's fetch answer on any body: values or a clean refusal, never more.
#include "fetch_answer.h"
#include "fuzz_input.h"

#include "core/platform_error.h"

#include <QJsonDocument>

using namespace fennory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    FetchedTemplate fetched;
    try {
        fetched = readFetchAnswer(body, QStringLiteral("fuzz"));
    } catch (const PlatformError &) {
        return 0;
    }
    // Accepted: a JSON object whose state says what became of the values.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QString state = object.value(QLatin1String("state")).toString();
    FUZZ_REQUIRE(fetched.entries.has_value() == (state != QLatin1String("NO_CHANGE")));
    if (fetched.entries && state == QLatin1String("UPDATE"))
        FUZZ_REQUIRE(fetched.entries->size() == object.value(QLatin1String("entries")).toObject().size());
    return 0;
}
