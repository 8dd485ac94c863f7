/*
 * Maps each service to its text and back; the reverse direction searches with rawValue, so the
 * texts are written in one place only.
 */
#include "server/APIService.h"

namespace qv {

QString rawValue(APIService service) {
    switch (service) {
    case APIService::presence:
        return QStringLiteral("presence");
    case APIService::tournament:
        return QStringLiteral("tournament");
    case APIService::event:
        return QStringLiteral("event");
    case APIService::game:
        return QStringLiteral("game");
    case APIService::result:
        return QStringLiteral("result");
    case APIService::player:
        return QStringLiteral("player");
    case APIService::team:
        return QStringLiteral("team");
    case APIService::message:
        return QStringLiteral("message");
    case APIService::live:
        return QStringLiteral("live");
    case APIService::club:
        return QStringLiteral("club");
    }
    // Reached only by a value outside the enumerators; it gives a null string.
    return {};
}

std::optional<APIService> apiServiceFromRawValue(const QString& raw) {
    // A new service needs its entry in kAllAPIServices as well as a case above, or its text is not
    // recognised here.
    for (APIService s : kAllAPIServices)
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

} // namespace qv
