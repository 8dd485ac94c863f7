/*
 * Registers the "player" handlers that read or change an account's pseudo, mail, password and
 * profile, and that tell which addresses belong to an account. A handler that needs the caller's
 * account resolves it from the request first; one that changes it makes its checks before the
 * first write and then saves the state. The helpers above the constructor build the common answers
 * and decide whether a login belongs to somebody else, so a player can send his own again. The
 * handlers keep a reference to the state, which must outlive the server's routes.
 */
#include "services/LocalCredentialRoutes.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include "model/Crypto.h"
#include "model/QVHelper.h"
#include "platform/Config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace qv::local {

namespace {

const QString kPlayer = QStringLiteral("player");
// More addresses than a contact list sends at once are refused.
constexpr qsizetype kMaxCheckedEmails = 1000;
// The account's own limit, so that what is accepted here and what the account allows cannot drift
// apart.
constexpr qsizetype kMaxMail = LocalAccount::kMaxMail;

// Both texts are read as Latin-1, so pass plain ASCII literals: the bytes of a UTF-8 accent would
// come out as separate characters.
ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), QString::fromLatin1(message));
}

// The whole record, profile included, as the sign-in gives it: the client puts it in place of the
// one it holds.
QJsonObject playerRecord(const LocalServerState& state, const LocalAccount& account) {
    QJsonObject info = state.playerInfoOf(account);
    // An account with no pseudo yet gives no "pseudo" key at all, rather than an empty text.
    if (account.pseudo.isEmpty())
        info.remove(QStringLiteral("pseudo"));
    return info;
}

// Answers setCredentials, changePlayerPseudo and linkToApple. setPlayerProfile and getPlayerInfo
// send playerInfoOf directly, so there the key of an empty pseudo is not removed.
ScriptedAnswer playerAnswer(const LocalServerState& state, const LocalAccount& account) {
    return ScriptedAnswer::data(QJsonObject{{"playerInfo", playerRecord(state, account)}});
}

// Taken by another account than `self`.
bool takenByOther(LocalServerState& state, const QString& login, const LocalAccountStore::AccountPtr& self) {
    // An empty login belongs to nobody and needs no lookup. Refusing an empty value is the
    // caller's part, as checkCredentials and changePlayerMail do.
    if (login.isEmpty())
        return false;
    const auto other = state.accounts().find(login);
    // Accounts are compared by playerID, so a player's own login is not a clash. With a null
    // `self` whoever holds it counts as another: player 5 asking about his own mail gets false,
    // the same question without a session gets true.
    return other && (!self || other->playerID != self->playerID);
}

} // namespace

