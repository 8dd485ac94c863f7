#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// The accounts kept on the device, as the session uses them. The accounts manager implements it.
// Passwords and tokens handed over here go to the keyring, never to a clear-text store.
class StoredAccounts {
public:
    virtual ~StoredAccounts() = default;

    virtual std::optional<QString> getCurrentLogin() const = 0;
    virtual std::optional<QString> getCurrentPassword() const = 0;
    // Stores the account, or moves it to the front of the list, and saves the list.
    virtual void registerQuavindelAccount(const QString& login, const QString& password, qint64 playerID,
                                          const QString& server, bool hasPassword) = 0;
    virtual void registerFacebookAccount(const QString& login, const QString& facebookID,
                                         const QString& token, qint64 playerID, const QString& server) = 0;
    virtual void registerAppleAccount(const QString& appleUserID, const QString& pseudo, qint64 playerID,
                                      const QString& server) = 0;
    // Kept in memory for the current session only.
    virtual void setSessionPassword(const std::optional<QString>& password) = 0;
    // The current account signs in with Apple: it has no e-mail or password of its own here.
    virtual bool isLoggedWithApple() const { return false; }
    // The players of the accounts kept for the current server: the ones signed in with here.
    virtual QList<qint64> ownPlayerIDs() const { return {}; }
    // The current server's host changed.
    virtual void setServerWithServer(const QString& host) { Q_UNUSED(host); }
};

} // namespace qv
