/*
 * Makes the salts, hashes and passwords of private runs and checks what a player types against
 * them. A run may hold a generated password in plain text, a slow hash, or an old hash that is
 * replaced at the first right password. The check therefore writes to the store's list, and
 * sometimes to the data file.
 */
#include "services/LocalPrivatePasswords.h"
#include "services/LocalPrivateStore.h"
#include "state/LocalAccount.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>

namespace qv::local {

namespace passwords {

namespace {
// Slow on purpose: a copied data file gives no password away cheaply.
constexpr int kHashRounds = 20000;

} // namespace

// The 32 derived bytes become 64 hex characters. The salt goes in as its text, not decoded from
// hex.
QString hashOf(const QString& salt, const QString& password) {
    return QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                                  password.toUtf8(), salt.toUtf8(),
                                                                  kHashRounds, 32)
                                   .toHex());
}

QString oldHashOf(const QString& salt, const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Two 64-bit numbers make 16 random bytes, written as 32 hex characters.
QString newSalt() {
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
}

// The alphabet has 32 characters, without l, o, 0 and 1, which are easily misread; "sizeof
// alphabet - 1" leaves out the closing null.
QString newPassword() {
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    QString out;
    for (int k = 0; k < 12; ++k)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return out;
}

} // namespace passwords

bool LocalPrivateStore::passwordOpens(const QString& tournamentID, const QString& password) {
    load();
    const Run* run = runByID(tournamentID);
    return run && checkPassword(*run, password);
}

// The run is looked up again by number because the caller's is const and its hash may be rewritten
// here.
bool LocalPrivateStore::checkPassword(const Run& found, const QString& password) {
    const auto it =
        std::find_if(m_runs.begin(), m_runs.end(), [&](const Run& r) { return r.number == found.number; });
    if (it == m_runs.end())
        return false;
    Run& run = *it;
    // A generated run's hash is made when first needed, not for every run at each start.
    if (run.passwordHash.isEmpty() && !run.generatedPassword.isEmpty()) {
        run.salt = passwords::newSalt();
        run.passwordHash = passwords::hashOf(run.salt, run.generatedPassword);
    }
    // Without any hash no password fits, not even an empty one.
    if (run.passwordHash.isEmpty())
        return false;
    if (!run.oldHash)
        return sameHash(passwords::hashOf(run.salt, password), run.passwordHash);
    if (!sameHash(passwords::oldHashOf(run.salt, password), run.passwordHash))
        return false;
    // Kept from now on as the slow hash.
    run.salt = passwords::newSalt();
    run.passwordHash = passwords::hashOf(run.salt, password);
    run.oldHash = false;
    // A generated run is not saved for this: the file holds its password, not its hash.
    if (run.number > kGenerated)
        save();
    return true;
}

// Empty for an unknown run and for one known only by its hash, which cannot be turned back.
std::optional<QString> LocalPrivateStore::generatedPassword(const QString& tournamentID) {
    load();
    const Run* run = runByID(tournamentID);
    if (!run || run->generatedPassword.isEmpty())
        return std::nullopt;
    return run->generatedPassword;
}

} // namespace qv::local
