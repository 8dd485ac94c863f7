#pragma once

#include "server/ContextInfo.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// What a successful sign-in gives its caller. The player stays the raw "playerInfo" object: the
// session builds its player record from it.
class LoginResult {
public:
    // Never fails: a missing or ill-typed value leaves its property absent (or false).
    static std::shared_ptr<LoginResult> fromDictionary(const QJsonObject& dictionary);

    // Never logged.
    std::optional<QString> sessionID() const { return m_sessionID; }
    // The developer privileges as the server enciphered them.
    std::optional<QString> privileges() const { return m_privileges; }
    std::optional<QJsonObject> playerInfo() const { return m_playerInfo; }
    ContextInfoPtr contextInfo() const { return m_contextInfo; }
    // The server created the player during this sign-in.
    bool accountCreated() const { return m_accountCreated; }

private:
    LoginResult() = default;

    std::optional<QString> m_sessionID;
    std::optional<QString> m_privileges;
    std::optional<QJsonObject> m_playerInfo;
    ContextInfoPtr m_contextInfo;
    bool m_accountCreated = false;
};

using LoginResultPtr = std::shared_ptr<const LoginResult>;

} // namespace qv
