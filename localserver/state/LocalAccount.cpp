#include "state/LocalAccount.h"

#include "model/CharacterSet.h"
#include "model/QVHelper.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace qv::local {

namespace {
// Slow on purpose: a copied data file gives no password away cheaply.
constexpr int kHashRounds = 20000;

// The password given to PBKDF2 is the digest's hex text, not its bytes, so letter case matters and
// callers lower it first. The salt is decoded from hex. The 32 bytes derived become 64 hex
// characters.
QString slowHash(const QString& salt, const QString& digest) {
    return QString::fromLatin1(
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digest.toLatin1(),
                                           QByteArray::fromHex(salt.toLatin1()), kHashRounds, 32)
            .toHex());
}

QString newSalt() {
    QByteArray bytes(16, Qt::Uninitialized);
    // fillRange counts 32-bit words, so the 16 bytes are 4 words; the buffer's size must stay a
    // multiple of 4 or its tail would be left unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// One round of SHA-256, as data files kept it before.
QString oldHash(const QString& salt, const QString& digest) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(QByteArray::fromHex(salt.toLatin1()) + digest.toLatin1()),
                                 QCryptographicHash::Sha256)
            .toHex());
}
} // namespace

bool sameHash(const QString& a, const QString& b) {
    // An empty hash matches nothing, not even another empty one.
    if (a.isEmpty() || a.size() != b.size())
        return false;
    unsigned differ = 0;
    // Differences are gathered over the whole length with no early exit, so the time taken does
    // not depend on where the first one lies.
    for (qsizetype k = 0; k < a.size(); ++k)
        differ |= unsigned(a.at(k).unicode() ^ b.at(k).unicode());
    return differ == 0;
}

QJsonObject LocalAccount::stat(qint64 playedDeals) {
    return QJsonObject{{"nbDealPlayed", playedDeals}};
}

QJsonObject LocalAccount::playerInfo(qint64 playedDeals) const {
    QJsonObject info{{"playerID", playerID}, {"pseudo", pseudo}};
    if (hasMail())
        info.insert("mail", mail);
    info.insert("credentialsMask", credentialsMask());
    info.insert("pseudoChange", !pseudoChanged);
    if (settings)
        info.insert("settings", *settings);
    QJsonObject shown = profile;
    shown.insert("avatarPresent", !avatar.isEmpty());
    shown.insert("serie", kSerie);
    info.insert("profile", shown);
    info.insert("stat", stat(playedDeals));
    return info;
}

bool LocalAccount::isPseudo(const QString& pseudo) {
    return pseudo.size() >= kMinPseudo && pseudo.size() <= kMaxPseudo &&
           QVHelper::string(pseudo, CharacterSet::pseudoCharacters());
}

bool LocalAccount::hasMail() const {
    return !mail.isEmpty() && !mail.endsWith(kGuestMailDomain, Qt::CaseInsensitive);
}

qint64 LocalAccount::credentialsMask() const {
    qint64 mask = 0;
    if (pseudo.isEmpty())
        mask |= 1;
    if (!hasMail())
        mask |= 2;
    if (passwordHash.isEmpty() || !ownPassword)
        mask |= 4;
    return mask;
}

QString LocalAccount::countryCode() const {
    const QString code = profile.value(QLatin1String("countryCode")).toString();
    // "00" is stored for no country and reads the same as a missing code.
    return code == QLatin1String("00") ? QString() : code;
}

QString LocalAccount::digestOf(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void LocalAccount::setPassword(const QString& password) {
    setDigest(digestOf(password));
}

// The salt must be renewed before hashing, since the hash is made with it. ownPassword is not
// touched here, so a caller that replaces a guest's password has to set it.
void LocalAccount::setDigest(const QString& sha256Hex) {
    salt = newSalt();
    passwordHash = slowHash(salt, sha256Hex.toLower());
    oldHashKind = false;
}

bool LocalAccount::checkPassword(const QString& password) {
    return checkPasswordDigest(digestOf(password));
}

bool LocalAccount::checkPasswordDigest(const QString& sha256Hex) {
    if (passwordHash.isEmpty())
        return false;
    const QString digest = sha256Hex.toLower();
    if (!oldHashKind)
        return sameHash(slowHash(salt, digest), passwordHash);
    if (!sameHash(oldHash(salt, digest), passwordHash))
        return false;
    // The digest has just been proved right, so it can be hashed again the slow way. This changes
    // the account in memory only; saving is left to the caller.
    setDigest(digest);
    return true;
}

QJsonObject LocalAccount::toJson() const {
    QJsonObject o{{"playerID", playerID},         {"pseudo", pseudo},   {"mail", mail}, {"salt", salt},
                  {"passwordHash", passwordHash}, {"ranking", ranking}, {"book", book}};
    o.insert("services", services);
    if (!ownPassword)
        o.insert("ownPassword", false);
    if (pseudoChanged)
        o.insert("pseudoChanged", true);
    if (!oldHashKind && !passwordHash.isEmpty())
        o.insert("hash", QStringLiteral("pbkdf2"));
    if (!profile.isEmpty())
        o.insert("profile", profile);
    if (settings)
        o.insert("settings", *settings);
    if (createdAt != 0)
        o.insert("createdAt", createdAt);
    if (!avatar.isEmpty())
        o.insert("avatar", QString::fromLatin1(avatar.toBase64()));
    return o;
}

std::optional<LocalAccount> LocalAccount::fromJson(const QJsonObject& o) {
    LocalAccount a;
    a.playerID = o.value("playerID").toInteger();
    a.pseudo = o.value("pseudo").toString();
    a.mail = o.value("mail").toString();
    a.salt = o.value("salt").toString();
    a.passwordHash = o.value("passwordHash").toString();
    a.ownPassword = o.value("ownPassword").toBool(true);
    a.pseudoChanged = o.value("pseudoChanged").toBool(false);
    a.oldHashKind = o.value("hash").toString() != QLatin1String("pbkdf2");
    if (a.playerID <= 0 || a.pseudo.isEmpty())
        return std::nullopt;
    if (o.value("settings").isString())
        a.settings = o.value("settings").toString();
    a.avatar = QByteArray::fromBase64(o.value("avatar").toString().toLatin1());
    a.ranking = o.value("ranking").toObject();
    a.book = o.value("book").toObject();
    a.services = o.value("services").toObject();
    a.profile = o.value("profile").toObject();
    a.createdAt = o.value("createdAt").toInteger();
    return a;
}

} // namespace qv::local
