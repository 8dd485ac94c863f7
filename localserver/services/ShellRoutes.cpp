/*
 * Completes the context the client reads at sign-in and on refresh, and lets an administrator open
 * another player's session. Every context passes through the private withCounters: the
 * getContextInfo route and adminSignIn hand it a context from the session routes, while the public
 * overload unpacks a finished sign-in answer and packs it again. The optional counts and the
 * extras are read at the time of each answer, so a new value shows in the next one.
 */
#include "services/ShellRoutes.h"

#include "canned/PresenceRoutes.h"
#include "canned/SessionRoutes.h"
#include "state/LocalServerState.h"

#include <QJsonDocument>

namespace qv::local {

namespace {

const QString kPresence = QStringLiteral("presence");
// Deals played before the first reminder to complete an account, and between two.
constexpr qint64 kFirstCredentialsPrompt = 4;
constexpr qint64 kCredentialsPromptEvery = 15;

// A body that isn't JSON, or has no "data", gives an empty object, so callers test for the key
// they need.
QJsonObject dataOf(const ScriptedAnswer& answer) {
    return QJsonDocument::fromJson(answer.body).object().value(QLatin1String("data")).toObject();
}

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), QString::fromLatin1(message));
}

} // namespace

// The session routes are held by reference and must outlive this object.
ShellRoutes::ShellRoutes(GameServer& server, LocalServerState& state, const SessionRoutes& session)
    : QObject(&server)
    , m_state(state)
    , m_session(session) {
    server.addRoute(
        QStringLiteral("player"), QStringLiteral("getContextInfo"), [this](const RecordedRequest& r) {
            return ScriptedAnswer::data(
                QJsonObject{{"contextInfo", withCounters(m_session.contextInfo(), m_state.playerFor(r))}});
        });
}

ScriptedAnswer ShellRoutes::withCounters(const ScriptedAnswer& answer) const {
    QJsonObject data = dataOf(answer);
    // Refusals, and answers without a context, go back untouched.
    if (answer.status != 200 || !data.contains(QLatin1String("contextInfo")))
        return answer;
    // The player is read from the answer itself. If it names none, the extras are skipped and the
    // rest is still filled in.
    const QJsonValue player =
        data.value(QLatin1String("playerInfo")).toObject().value(QLatin1String("playerID"));
    data.insert(QStringLiteral("contextInfo"),
                withCounters(data.value(QLatin1String("contextInfo")).toObject(),
                             player.isDouble() ? std::optional(player.toInteger()) : std::nullopt));
    return ScriptedAnswer::data(data);
}

QJsonObject ShellRoutes::withCounters(QJsonObject context, std::optional<qint64> playerID) const {
    // The local game engine takes claims, so the tables offer them.
    context.insert(QStringLiteral("enableClaim"), true);
    // A player without an e-mail address or password is reminded after his fifth deal, then every
    // fifteenth: the client's fallback asks every other deal.
    context.insert(QStringLiteral("promptCredentialsFrequency1"), kFirstCredentialsPrompt);
    context.insert(QStringLiteral("promptCredentialsFrequency2"), kCredentialsPromptEvery);
    // The order sets who wins: the extras may overwrite the values above, and the counts set on
    // this object overwrite the extras.
    if (m_extras && playerID)
        m_extras(*playerID, context);
    if (m_nbPlayerConnected)
        context.insert(QStringLiteral("nbPlayerConnected"), *m_nbPlayerConnected);
    if (m_nbNewMessage)
        context.insert(QStringLiteral("nbNewMessage"), *m_nbNewMessage);
    return context;
}

// The administrator's own password opens a session of the named player; only listed
// administrators may do it.
ScriptedAnswer ShellRoutes::adminSignIn(const RecordedRequest& r) {
    const std::optional<QJsonObject> payload = decipheredPayload(r);
    if (!payload)
        return refusal("COMMON_PARAMETER_NOT_VALID", "no payload");
    const QString adminLogin = QString::fromUtf8(r.header("x-admin-user"));
    const auto admin = m_state.accounts().find(adminLogin);
    // An unknown administrator and a wrong password get the same answer.
    if (!admin || !admin->checkPassword(payload->value(QLatin1String("password")).toString()))
        return refusal("PRESENCE_INVALID_PASSWORD", "invalid password");
    // This comes before the player is looked up, so an account that isn't listed can't find out
    // which names exist.
    if (!m_admins.contains(admin->pseudo))
        return refusal("PRESENCE_NOT_ALLOWED", "not an administrator");
    const auto player = m_state.accounts().find(payload->value(QLatin1String("login")).toString().trimmed());
    if (!player)
        return refusal("PRESENCE_UNKNOWN_PLAYER", "unknown player");
    // Noted only once every check has passed, so refused attempts don't appear in adminSignIns.
    m_adminSignIns.append({admin->pseudo, player->pseudo});
    QJsonObject info{{"playerID", player->playerID}, {"pseudo", player->pseudo}, {"mail", player->mail}};
    if (player->settings)
        info.insert("settings", *player->settings);
    info.insert("stat", LocalAccount::stat(m_state.games().playedBy(player->playerID)));
    // The session belongs to the named player, not to the administrator. It is opened last, so no
    // refusal leaves one behind.
    return ScriptedAnswer::data(
        QJsonObject{{"sessionID", m_state.openSession(player->playerID)},
                    {"playerInfo", info},
                    {"contextInfo", withCounters(m_session.contextInfo(), player->playerID)},
                    {"createPlayerOnLogin", false}});
}

} // namespace qv::local
