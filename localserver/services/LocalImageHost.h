#pragma once

#include "core/GameServer.h"
#include "state/LocalPictureStore.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv::local {

class LocalServerState;

// Stands in for the outside image service on the game server's own loopback port: an upload that
// takes a signed-in player's own preset and a base64 JPEG, and the delivery of a stored picture at
// full size or scaled to a width. Pictures are kept with the chat's state.
class LocalImageHost : public QObject {
    Q_OBJECT
public:
    static inline const QString kAccount = QStringLiteral("velmora");
    static inline const QString kPreset = QStringLiteral("chat_local");
    // Larger uploads are refused.
    static constexpr qint64 kMaxBytes = LocalPictureStore::kMaxBytes;
    // Pictures with a longer side are refused; deliveries are at most this wide.
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxWidth = 2048;

    LocalImageHost(GameServer& server, LocalServerState& state);

    // The preset the player's contexts carry and the upload takes: the player's own, which works
    // while the player has a live session.
    QString presetFor(qint64 playerID);
    // Tests: every upload gets this answer instead.
    void scriptUpload(std::optional<ScriptedAnswer> answer);

    static QString uploadPath() {
        return QStringLiteral("/v1_1/") + kAccount + QStringLiteral("/image/upload");
    }

private:
    ScriptedAnswer upload(const QByteArray& body);
    ScriptedAnswer deliver(const QString& path);

    LocalServerState& m_state;
    QHash<qint64, QString> m_presets;
    QHash<QString, qint64> m_players;
    std::shared_ptr<ScriptedAnswer> m_scripted;
};

} // namespace qv::local
