/*
 * Keeps the ordered list of signed-in accounts, split between two stores: the user defaults hold
 * the list as JSON text, the secret store holds passwords and tokens. Construction loads the list,
 * then asks for the secrets, whose answers fill the accounts in place and count down to ready().
 * Registering puts an account at the front, saves the list and brings its keyring entries in line.
 * Queries use either the front of the whole list or the first account of the targeted server, and
 * the two can differ. Changing an account object directly does not store it; that takes save()
 * and, for secrets, storeSecrets().
 */
#include "accounts/AccountsManager.h"

#include "platform/QVLog.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace qv {

const QString AccountsManager::kAccountsKey = QStringLiteral("QVAccounts");

namespace {

const QString kPasswordField = QStringLiteral("password");
const QString kTokenField = QStringLiteral("token");
// loadLegacy() reads the first four; "accounts" and "lastConnection" are just removed with them.
const QStringList kLegacyKeys{QStringLiteral("login"),    QStringLiteral("password"),
                              QStringLiteral("fbID"),     QStringLiteral("token"),
                              QStringLiteral("accounts"), QStringLiteral("lastConnection")};

// Holds the shared manager. As a static inside a function it exists from its first use, whichever
// of the three functions below comes first.
std::unique_ptr<AccountsManager>& instance() {
    static std::unique_ptr<AccountsManager> shared;
    return shared;
}

std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A value stored under the key with another type counts as absent; it is not converted to text.
std::optional<QString> legacyText(const UserDefaults& defaults, const QString& key) {
    const QVariant value = defaults.objectForKey(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// A legacy account has no server to send its secrets to: it stays out of the keyring.
bool hasKeyringPlace(const Account& account) {
    return account.playerID() >= 0 && !account.server().isEmpty();
}

} // namespace

AccountsManager& AccountsManager::sharedInstance() {
    // A reference to the holder, so the assignment below fills it. A manager installed earlier is
    // used as it is, and after resetShared() the next call builds a new one; references obtained
    // before a reset or an install must not be used afterwards.
    auto& shared = instance();
    if (!shared)
        shared = std::make_unique<AccountsManager>(UserDefaults::standard(), SecretStore::shared());
    return *shared;
}

void AccountsManager::installShared(std::unique_ptr<AccountsManager> manager) {
    instance() = std::move(manager);
}

void AccountsManager::resetShared() {
    instance().reset();
}

AccountsManager::AccountsManager(UserDefaults& defaults, SecretStore& secrets, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_secrets(secrets) {
    // The order matters: readSecrets() walks the list that load() fills, and skips a secret that
    // load() already found in the stored text.
    load();
    readSecrets();
}

// The password of player 42 on server S lies under "S/42/password". The kind of account is not
// part of the key, just as it is not part of isSameAccount().
QString AccountsManager::secretKey(const Account& account, const QString& field) {
    return account.server() + QLatin1Char('/') + QString::number(account.playerID()) + QLatin1Char('/') +
           field;
}

void AccountsManager::whenReady(QObject* context, std::function<void()> fn) {
    // When already ready, fn runs inside this call, so whatever it relies on must be set up
    // before. The flag has to be tested because ready() is not emitted again for late callers.
    if (m_ready) {
        fn();
        return;
    }
    connect(this, &AccountsManager::ready, context, std::move(fn), Qt::SingleShotConnection);
}

// ---- Loading ----

void AccountsManager::load() {
    const QVariant stored = m_defaults.objectForKey(kAccountsKey);
    // The old single-account keys count only while no text is stored under the list's key. Once
    // save() has run there is one, "[]" at the least, and an unreadable text does not lead back to
    // the old keys either.
    if (stored.typeId() != QMetaType::QString) {
        loadLegacy();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
    if (!document.isArray()) {
        QVLog::warning(QStringLiteral("accounts: the stored list is not readable"));
        return;
    }
    bool moved = false;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString reason;
        AccountPtr account =
            array.at(i).isObject() ? Account::fromJson(array.at(i).toObject(), &reason) : nullptr;
        if (!account) {
            // One bad entry must not cost the others: the next save would drop them all.
            QVLog::warning(QStringLiteral("accounts: entry %1 skipped (%2)")
                               .arg(i)
                               .arg(reason.isEmpty() ? QStringLiteral("not an object") : reason));
            continue;
        }
        if (account->password() || account->token())
            moved = true;
        m_accounts.append(account);
    }
    if (!moved)
        return;
    // Secrets found in the clear go to the keyring, and the text is written again without them.
    QVLog::info(QStringLiteral("accounts: secrets moved to the keyring"));
    // Accounts without a clear secret must be left out: both their fields are still absent here,
    // and storeSecrets() would remove the very keyring entries that readSecrets() is about to
    // load.
    for (const AccountPtr& account : std::as_const(m_accounts))
        if (account->password() || account->token())
            storeSecrets(*account);
    save();
}

void AccountsManager::loadLegacy() {
    const std::optional<QString> login = legacyText(m_defaults, QStringLiteral("login"));
    if (login && !login->isEmpty())
        m_legacyAccount = Account::quavindel(login, legacyText(m_defaults, QStringLiteral("password")), -1,
                                             QString(), true);
    // Checked second, so a complete Facebook pair wins over a login when both are stored. The
    // result goes to m_legacyAccount and not into the list; its id of -1 and empty server keep it
    // from matching any targeted account.
    const std::optional<QString> fbID = legacyText(m_defaults, QStringLiteral("fbID"));
    const std::optional<QString> token = legacyText(m_defaults, QStringLiteral("token"));
    if (fbID && !fbID->isEmpty() && token && !token->isEmpty())
        m_legacyAccount = Account::facebook(std::nullopt, fbID, token, -1, QString());
}

void AccountsManager::readSecrets() {
    const QList<AccountPtr> accounts = m_accounts;
    for (const AccountPtr& account : accounts) {
        if (!hasKeyringPlace(*account))
            continue;
        if (!account->password())
            readSecret(account, kPasswordField);
        if (account->type() == AccountType::Facebook && !account->token())
            readSecret(account, kTokenField);
    }
    // Nothing had to be asked for. No signal is needed, as this runs in the constructor, before
    // anyone can connect.
    if (m_pendingReads == 0)
        m_ready = true;
}

void AccountsManager::readSecret(const AccountPtr& account, const QString& field) {
    // Counted before the read starts, so that an answer arriving within read() finds itself in the
    // count.
    ++m_pendingReads;
    QPointer<AccountsManager> self(this);
    // A weak pointer, so that a pending read does not keep a removed or replaced account alive.
    // The QPointer does the same service for the manager itself.
    std::weak_ptr<Account> weak = account;
    m_secrets.read(secretKey(*account, field), [self, weak, field](const std::optional<QString>& value) {
        if (!self)
            return;
        if (const AccountPtr a = weak.lock(); a && value) {
            // A value set meanwhile is newer than the stored one.
            if (field == kPasswordField && !a->password())
                a->setPassword(value);
            else if (field == kTokenField && !a->token())
                a->setToken(value);
        }
        // Counted even when the account is gone or no value came; otherwise ready() would wait
        // forever for this read.
        self->secretAnswered();
    });
}

void AccountsManager::secretAnswered() {
    // With three reads open, the first two answers leave 2 and 1 and return; the third leaves 0
    // and emits. The m_ready test keeps the signal from being sent twice.
    if (--m_pendingReads > 0 || m_ready)
        return;
    m_ready = true;
    Q_EMIT ready();
}

// ---- Queries ----

QList<AccountPtr> AccountsManager::accountsForCurrentServer() const {
    // The order of the whole list is kept, so the first match is the account of this server that
    // was last put in front. Without a targeted server the result is empty, and the queries built
    // on it find nothing.
    QList<AccountPtr> out;
    if (!m_server)
        return out;
    for (const AccountPtr& account : m_accounts)
        if (account->server() == *m_server)
            out.append(account);
    return out;
}

QList<qint64> AccountsManager::ownPlayerIDs() const {
    QList<qint64> out;
    // Ids of 0 and below are left out. The contains() test is needed because load() takes over the
    // stored entries without looking for duplicates.
    for (const AccountPtr& account : accountsForCurrentServer())
        if (account->playerID() > 0 && !out.contains(account->playerID()))
            out.append(account->playerID());
    return out;
}

AccountPtr AccountsManager::currentAccountForServer() const {
    const QList<AccountPtr> accounts = accountsForCurrentServer();
    return accounts.isEmpty() ? nullptr : accounts.first();
}

AccountPtr AccountsManager::firstQuavindelAccount() const {
    for (const AccountPtr& account : accountsForCurrentServer())
        if (account->type() == AccountType::Quavindel)
            return account;
    return nullptr;
}

bool AccountsManager::isLoggedWithFacebook() const {
    // This asks the front of the whole list, while getCurrentLogin() asks the targeted server.
    // With a Facebook account of server X in front, a Quavindel account of server Y behind it and
    // Y targeted, this is true and getCurrentLogin() still gives the second account's login.
    const AccountPtr current = currentAccount();
    return current && current->type() == AccountType::Facebook;
}

bool AccountsManager::isLoggedWithApple() const {
    const AccountPtr current = currentAccount();
    return current && current->type() == AccountType::Apple;
}

std::optional<QString> AccountsManager::getCurrentLogin() const {
    const AccountPtr current = currentAccountForServer();
    if (!current || current->type() != AccountType::Quavindel)
        return std::nullopt;
    return current->login();
}

std::optional<QString> AccountsManager::getCurrentPassword() const {
    const AccountPtr current = currentAccountForServer();
    if (!current || current->type() != AccountType::Quavindel)
        return std::nullopt;
    return current->password();
}

std::optional<QString> AccountsManager::getCurrentAppleUserID() const {
    const AccountPtr current = currentAccount();
    if (!current || current->type() != AccountType::Apple)
        return std::nullopt;
    return current->appleUserID();
}

bool AccountsManager::currentHasPassword() const {
    const AccountPtr current = currentAccount();
    // Answers from the stored flag, not from the password itself, which may be absent here when
    // the keyring gave none.
    return current && current->hasPassword();
}

// Finds by player id and server, not by pointer, so a separately built account object finds its
// entry in the list.
qsizetype AccountsManager::indexOf(const Account& account) const {
    for (qsizetype i = 0; i < m_accounts.size(); ++i)
        if (m_accounts.at(i)->isSameAccount(account))
            return i;
    return -1;
}

// ---- Changes ----

void AccountsManager::registerQuavindelAccount(const std::optional<QString>& login,
                                               const std::optional<QString>& password, qint64 playerID,
                                               const QString& server, bool hasPassword) {
    registerAccount(Account::quavindel(login, password, playerID, server, hasPassword));
}

void AccountsManager::registerFacebookAccount(const std::optional<QString>& login,
                                              const std::optional<QString>& fbID,
                                              const std::optional<QString>& token, qint64 playerID,
                                              const QString& server) {
    registerAccount(Account::facebook(login, fbID, token, playerID, server));
}

void AccountsManager::registerAppleAccount(const QString& appleUserID, const QString& pseudo, qint64 playerID,
                                           const QString& server) {
    registerAccount(Account::apple(appleUserID, pseudo, playerID, server));
}

void AccountsManager::registerQuavindelAccount(const QString& login, const QString& password, qint64 playerID,
                                               const QString& server, bool hasPassword) {
    // nonEmpty() also selects the overload: its optional results reach the one that registers,
    // where plain strings would call this one again.
    registerQuavindelAccount(nonEmpty(login), nonEmpty(password), playerID, server, hasPassword);
}

void AccountsManager::registerFacebookAccount(const QString& login, const QString& facebookID,
                                              const QString& token, qint64 playerID, const QString& server) {
    registerFacebookAccount(nonEmpty(login), nonEmpty(facebookID), nonEmpty(token), playerID, server);
}

void AccountsManager::registerAccount(const AccountPtr& account) {
    // An entry with the same player and server is replaced whole, even by one of another kind.
    // Nothing is carried over from it, so the new account must bring all that is to be kept.
    const qsizetype old = indexOf(*account);
    if (old >= 0)
        m_accounts.removeAt(old);
    m_accounts.prepend(account);
    save();
    // Same identity, same keys: what the new entry lacks is removed with them.
    storeSecrets(*account);
    removeLegacyKeys();
}

void AccountsManager::setCurrentLogin(qint64 playerID, const std::optional<QString>& login) {
    const AccountPtr current = currentAccount();
    // A call for a player who is not in front, or whose server is not the targeted one, changes
    // nothing.
    if (!current || current->playerID() != playerID || !m_server || current->server() != *m_server)
        return;
    current->setLogin(login);
    save();
}

void AccountsManager::setCurrentPassword(qint64 playerID, const std::optional<QString>& password) {
    const AccountPtr current = currentAccount();
    if (!current || current->playerID() != playerID || !m_server || current->server() != *m_server)
        return;
    current->setPassword(password);
    // Set even when the given password is absent; storeSecrets() then removes the keyring entry
    // while the flag says that the account has a password.
    current->setHasPassword(true);
    save();
    storeSecrets(*current);
}

void AccountsManager::setCurrentAccount(const AccountPtr& account, bool save) {
    const qsizetype index = account ? indexOf(*account) : -1;
    if (index < 0)
        return;
    m_accounts.removeAt(index);
    // The caller's object takes the place of the one found, so later changes to that object reach
    // the list.
    m_accounts.prepend(account);
    // The parameter hides the method of the same name, hence this->. With false, the new order
    // stays in memory until some later save().
    if (save)
        this->save();
}

bool AccountsManager::removeAccount(const AccountPtr& account) {
    const qsizetype index = account ? indexOf(*account) : -1;
    if (index < 0)
        return false;
    // Holding the list's own entry keeps it alive for forgetSecrets(), which derives the keyring
    // keys from it.
    const AccountPtr removed = m_accounts.takeAt(index);
    save();
    forgetSecrets(*removed);
    return true;
}

void AccountsManager::reset() {
    // Must come before the list is cleared, since the keys to remove are built from its accounts.
    // The legacy account, the targeted server and the session password are left as they are.
    for (const AccountPtr& account : std::as_const(m_accounts))
        forgetSecrets(*account);
    m_defaults.removeObjectForKey(kAccountsKey);
    m_defaults.synchronize();
    m_accounts.clear();
}

void AccountsManager::save() {
    QJsonArray array;
    for (const AccountPtr& account : std::as_const(m_accounts))
        array.append(account->toJson());
    // Stored as text because load() accepts no other type under this key. toJson() has already
    // left the secrets out.
    m_defaults.setString(kAccountsKey,
                         QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    m_defaults.synchronize();
}

void AccountsManager::removeLegacyKeys() {
    m_legacyAccount = nullptr;
    for (const QString& key : kLegacyKeys)
        m_defaults.removeObjectForKey(key);
    m_defaults.synchronize();
}

void AccountsManager::storeSecrets(const Account& account) {
    if (!hasKeyringPlace(account))
        return;
    // An absent value removes its key, so the keyring mirrors the account. Call this only once the
    // account's secrets are known, or a stored one is lost.
    const auto put = [this, &account](const QString& field, const std::optional<QString>& value) {
        if (value)
            m_secrets.write(secretKey(account, field), *value);
        else
            m_secrets.remove(secretKey(account, field));
    };
    put(kPasswordField, account.password());
    put(kTokenField, account.token());
}

void AccountsManager::forgetSecrets(const Account& account) {
    if (!hasKeyringPlace(account))
        return;
    // Both keys are removed whatever the kind and whatever is known here, as a secret that could
    // not be read may still be stored.
    m_secrets.remove(secretKey(account, kPasswordField));
    m_secrets.remove(secretKey(account, kTokenField));
}

} // namespace qv
