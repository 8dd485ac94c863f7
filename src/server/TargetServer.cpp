/*
 * Converts raw numbers to server identifiers and builds server entries.
 */
#include "server/TargetServer.h"

namespace qv {

std::optional<TargetServer::TargetServerID> TargetServer::idFromRawValue(int raw) {
    // The bounds mirror the enum, from production (0) to personal5 (7); a new identifier needs
    // them widened.
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return TargetServerID(raw);
}

TargetServer::TargetServer(TargetServerID id, QString displayName, QString host)
    : m_id(id)
    , m_displayName(std::move(displayName))
    , m_host(std::move(host))
    , m_folder(QStringLiteral("quavindel-server-ws/")) {}

} // namespace qv