// The server is the QObject parent and deletes this object with itself. The handlers capture the
// state and not `this`.
LocalCredentialRoutes::LocalCredentialRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    const auto handle = [&server](const char* endPoint, GameServer::Handler handler) {
        server.addRoute(kPlayer, QString::fromLatin1(endPoint), std::move(handler));
    };

    handle("checkCredentials", [&state](const RecordedRequest& r) {
        // May be null: the question is answered without a known session too, and takenByOther then
        // counts each holder as another.
        const auto self = state.accountFor(r);
        const QJsonObject in = r.json();
        // A pseudo the change would refuse is told as such, not as one already taken.
        if (in.contains(QLatin1String("pseudo")) &&
            !LocalAccount::isPseudo(in.value(QLatin1String("pseudo")).toString().trimmed()))
            return refusal("PRESENCE_BAD_FORMAT_PSEUDO", "invalid pseudo");
        // One flag for both keys, so the answer does not tell which one failed: a free mail with a
        // taken pseudo gives false. A request with neither key gives true.
        bool free = true;
        for (const char* key : {"mail", "pseudo"}) {
            const QString value = in.value(QLatin1String(key)).toString().trimmed();
            // A key left out is skipped, but one sent empty is not free. A value that is not a
            // string reads as empty and ends the same way.
            if (in.contains(QLatin1String(key)) && (value.isEmpty() || takenByOther(state, value, self)))
                free = false;
        }
        return ScriptedAnswer::data(QJsonObject{{"result", free}});
    });
    handle("setCredentials", [&state](const RecordedRequest& r) {
        const auto account = state.accountFor(r);
        if (!account)
            return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
        const QJsonObject in = r.json();
        const QString mail = in.value(QLatin1String("mail")).toString().trimmed();
        const QString pseudo = in.value(QLatin1String("pseudo")).toString().trimmed();
        // Only what the account lacks: an address or password it has changes with the password, on
        // the calls that ask it, so that an open session alone never takes the account.
        const qint64 lacking = account->credentialsMask();
        // A set bit means the account still lacks that credential: 1 the pseudo, 2 the mail, 4 the
        // password. With a mask of 6 a request for mail and password goes on, while one that also
        // carries a pseudo is refused whole, the mail and password included.
        if ((in.contains(QLatin1String("pseudo")) && !(lacking & 1)) ||
            (in.contains(QLatin1String("mail")) && !(lacking & 2)) ||
            (in.contains(QLatin1String("password")) && !(lacking & 4)))
            return refusal("COMMON_PARAMETER_NOT_VALID", "credentials already set");
        // The size is taken after trimming and counts UTF-16 units. A request without a mail reads
        // as an empty text and passes.
        if (mail.size() > kMaxMail)
            return refusal("COMMON_PARAMETER_NOT_VALID", "mail too long");
        if (in.contains(QLatin1String("pseudo"))) {
            // The format comes before the lookup, so a malformed pseudo is reported as malformed
            // even if it could also be found.
            if (!LocalAccount::isPseudo(pseudo))
                return refusal("PRESENCE_BAD_FORMAT_PSEUDO", "invalid pseudo");
            if (takenByOther(state, pseudo, account))
                return refusal("PRESENCE_ALREADY_USED_PSEUDO", "pseudo already used");
        }
        if (in.contains(QLatin1String("mail")) && takenByOther(state, mail, account))
            return refusal("PRESENCE_ALREADY_USED_LOGIN", "mail already used");
        // Writing starts only here, after the last refusal. Were the pseudo assigned next to its
        // own checks, a refused mail would leave the account half changed.
        if (in.contains(QLatin1String("pseudo")))
            account->pseudo = pseudo;
        if (in.contains(QLatin1String("mail")))
            account->mail = mail;
        if (in.contains(QLatin1String("password"))) {
            account->setPassword(in.value(QLatin1String("password")).toString());
            account->ownPassword = true;
        }
        state.save();
        // Built after the assignments, so the client receives the new values.
        return playerAnswer(state, *account);
    });
    handle("changePlayerPseudo", [&state](const RecordedRequest& r) {
        const auto account = state.accountFor(r);
        if (!account)
            return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
        // The change is granted once. setCredentials and linkToApple can also write a pseudo but
        // leave this flag alone, so a first pseudo given there does not use the change up.
        if (account->pseudoChanged)
            return refusal("PLAYER_PSEUDO_CHANGE_UNAUTHORIZED", "pseudo already changed");
        // Trimmed before the checks, so that the text tested is exactly the text stored.
        const QString pseudo = r.json().value(QLatin1String("pseudo")).toString().trimmed();
        if (!LocalAccount::isPseudo(pseudo))
            return refusal("PRESENCE_BAD_FORMAT_PSEUDO", "invalid pseudo");
        if (takenByOther(state, pseudo, account))
            return refusal("PRESENCE_ALREADY_USED_PSEUDO", "pseudo already used");
        account->pseudo = pseudo;
        account->pseudoChanged = true;
        state.save();
        return playerAnswer(state, *account);
    });
    // The profile is the account's: its country places the player in the country rankings.
    handle("setPlayerProfile", [&state](const RecordedRequest& r) {
        const auto account = state.accountFor(r);
        if (!account)
            return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
        const QJsonValue profile = r.json().value(QLatin1String("profile"));
        // Without this test toObject would turn a missing or wrongly typed profile into an empty
        // object, and the assignment at the end would wipe the stored one.
        if (!profile.isObject())
            return refusal("COMMON_PARAMETER_NOT_VALID", "no profile");
        // Only the listed keys are copied; whatever else the client sends is dropped without an
        // error.
        QJsonObject kept;
        for (const char* key : {"sex", "firstName", "lastName", "town", "description", "countryCode",
                                "birthdate", "conventionProfile"})
            if (profile.toObject().contains(QLatin1String(key)))
                kept.insert(QLatin1String(key), profile.toObject().value(QLatin1String(key)));
        const QString country = kept.value(QLatin1String("countryCode")).toString();
        // Two capitals, "00" or an empty text: "FR" and "00" pass, "fr" and "FRA" do not. Being
        // static, the expression is built once and shared by later requests.
        static const QRegularExpression kCountry(QStringLiteral("^([A-Z]{2}|00)?$"));
        if (kept.contains(QLatin1String("countryCode")) && !kCountry.match(country).hasMatch())
            return refusal("COMMON_PARAMETER_NOT_VALID", "country");
        const QJsonValue sex = kept.value(QLatin1String("sex"));
        // toInteger gives its default of -1 for a number that is not whole, so 1.5 is refused by
        // the same range test as -1; 0, 1 and 2 pass.
        if (kept.contains(QLatin1String("sex")) &&
            (!sex.isDouble() || sex.toInteger(-1) < 0 || sex.toInteger(-1) > 2))
            return refusal("COMMON_PARAMETER_NOT_VALID", "sex");
        // Texts within their lengths, and numbers the client sends: nothing else is kept.
        const auto badText = [&kept](const char* key, qsizetype limit) {
            const QJsonValue value = kept.value(QLatin1String(key));
            // An absent key is undefined and passes, whereas one sent as null or as a number is
            // refused for not being a string.
            return !value.isUndefined() && (!value.isString() || value.toString().size() > limit);
        };
        // countryCode is tested again because the pattern alone lets some values through: a number
        // reads as an empty text, which matches, and "$" also matches before a final line break.
        // The type and the limit of 2 stop both.
        if (badText("description", 256) || badText("firstName", 45) || badText("lastName", 45) ||
            badText("town", 45) || badText("countryCode", 2))
            return refusal("COMMON_PARAMETER_NOT_VALID", "too long");
        const auto wholeNumber = [&kept](const char* key) {
            const QJsonValue value = kept.value(QLatin1String(key));
            // A fraction makes toInteger fall back to 0, which then differs from the value: 12.5
            // compares 0 with 12.5 and fails, while a real 0 compares equal. An absent key passes.
            return value.isUndefined() || (value.isDouble() && value.toInteger(0) == value.toDouble());
        };
        // Milliseconds since 1970, within the range of dates.
        if (!wholeNumber("birthdate") ||
            std::abs(kept.value(QLatin1String("birthdate")).toDouble()) > 8.64e15)
            return refusal("COMMON_PARAMETER_NOT_VALID", "birthdate");
        if (!wholeNumber("conventionProfile"))
            return refusal("COMMON_PARAMETER_NOT_VALID", "conventionProfile");
        // The new profile replaces the old one and is not merged with it: a request holding only
        // "town" leaves an account with only a town.
        account->profile = kept;
        // The profile was written through the account pointer, which the store cannot notice by
        // itself, so it is told once the new value is in place.
        state.accounts().noteProfileChanged();
        state.save();
        return ScriptedAnswer::data(QJsonObject{{"playerInfo", state.playerInfoOf(*account)}});
    });
    handle("changePlayerMail", [&state](const RecordedRequest& r) {
        const auto account = state.accountFor(r);
        if (!account)
            return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
        const QJsonObject in = r.json();
        // The password is tested before the new address is even read, so a wrong one gets the same
        // answer whatever the address is.
        if (!account->checkPasswordDigest(in.value(QLatin1String("password")).toString()))
            return refusal("PRESENCE_INVALID_PASSWORD", "invalid password");
        const QString mail = in.value(QLatin1String("newmail")).toString().trimmed();
        // Checked after trimming, so an address made of spaces counts as empty.
        if (mail.isEmpty() || mail.size() > kMaxMail)
            return refusal("COMMON_PARAMETER_NOT_VALID", "no address");
        // The player's present address passes, since its holder is the caller himself.
        if (takenByOther(state, mail, account))
            return refusal("PRESENCE_ALREADY_USED_LOGIN", "mail already used");
        account->mail = mail;
        state.save();
        return ScriptedAnswer::data(QJsonObject{{"result", true}});
    });
    handle("changePlayerPassword2", [&state](const RecordedRequest& r) {
        const auto account = state.accountFor(r);
        if (!account)
            return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
        const QJsonObject in = r.json();
        const QString key = Config::sharedCipherKey();
        const auto oldPassword = Crypto::decryptData(in.value(QLatin1String("oldPassword")).toString(), key);
        const auto newPassword = Crypto::decryptData(in.value(QLatin1String("newPassword")).toString(), key);
        // An old password that cannot be deciphered is answered like a wrong one. The test of the
        // optional must stay first, as the next operand dereferences it.
        if (!oldPassword || !account->checkPassword(*oldPassword))
            return refusal("PRESENCE_INVALID_PASSWORD", "invalid password");
        // Looked at only once the old password is accepted, so a caller who fails both tests hears
        // about the old one.
        if (!newPassword || !QVHelper::stringIsAValidPassword(*newPassword, false))
            return refusal("PRESENCE_BAD_FORMAT_PASSWORD", "invalid password format");
        account->setPassword(*newPassword);
        account->ownPassword = true;
        // Kept in the data file: a password changed here survives the server's restart.
        if (!state.save())
            return refusal("COMMON_PARAMETER_NOT_VALID", "cannot keep the password");
        return ScriptedAnswer::data(QJsonObject{{"result", true}});
    });
    // The part of linking that does not depend on the provider: nullopt lets the caller go on, a
    // value is the refusal to send back. It may write the pseudo but does not save, which is left
    // to the caller.
    const auto link = [&state](const RecordedRequest& r) -> std::optional<ScriptedAnswer> {
        const auto account = state.accountFor(r);
        if (!account)
            return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
        const QJsonObject in = r.json();
        if (in.contains(QLatin1String("submitNickname"))) {
            const QString pseudo = in.value(QLatin1String("submitNickname")).toString().trimmed();
            if (!LocalAccount::isPseudo(pseudo))
                return refusal("PRESENCE_BAD_FORMAT_PSEUDO", "invalid pseudo");
            if (takenByOther(state, pseudo, account))
                return refusal("PRESENCE_ALREADY_USED_PSEUDO", "pseudo already used");
            account->pseudo = pseudo;
        } else if (account->pseudo.isEmpty()) {
            // The same exception type as for a taken pseudo; only the message tells the two apart.
            return refusal("PRESENCE_ALREADY_USED_PSEUDO", "a pseudo is needed");
        }
        return std::nullopt;
    };
    // `link` is captured by copy because the local one ends with the constructor while the handler
    // stays registered.
    handle("linkToApple", [&state, link](const RecordedRequest& r) {
        // Tested before `link` runs, since that may already change the pseudo.
        if (r.json().value(QLatin1String("appleID")).toString().isEmpty())
            return refusal("COMMON_PARAMETER_NOT_VALID", "no apple id");
        if (const auto refused = link(r))
            return *refused;
        // Dereferenced below without a test: `link` has refused this same request if it had no
        // account.
        const auto account = state.accountFor(r);
        state.save();
        return playerAnswer(state, *account);
    });
    handle("getPlayerInfo", [&state](const RecordedRequest& r) {
        const auto account = state.accountFor(r);
        if (!account)
            return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
        return ScriptedAnswer::data(QJsonObject{{"playerInfo", state.playerInfoOf(*account)}});
    });
    // The owner of each address asked about, or null; the list comes enciphered.
    handle("checkEmails", [&state](const RecordedRequest& r) {
        const auto text = Crypto::decryptData(r.json().value(QLatin1String("listEmails")).toString(),
                                              Config::sharedCipherKey());
        if (!text)
            return refusal("COMMON_PARAMETER_NOT_VALID", "unreadable list");
        // Text that deciphers but is not the expected JSON ends as an empty array, and so as an
        // empty result rather than a refusal.
        const QJsonArray emails =
            QJsonDocument::fromJson(text->toUtf8()).object().value(QLatin1String("emails")).toArray();
        // Bounds the loop below, which makes up to one account lookup per address.
        if (emails.size() > kMaxCheckedEmails)
            return refusal("COMMON_PARAMETER_NOT_VALID", "too many addresses");
        // Holds one entry per address in the order asked, so the client can match them by
        // position. Skipping the unknown ones would shift those after them.
        QJsonArray present;
        for (const QJsonValue& email : emails) {
            const QString mail = email.toString().trimmed();
            const auto owner = mail.isEmpty() ? nullptr : state.accounts().find(mail);
            // The lookup serves pseudos as well, so the account found must really have this text
            // as its mail. Letter case is ignored in that comparison.
            if (owner && owner->mail.compare(mail, Qt::CaseInsensitive) == 0)
                present.append(QJsonObject{{"playerID", owner->playerID}, {"pseudo", owner->pseudo}});
            else
                present.append(QJsonValue::Null);
        }
        return ScriptedAnswer::data(QJsonObject{{"listResultPresent", present}});
    });
    // Nothing is sent, stored or measured here; the calls only succeed.
    for (const char* endPoint :
         {"sendEmailValidationLink", "setApplicationStats", "setPlayerAnalytics", "setLocation"})
        server.addRoute(kPlayer, QString::fromLatin1(endPoint),
                        ScriptedAnswer::data(QJsonObject{{"result", true}}));
}

} // namespace qv::local
