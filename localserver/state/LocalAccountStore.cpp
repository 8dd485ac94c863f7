#include "state/LocalAccountStore.h"

#include "platform/Clock.h"

#include <QHash>
#include <QJsonArray>

namespace qv::local {

namespace {
// Empty text matches nothing, so accounts without a mail address do not count as sharing one, and
// an empty login finds no account.
bool same(const QString& a, const QString& b) {
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}
LocalAccountStore::AccountPtr refuse(QString* errorType, const char* type) {
    if (errorType)
        *errorType = QString::fromLatin1(type);
    return nullptr;
}
} // namespace

LocalAccountStore::AccountPtr LocalAccountStore::create(const QString& mail, const QString& pseudo,
                                                        const QString& password, QString* errorType) {
    // Else a client that makes account after account fills the data file.
    if (m_accounts.size() >= m_maxAccounts)
        return refuse(errorType, "PRESENCE_TOO_MANY_PLAYER_FOR_DEVICE");
    return make(mail, pseudo, password, errorType);
}

LocalAccountStore::AccountPtr LocalAccountStore::make(const QString& mail, const QString& pseudo,
                                                      const QString& password, QString* errorType) {
    if (!mail.contains(QLatin1Char('@')))
        return refuse(errorType, "PRESENCE_BAD_FORMAT_LOGIN");
    if (pseudo.trimmed().isEmpty() || pseudo.contains(QLatin1Char('@')))
        return refuse(errorType, "PRESENCE_BAD_FORMAT_PSEUDO");
    if (password.isEmpty())
        return refuse(errorType, "PRESENCE_BAD_FORMAT_PASSWORD");
    for (const AccountPtr& a : std::as_const(m_accounts)) {
        if (same(a->mail, mail))
            return refuse(errorType, "PRESENCE_ALREADY_USED_LOGIN");
        if (same(a->pseudo, pseudo))
            return refuse(errorType, "PRESENCE_ALREADY_USED_PSEUDO");
    }
    auto account = std::make_shared<LocalAccount>();
    account->playerID = m_nextPlayerID++;
    account->pseudo = pseudo;
    account->mail = mail;
    account->setPassword(password);
    account->createdAt = Clock::now().toMSecsSinceEpoch();
    m_accounts.append(account);
    m_byPlayerID.insert(account->playerID, account);
    m_countries.reset();
    if (m_onMade)
        m_onMade(account);
    return account;
}

LocalAccountStore::AccountPtr LocalAccountStore::createOrReset(const QString& pseudo,
                                                               const QString& password) {
    if (AccountPtr existing = find(pseudo)) {
        existing->setPassword(password);
        return existing;
    }
    return make(pseudo.toLower() + QStringLiteral("@localhost"), pseudo, password, nullptr);
}

LocalAccountStore::AccountPtr LocalAccountStore::createOnce(const QString& pseudo, const QString& password,
                                                            bool* made) {
    AccountPtr existing = find(pseudo);
    if (made)
        *made = !existing;
    return existing ? existing
                    : make(pseudo.toLower() + QStringLiteral("@localhost"), pseudo, password, nullptr);
}

LocalAccountStore::AccountPtr LocalAccountStore::find(const QString& login) const {
    for (const AccountPtr& a : m_accounts)
        if (same(a->pseudo, login) || same(a->mail, login))
            return a;
    return nullptr;
}

QSet<QString> LocalAccountStore::countries() const {
    QSet<QString> out;
    const QHash<QString, qint64>& counts = countryCounts();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key().size() == 2)
            out.insert(it.key());
    return out;
}

const QHash<QString, qint64>& LocalAccountStore::countryCounts() const {
    return countriesRead().counts;
}

std::optional<QString> LocalAccountStore::countryOf(qint64 playerID) const {
    const Countries& read = countriesRead();
    const auto it = read.byPlayerID.constFind(playerID);
    return it == read.byPlayerID.cend() ? std::nullopt : std::optional<QString>(*it);
}

const LocalAccountStore::Countries& LocalAccountStore::countriesRead() const {
    if (!m_countries) {
        m_countries.emplace();
        for (const AccountPtr& a : m_accounts) {
            const QString code = a->countryCode().isEmpty() ? QStringLiteral("00") : a->countryCode();
            ++m_countries->counts[code];
            // The first of an ID is the one found, as by byPlayerID().
            if (!m_countries->byPlayerID.contains(a->playerID))
                m_countries->byPlayerID.insert(a->playerID, code);
        }
    }
    return *m_countries;
}

LocalAccountStore::AccountPtr LocalAccountStore::byPlayerID(qint64 playerID) const {
    return m_byPlayerID.value(playerID);
}

// With "Guest1" already taken and the counter at 1, this returns 2 and leaves the counter at 3.
// The number is used up even if no account is made with it.
qint64 LocalAccountStore::takeGuestNumber() {
    // A pseudo taken by hand is passed over, at most once per account.
    while (find(QStringLiteral("Guest%1").arg(m_nextGuest)))
        ++m_nextGuest;
    return m_nextGuest++;
}

QJsonObject LocalAccountStore::toJson() const {
    QJsonArray list;
    for (const AccountPtr& a : m_accounts)
        list.append(a->toJson());
    return QJsonObject{{"nextPlayerID", m_nextPlayerID}, {"nextGuest", m_nextGuest}, {"accounts", list}};
}

void LocalAccountStore::fromJson(const QJsonObject& object) {
    m_accounts.clear();
    m_byPlayerID.clear();
    m_countries.reset();
    m_nextPlayerID = std::max<qint64>(object.value("nextPlayerID").toInteger(), 100001);
    m_nextGuest = std::max<qint64>(object.value("nextGuest").toInteger(), 1);
    for (const QJsonValue& v : object.value("accounts").toArray()) {
        if (const auto account = LocalAccount::fromJson(v.toObject())) {
            m_accounts.append(std::make_shared<LocalAccount>(*account));
            // The first of an ID is the one found, as before.
            if (!m_byPlayerID.contains(account->playerID))
                m_byPlayerID.insert(account->playerID, m_accounts.last());
            m_nextPlayerID = std::max(m_nextPlayerID, account->playerID + 1);
        }
    }
}

void LocalAccountStore::keepObjectsOf(const QList<AccountPtr>& before) {
    QHash<qint64, AccountPtr> held;
    for (const AccountPtr& a : before)
        held.insert(a->playerID, a);
    for (AccountPtr& a : m_accounts)
        if (const AccountPtr old = held.value(a->playerID)) {
            *old = *a;
            if (m_byPlayerID.value(a->playerID) == a)
                m_byPlayerID.insert(a->playerID, old);
            a = old;
        }
}

} // namespace qv::local
