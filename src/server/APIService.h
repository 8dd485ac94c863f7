#pragma once

#include <QString>

#include <array>
#include <optional>

namespace qv {

// The service of a server call. Its raw value is the URL path segment and the socket message's
// "service".
enum class APIService { presence, tournament, event, game, result, player, team, message, live, club };

inline constexpr std::array kAllAPIServices{
    APIService::presence, APIService::tournament, APIService::event,   APIService::game, APIService::result,
    APIService::player,   APIService::team,       APIService::message, APIService::live, APIService::club};

QString rawValue(APIService service);
// Exactly the raw values, case-sensitive; anything else gives nothing.
std::optional<APIService> apiServiceFromRawValue(const QString& raw);

} // namespace qv
