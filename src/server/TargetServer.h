/*
 * Describes one server the client can be pointed at, with its fields filled by the constructor and
 * read through getters.
 */
#pragma once

#include <QString>

#include <optional>

namespace qv {

// A selectable game server. The host may carry a path prefix ("host/integration").
class TargetServer {
public:
    enum class TargetServerID {
        production = 0,
        integration = 1,
        development = 2,
        // Numbering continues from development, so personal1 is 3 and personal5 is 7, the highest
        // value idFromRawValue accepts.
        personal1,
        personal2,
        personal3,
        personal4,
        personal5
    };

    static std::optional<TargetServerID> idFromRawValue(int raw);

    TargetServer(TargetServerID id, QString displayName, QString host);

    TargetServerID ID() const { return m_id; }
    QString displayName() const { return m_displayName; }
    QString host() const { return m_host; }
    QString folder() const { return m_folder; }

    // All four members are compared, so the same identifier with another host is unequal.
    bool operator==(const TargetServer& other) const = default;

private:
    TargetServerID m_id;
    QString m_displayName;
    QString m_host;
    QString m_folder;
};

} // namespace qv
