/*
 * Builds account objects from the values of a sign-in or from a stored JSON object, and turns them
 * back into JSON. The three factories set the members of their kind and leave the rest at the
 * defaults of the class. Reading checks the required members first and gives a null pointer with a
 * short reason at the first mismatch, so a caller gets a complete account or none. Reading and
 * writing differ on purpose: secrets are accepted on the way in but left out on the way out.
 */
#include "accounts/Account.h"

namespace qv {

namespace {

const QString kType = QStringLiteral("type");
const QString kLogin = QStringLiteral("login");
const QString kPassword = QStringLiteral("password");
const QString kFbID = QStringLiteral("fbID");
const QString kToken = QStringLiteral("token");
const QString kPlayerID = QStringLiteral("playerID");
const QString kServer = QStringLiteral("server");
const QString kHasPassword = QStringLiteral("hasPassword");
const QString kAppleUserID = QStringLiteral("appleUserID");

// Missing or null: absent; a string: the value; anything else refuses the object.
bool optionalText(const QJsonObject& object, const QString& key, std::optional<QString>* out) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    *out = value.toString();
    return true;
}

// An absent value leaves its key out instead of writing null. optionalText() takes a missing key
// as absent, so the account reads back the same.
void putOptional(QJsonObject& object, const QString& key, const std::optional<QString>& value) {
    if (value)
        object.insert(key, *value);
}

// Lets a check fail in one statement: it fills the reason when the caller asked for one and gives
// the null account to return.
AccountPtr refuse(QString* reason, const char* why) {
    if (reason)
        *reason = QString::fromLatin1(why);
    return nullptr;
}

} // namespace

AccountPtr Account::quavindel(const std::optional<QString>& login, const std::optional<QString>& password,
                              qint64 playerID, const QString& server, bool hasPassword) {
    auto a = std::make_shared<Account>();
    a->m_type = AccountType::Quavindel;
    a->m_login = login;
    a->m_password = password;
    a->m_playerID = playerID;
    a->m_server = server;
    a->m_hasPassword = hasPassword;
    return a;
}

AccountPtr Account::facebook(const std::optional<QString>& login, const std::optional<QString>& fbID,
                             const std::optional<QString>& token, qint64 playerID, const QString& server) {
    auto a = std::make_shared<Account>();
    a->m_type = AccountType::Facebook;
    a->m_login = login;
    a->m_fbID = fbID;
    a->m_token = token;
    a->m_playerID = playerID;
    a->m_server = server;
    // The flag is fixed to true here and in apple(), although m_password stays absent; with
    // quavindel() the caller decides it.
    a->m_hasPassword = true;
    return a;
}

AccountPtr Account::apple(const QString& appleUserID, const QString& pseudo, qint64 playerID,
                          const QString& server) {
    auto a = std::make_shared<Account>();
    a->m_type = AccountType::Apple;
    a->m_login = pseudo;
    a->m_appleUserID = appleUserID;
    a->m_playerID = playerID;
    a->m_server = server;
    a->m_hasPassword = true;
    return a;
}

AccountPtr Account::fromJson(const QJsonObject& object, QString* reason) {
    const QJsonValue type = object.value(kType);
    if (!type.isString())
        return refuse(reason, "no type");
    const std::optional<AccountType> kind = accountTypeFromRawValue(type.toString());
    if (!kind)
        return refuse(reason, "unknown type");
    const QJsonValue playerID = object.value(kPlayerID);
    // JSON numbers may carry a fraction. For 12.5, toInteger() falls back to 0, and 12.5 != 0
    // refuses the entry; 12 gives 12 on both sides and passes. A text such as "12" already fails
    // isDouble().
    if (!playerID.isDouble() || playerID.toDouble() != double(playerID.toInteger()))
        return refuse(reason, "no integer player id");
    const QJsonValue server = object.value(kServer);
    if (!server.isString())
        return refuse(reason, "no server");
    const QJsonValue hasPassword = object.value(kHasPassword);
    if (!hasPassword.isBool())
        return refuse(reason, "no password flag");
    auto a = std::make_shared<Account>();
    a->m_type = *kind;
    a->m_playerID = playerID.toInteger();
    a->m_server = server.toString();
    a->m_hasPassword = hasPassword.toBool();
    // The members are written straight into the new account. When one has the wrong type the
    // half-filled object is dropped with its pointer, so nobody sees it.
    if (!optionalText(object, kLogin, &a->m_login) || !optionalText(object, kPassword, &a->m_password) ||
        !optionalText(object, kFbID, &a->m_fbID) || !optionalText(object, kToken, &a->m_token) ||
        !optionalText(object, kAppleUserID, &a->m_appleUserID))
        return refuse(reason, "member of the wrong type");
    return a;
}

QJsonObject Account::toJson() const {
    QJsonObject o{{kType, accountTypeRawValue(m_type)},
                  {kPlayerID, m_playerID},
                  {kServer, m_server},
                  {kHasPassword, m_hasPassword}};
    putOptional(o, kLogin, m_login);
    putOptional(o, kFbID, m_fbID);
    putOptional(o, kAppleUserID, m_appleUserID);
    return o;
}

} // namespace qv
