#pragma once

#include <functional>

#include "core/GameServer.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;

// "loginFacebook" and "linkToFacebook" on the account store: Facebook ids linked to players, an
// unknown id signs in only when a player may be created (else 10168), a taken pseudo is refused
// (10119), an id linked to another player too (10131). Also "setPlayerAvatar" and
// "setPlayerInfoSettings", which a Facebook sign-in and share use, answering the whole player record.
// Install before the session routes, which extend the sign-in answers, and before the local server
// keeps the player's changes. Found on the server as its child.
class LocalFacebookRoutes : public QObject {
    Q_OBJECT
public:
    LocalFacebookRoutes(GameServer& server, LocalServerState& state);
    // "loginFacebook": the linked account, or a new one when the payload asks for it.
    ScriptedAnswer signIn(const RecordedRequest& request) const { return m_signIn(request); }

    // The Facebook names of ids, as Facebook would tell the service; a new player takes it.
    QHash<QString, QString> names;
    QHash<QString, qint64> linked; // Facebook id → player id
    // Test hook: the error code every picture change of the player is refused with, by player id.
    QHash<qint64, QString> avatarRefusals;
    // The player of a linked Facebook id whose token is the one its last sign-in or link gave.
    std::optional<qint64> playerWithToken(const QString& facebookID, const QString& token) const;
    // The player settings other than "SETTINGS", by player id then key.
    QHash<qint64, QHash<QString, QString>> playerSettings;

private:
    std::function<ScriptedAnswer(const RecordedRequest&)> m_signIn;
    LocalServerState& m_state;
    QHash<QString, QString> m_tokens; // Facebook id → its last token
};

} // namespace qv::local
