#pragma once

#include "state/LocalAccount.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv::local {

// The accounts of the local server. Pseudos and e-mail addresses are unique without regard to case.
class LocalAccountStore {
public:
    using AccountPtr = std::shared_ptr<LocalAccount>;

    // Accounts the clients can make, by sign-up, as guests or through Facebook; those the server's
    // own options name are made beyond them.
    static constexpr qsizetype kMaxAccounts = 10000;
    void setMaxAccounts(qsizetype max) { m_maxAccounts = max; }

    // The new account a client asked for, or nothing with the server's exception type in
    // `errorType`.
    AccountPtr create(const QString& mail, const QString& pseudo, const QString& password,
                      QString* errorType = nullptr);
    // Creates the account, or gives an existing one of that pseudo a new password.
    AccountPtr createOrReset(const QString& pseudo, const QString& password);
    // Creates the account unless one of that pseudo exists, which is left as it is; `made` tells.
    AccountPtr createOnce(const QString& pseudo, const QString& password, bool* made = nullptr);

    // By pseudo or e-mail address.
    AccountPtr find(const QString& login) const;
    AccountPtr byPlayerID(qint64 playerID) const;
    QList<AccountPtr> all() const { return m_accounts; }
    // The two-letter countries of the accounts' profiles, read again only once an account is made or
    // read or noteProfileChanged() is called: the home counters ask on every client's refresh.
    QSet<QString> countries() const;
    // How many accounts each country has, by the same reading; "00" counts those without one.
    const QHash<QString, qint64>& countryCounts() const;
    // An account's country by the same reading, "00" for none; none for an id no account has.
    std::optional<QString> countryOf(qint64 playerID) const;
    void noteProfileChanged() { m_countries.reset(); }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
    // The counters toJson() keeps beside the accounts.
    QJsonObject countersJson() const {
        return {{"nextPlayerID", m_nextPlayerID}, {"nextGuest", m_nextGuest}};
    }
    // After a read: an account that was there before keeps its object, now holding what was read,
    // so that whoever holds it sees the account as it is.
    void keepObjectsOf(const QList<AccountPtr>& before);

    // Called with each account made (not with those read).
    void setOnMade(std::function<void(const AccountPtr&)> onMade) { m_onMade = std::move(onMade); }
    // The number the next guest's pseudo takes.
    qint64 takeGuestNumber();

private:
    AccountPtr make(const QString& mail, const QString& pseudo, const QString& password, QString* errorType);

    QList<AccountPtr> m_accounts;
    // By player ID: many calls look up every account they list, which must stay cheap at the bound.
    QHash<qint64, AccountPtr> m_byPlayerID;
    qsizetype m_maxAccounts = kMaxAccounts;
    qint64 m_nextPlayerID = 100001;
    qint64 m_nextGuest = 1;
    std::function<void(const AccountPtr&)> m_onMade;
    struct Countries {
        QHash<QString, qint64> counts;
        QHash<qint64, QString> byPlayerID;
    };
    const Countries& countriesRead() const;
    mutable std::optional<Countries> m_countries;
};

} // namespace qv::local
