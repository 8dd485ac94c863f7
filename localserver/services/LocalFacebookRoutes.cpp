/*
 * Signs players in by Facebook id and answers the player calls that link such an id, set a picture
 * and keep settings. The map from Facebook id to player and the last token stored for each id are
 * shared: sign-in and linking write both, and the token lookup at the end reads both. Each handler
 * runs its checks first and changes the account afterwards, so a refused call leaves the account
 * as it was. The three routes need a caller with a session, while sign-in opens one from a
 * deciphered payload.
 */
#include "services/LocalFacebookRoutes.h"

#include "canned/PresenceRoutes.h"
#include "core/GameServer.h"
#include "core/Picture.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qv::local {

namespace {

// What the data file keeps for one account: its picture, and its settings under one key.
constexpr qsizetype kMaxAvatarBytes = 1024 * 1024;
// Both setting limits count UTF-16 units, as QString::size() does, not bytes of the file; the
// picture limit above is in bytes after base64 decoding.
constexpr qsizetype kMaxSettingKey = 64;
constexpr qsizetype kMaxSettings = 64 * 1024;
// The client keeps two keys besides its settings; a new key beyond these is refused.
constexpr qsizetype kMaxSettingKeys = 16;
// Facebook's ids are numbers of a few digits; its tokens are some hundreds of characters.
constexpr qsizetype kMaxFacebookID = 64;
constexpr qsizetype kMaxFacebookToken = 4096;

// Both bounds are inclusive: an id of 64 units passes and one of 65 does not. Empty values pass
// too, so callers test for those first.
bool facebookPairFits(const QString& facebookID, const QString& token) {
    return facebookID.size() <= kMaxFacebookID && token.size() <= kMaxFacebookToken;
}

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), QString::fromLatin1(message));
}

// True when an account other than `self` holds the name. An empty name is never looked up and so
// never counts as taken; a caller without an account yet passes -1.
bool takenByOther(LocalServerState& state, const QString& pseudo, qint64 self) {
    const auto other = pseudo.isEmpty() ? nullptr : state.accounts().find(pseudo);
    return other && other->playerID != self;
}

} // namespace

