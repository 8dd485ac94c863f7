#pragma once

#include "accounts/Account.h"
#include "session/StoredAccounts.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class SecretStore;
class UserDefaults;

// The accounts that signed in on this machine, the current one first. The list is kept in the user
// default "QVAccounts" without passwords and tokens; those live in the keyring, one key per server,
// player and field, read back at creation. The manager is ready once the keyring has answered
// every read; a keyring that refuses leaves the secret absent.
class AccountsManager : public QObject, public StoredAccounts {
    Q_OBJECT
public:
    static const QString kAccountsKey;

    static AccountsManager& sharedInstance();
    static void installShared(std::unique_ptr<AccountsManager> manager);
    static void resetShared();

    AccountsManager(UserDefaults& defaults, SecretStore& secrets, QObject* parent = nullptr);

    bool isReady() const { return m_ready; }
    // Runs fn once ready: at once when already so, else when the last read answers (not at all
    // when the context went first).
    void whenReady(QObject* context, std::function<void()> fn);

    // The keyring key of one secret field of an account.
    static QString secretKey(const Account& account, const QString& field);

    const QList<AccountPtr>& accounts() const { return m_accounts; }
    const std::optional<QString>& server() const { return m_server; }
    std::optional<QString> sessionPassword() const { return m_sessionPassword; }
    void setSessionPassword(const std::optional<QString>& password) override { m_sessionPassword = password; }
    void setServerWithServer(const QString& host) override { m_server = host; }

    int numberOfAccounts() const { return int(accountsForCurrentServer().size()); }
    QList<qint64> ownPlayerIDs() const override;
    QList<AccountPtr> accountsForCurrentServer() const;
    // The first account of the whole list, whatever its server.
    AccountPtr currentAccount() const { return m_accounts.isEmpty() ? nullptr : m_accounts.first(); }
    // The first account of the targeted server: the one signed in with at start-up.
    AccountPtr currentAccountForServer() const;
    // Of the targeted server only, so that a password is offered to no other server.
    AccountPtr firstQuavindelAccount() const;
    AccountPtr legacyAccount() const { return m_legacyAccount; }

    void registerQuavindelAccount(const std::optional<QString>& login, const std::optional<QString>& password,
                                  qint64 playerID, const QString& server, bool hasPassword);
    void registerFacebookAccount(const std::optional<QString>& login, const std::optional<QString>& fbID,
                                 const std::optional<QString>& token, qint64 playerID, const QString& server);
    void registerAppleAccount(const QString& appleUserID, const QString& pseudo, qint64 playerID,
                              const QString& server) override;

    bool isLoggedWithFacebook() const;
    bool isLoggedWithApple() const override;
    // Of the first account of the targeted server, when it is a password account: reconnection
    // sends them, so they never come from another server's account.
    std::optional<QString> getCurrentLogin() const override;
    std::optional<QString> getCurrentPassword() const override;
    std::optional<QString> getCurrentAppleUserID() const;
    bool currentHasPassword() const;

    // Change the front account only when it is this player's on the targeted server.
    void setCurrentLogin(qint64 playerID, const std::optional<QString>& login);
    void setCurrentPassword(qint64 playerID, const std::optional<QString>& password);
    void setCurrentAccount(const AccountPtr& account, bool save);
    bool removeAccount(const AccountPtr& account);
    void reset();
    void save();
    void removeLegacyKeys();

    // StoredAccounts: the session hands texts over; an empty one is absent.
    void registerQuavindelAccount(const QString& login, const QString& password, qint64 playerID,
                                  const QString& server, bool hasPassword) override;
    void registerFacebookAccount(const QString& login, const QString& facebookID, const QString& token,
                                 qint64 playerID, const QString& server) override;

Q_SIGNALS:
    void ready();

private:
    void load();
    void loadLegacy();
    void readSecrets();
    void readSecret(const AccountPtr& account, const QString& field);
    void secretAnswered();
    void registerAccount(const AccountPtr& account);
    // Writes the account's password and token, removes the absent ones.
    void storeSecrets(const Account& account);
    void forgetSecrets(const Account& account);
    qsizetype indexOf(const Account& account) const;

    UserDefaults& m_defaults;
    SecretStore& m_secrets;
    QList<AccountPtr> m_accounts;
    std::optional<QString> m_server;
    std::optional<QString> m_sessionPassword;
    AccountPtr m_legacyAccount;
    int m_pendingReads = 0;
    bool m_ready = false;
};

} // namespace qv
