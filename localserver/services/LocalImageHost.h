#pragma once

#include "core/GameServer.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv::local {

class LocalServerState;

// Stands in for the outside image service on the game server's own loopback port: an unsigned
// upload that takes only the chat's preset and a base64 JPEG, and the delivery of a stored picture
// at full size or scaled to a width. Pictures are kept with the chat's state.
class LocalImageHost : public QObject {
    Q_OBJECT
public:
    static inline const QString kAccount = QStringLiteral("velmora");
    static inline const QString kPreset = QStringLiteral("chat_local");
    // Larger uploads are refused.
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

    LocalImageHost(GameServer& server, LocalServerState& state);

    // The preset the contexts carry and the upload takes; none leaves it out of the contexts.
    std::optional<QString> preset() const { return m_preset; }
    void setPreset(std::optional<QString> preset) { m_preset = std::move(preset); }
    // Tests: every upload gets this answer instead.
    void scriptUpload(std::optional<ScriptedAnswer> answer);

    static QString uploadPath() {
        return QStringLiteral("/v1_1/") + kAccount + QStringLiteral("/image/upload");
    }

private:
    ScriptedAnswer upload(const QByteArray& body);
    ScriptedAnswer deliver(const QString& path) const;

    LocalServerState& m_state;
    std::optional<QString> m_preset = kPreset;
    std::shared_ptr<ScriptedAnswer> m_scripted;
};

} // namespace qv::local