// The handlers capture `this`, so the object has to live as long as they can be called; being a
// child of the server ties it to the server's lifetime.
LocalFacebookRoutes::LocalFacebookRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {
    setObjectName(QStringLiteral("LocalFacebookRoutes"));
    // Sign-in is kept in a member instead of being added as a route here. It finds the linked
    // account or, if the client asked for that, creates one, then stores the token and opens the
    // session last, once nothing can be refused any more.
    m_signIn = [this](const RecordedRequest& r) {
        const std::optional<QJsonObject> payload = decipheredPayload(r);
        if (!payload)
            return refusal("COMMON_PARAMETER_NOT_VALID", "no payload");
        const QString facebookID = payload->value(QLatin1String("facebookID")).toString();
        if (facebookID.isEmpty() || payload->value(QLatin1String("token")).toString().isEmpty())
            return refusal("COMMON_PARAMETER_NOT_VALID", "no facebook id or token");
        if (!facebookPairFits(facebookID, payload->value(QLatin1String("token")).toString()))
            return refusal("COMMON_PARAMETER_NOT_VALID", "facebook id or token too long");
        // A name that is blank after trimming counts as not given: a new player then gets a
        // default name and a known one keeps his.
        const QString submitted = payload->value(QLatin1String("submitPseudo")).toString().trimmed();
        if (!submitted.isEmpty() && !LocalAccount::isPseudo(submitted))
            return refusal("PRESENCE_BAD_FORMAT_PSEUDO", "invalid pseudo");
        // A link whose player id no longer finds an account gives null as well, and is then
        // treated like an unknown id; creating the player overwrites the stale link.
        LocalAccountStore::AccountPtr account =
            linked.contains(facebookID) ? m_state.accounts().byPlayerID(linked.value(facebookID)) : nullptr;
        if (!account) {
            if (!payload->value(QLatin1String("createPlayer")).toBool())
                return refusal("PLAYER_NOT_EXISTING", "no player for this facebook account");
            const QString pseudo = submitted.isEmpty()
                                       ? names.value(facebookID, QStringLiteral("Player ") + facebookID)
                                       : submitted;
            if (takenByOther(m_state, pseudo, -1))
                return refusal("PRESENCE_ALREADY_USED_PSEUDO", "pseudo already used");
            QString error;
            // create() is given a placeholder password, whose hash is cleared right after. Its own
            // error code goes to the client when it fails, and no link has been made by then.
            account = m_state.accounts().create(facebookID + QStringLiteral("@facebook.localhost"), pseudo,
                                                QStringLiteral("no-password"), &error);
            if (!account)
                return ScriptedAnswer::exception(error, QStringLiteral("account refused"));
            // A Facebook player has no password of the service.
            account->passwordHash.clear();
            linked.insert(facebookID, account->playerID);
            m_state.save();
        } else if (!submitted.isEmpty() && submitted != account->pseudo) {
            // The account's own id is passed, so a lookup that finds this same account does not
            // block the change.
            if (takenByOther(m_state, submitted, account->playerID))
                return refusal("PRESENCE_ALREADY_USED_PSEUDO", "pseudo already used");
            account->pseudo = submitted;
        }
        // Each sign-in replaces the stored token, so playerWithToken() accepts only the latest
        // one.
        m_tokens.insert(facebookID, payload->value(QLatin1String("token")).toString());
        const QJsonObject context{
            {"serverTime", Clock::now().toMSecsSinceEpoch()},
            {"serverParam", QJsonObject{{"webSocketsEnabled", true}, {"rpcServices", QJsonArray()}}}};
        return ScriptedAnswer::data(QJsonObject{{"sessionID", m_state.openSession(account->playerID)},
                                                {"playerInfo", m_state.playerInfoOf(*account)},
                                                {"contextInfo", context},
                                                {"createPlayerOnLogin", false}});
    };
    server.addRoute(
        QStringLiteral("player"), QStringLiteral("linkToFacebook"), [this](const RecordedRequest& r) {
            const auto account = m_state.accountFor(r);
            if (!account)
                return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
            const QJsonObject in = r.json();
            const QString facebookID = in.value(QLatin1String("facebookID")).toString();
            if (facebookID.isEmpty() || in.value(QLatin1String("token")).toString().isEmpty())
                return refusal("COMMON_PARAMETER_NOT_VALID", "no facebook id or token");
            if (!facebookPairFits(facebookID, in.value(QLatin1String("token")).toString()))
                return refusal("COMMON_PARAMETER_NOT_VALID", "facebook id or token too long");
            // Linking the same id to the same account again is allowed and just renews the token;
            // only another player's link is refused.
            if (linked.contains(facebookID) && linked.value(facebookID) != account->playerID)
                return refusal("PLAYER_ALREADY_USED_FACEBOOK_ID", "facebook id already linked");
            // Unlike in sign-in, a nickname that is present but blank is not ignored: it goes
            // through the format check.
            if (in.contains(QLatin1String("submitNickname"))) {
                const QString pseudo = in.value(QLatin1String("submitNickname")).toString().trimmed();
                if (!LocalAccount::isPseudo(pseudo))
                    return refusal("PRESENCE_BAD_FORMAT_PSEUDO", "invalid pseudo");
                if (takenByOther(m_state, pseudo, account->playerID))
                    return refusal("PRESENCE_ALREADY_USED_PSEUDO", "pseudo already used");
                account->pseudo = pseudo;
            }
            // An account is linked to one Facebook account: a new link replaces the former.
            for (auto it = linked.begin(); it != linked.end();) {
                // If player 7 was linked to "100" and now links "200", the entry and token of
                // "100" both go, leaving that id free to be linked anew. erase() returns the next
                // entry, so only the other branch advances the iterator.
                if (it.value() == account->playerID && it.key() != facebookID) {
                    m_tokens.remove(it.key());
                    it = linked.erase(it);
                } else {
                    ++it;
                }
            }
            linked.insert(facebookID, account->playerID);
            m_tokens.insert(facebookID, in.value(QLatin1String("token")).toString());
            m_state.save();
            return ScriptedAnswer::data(QJsonObject{{"playerInfo", m_state.playerInfoOf(*account)}});
        });
    server.addRoute(
        QStringLiteral("player"), QStringLiteral("setPlayerAvatar"), [this](const RecordedRequest& r) {
            const auto account = m_state.accountFor(r);
            if (!account)
                return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
            // A refusal code set for this player is answered before the picture is even read; an
            // empty code means none is set.
            if (const QString code = avatarRefusals.value(account->playerID); !code.isEmpty())
                return ScriptedAnswer::exception(code, QStringLiteral("picture refused"));
            const QJsonValue data = r.json().value(QLatin1String("imageData"));
            QByteArray picture;
            // Leaving out "imageData" keeps `picture` empty, which removes the current avatar. An
            // explicit null is not undefined and is refused below as not being a string.
            if (!data.isUndefined()) {
                // With this option a stray character fails the decoding; by default Qt would skip
                // it and return altered bytes.
                const auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                if (!data.isString() || !decoded || decoded.decoded.isEmpty() ||
                    !Picture::looksLikePicture(decoded.decoded))
                    return refusal("COMMON_PARAMETER_NOT_VALID", "image not valid");
                picture = decoded.decoded;
            }
            // The data file keeps it inline: a face, not a photo album.
            if (picture.size() > kMaxAvatarBytes)
                return refusal("COMMON_PARAMETER_NOT_VALID", "image too large");
            account->avatar = picture;
            m_state.save();
            return ScriptedAnswer::data(QJsonObject{{"playerInfo", m_state.playerInfoOf(*account)}});
        });
    server.addRoute(
        QStringLiteral("player"), QStringLiteral("setPlayerInfoSettings"), [this](const RecordedRequest& r) {
            const auto account = m_state.accountFor(r);
            if (!account)
                return refusal("SESSION_INVALID_SESSION_ID", "unknown session");
            const QJsonObject in = r.json();
            const QJsonValue key = in.value(QLatin1String("key"));
            const QJsonValue value = in.value(QLatin1String("value"));
            if (!key.isString() || key.toString().isEmpty() || !value.isString())
                return refusal("COMMON_PARAMETER_NOT_VALID", "key or value missing");
            if (key.toString().size() > kMaxSettingKey || value.toString().size() > kMaxSettings)
                return refusal("COMMON_PARAMETER_NOT_VALID", "key or value too long");
            // A reference, so that the insert below reaches the stored map; the player's entry is
            // created on first use.
            QHash<QString, QString>& kept = playerSettings[account->playerID];
            // Only a new key can hit the limit: with 16 kept, a 17th is refused but any of the 16
            // can still be changed. "SETTINGS" lives in the account itself and takes no place
            // here.
            if (key.toString() != QLatin1String("SETTINGS") && !kept.contains(key.toString()) &&
                kept.size() >= kMaxSettingKeys)
                return refusal("COMMON_PARAMETER_NOT_VALID", "too many settings");
            if (key.toString() == QLatin1String("SETTINGS"))
                account->settings = value.toString();
            else
                kept.insert(key.toString(), value.toString());
            m_state.save();
            return ScriptedAnswer::data(QJsonObject{{"playerInfo", m_state.playerInfoOf(*account)}});
        });
}

// The player linked to the id, if the token equals the one last stored for it. An empty token is
// turned away first because value() returns an empty string for an id without a stored token, and
// the two would match.
std::optional<qint64> LocalFacebookRoutes::playerWithToken(const QString& facebookID,
                                                           const QString& token) const {
    if (token.isEmpty() || !linked.contains(facebookID) || m_tokens.value(facebookID) != token)
        return std::nullopt;
    return linked.value(facebookID);
}

} // namespace qv::local
