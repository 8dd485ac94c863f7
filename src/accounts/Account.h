#pragma once

#include "accounts/AccountType.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Account;
using AccountPtr = std::shared_ptr<Account>;

// One account that signed in on this machine. Built by kind; its identity is its player id and
// server host, whatever its kind.
class Account {
public:
    static AccountPtr quavindel(const std::optional<QString>& login, const std::optional<QString>& password,
                                qint64 playerID, const QString& server, bool hasPassword);
    static AccountPtr facebook(const std::optional<QString>& login, const std::optional<QString>& fbID,
                               const std::optional<QString>& token, qint64 playerID, const QString& server);
    static AccountPtr apple(const QString& appleUserID, const QString& pseudo, qint64 playerID,
                            const QString& server);

    // Nothing, with the reason, for an object the stored form does not allow. A "password" or
    // "token" member is read too, so that an old clear-text entry can move to the keyring.
    static AccountPtr fromJson(const QJsonObject& object, QString* reason = nullptr);
    // The stored form without "password" and "token": those live in the keyring.
    QJsonObject toJson() const;

    bool isSameAccount(const Account& other) const {
        return m_playerID == other.m_playerID && m_server == other.m_server;
    }

    AccountType type() const { return m_type; }
    const std::optional<QString>& login() const { return m_login; }
    void setLogin(const std::optional<QString>& v) { m_login = v; }
    const std::optional<QString>& password() const { return m_password; }
    void setPassword(const std::optional<QString>& v) { m_password = v; }
    const std::optional<QString>& fbID() const { return m_fbID; }
    const std::optional<QString>& token() const { return m_token; }
    void setToken(const std::optional<QString>& v) { m_token = v; }
    qint64 playerID() const { return m_playerID; }
    const QString& server() const { return m_server; }
    bool hasPassword() const { return m_hasPassword; }
    void setHasPassword(bool v) { m_hasPassword = v; }
    const std::optional<QString>& appleUserID() const { return m_appleUserID; }

private:
    AccountType m_type = AccountType::Quavindel;
    std::optional<QString> m_login;
    std::optional<QString> m_password;
    std::optional<QString> m_fbID;
    std::optional<QString> m_token;
    qint64 m_playerID = -1;
    QString m_server;
    bool m_hasPassword = false;
    std::optional<QString> m_appleUserID;
};

} // namespace qv
