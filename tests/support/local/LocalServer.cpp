/*
 * Puts together the whole local game server: a test server, the state behind it, and the routes
 * that answer from that state. Routes are installed in layers, where a later one may take the
 * handler already registered for a call and wrap it, so the order in the constructor is part of
 * the behaviour. Once the routes stand, player changes are tied to the accounts, and two guards
 * check the session of service calls and of web socket upgrades.
 */
#include "LocalServer.h"

#include "CommunityRoutes.h"
#include "EventRoutes.h"
#include "LocalAccountRoutes.h"
#include "LocalCredentialRoutes.h"
#include "LocalDayTournamentRoutes.h"
#include "LocalDealRankingRoutes.h"
#include "LocalEventRoutes.h"
#include "LocalFacebookRoutes.h"
#include "LocalGameRoutes.h"
#include "LocalModeRoutes.h"
#include "LocalPresenceRoutes.h"
#include "LocalRankingRoutes.h"
#include "LocalReplayRoutes.h"
#include "LocalResultRoutes.h"
#include "LocalSeriesRoutes.h"
#include "LocalTournamentBook.h"
#include "LocalViewRoutes.h"
#include "NoticeRoutes.h"
#include "PlayRoutes.h"
#include "PlayerRoutes.h"
#include "PresenceRoutes.h"
#include "SessionExtraRoutes.h"
#include "SessionRoutes.h"
#include "ShellRoutes.h"
#include "WebRoutes.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace qv::test {

LocalServer::LocalServer(QObject* parent)
    : QObject(parent)
    , m_state(new LocalServerState(this))
    , m_server(new TestGameServer(this)) {
    TestGameServer& server = *m_server;
    LocalServerState& state = *m_state;
    installPlayRoutes(server);
    installCommunityRoutes(server);
    installEventRoutes(server);
    // Created before the presence routes, because the reply sink set below passes its replies to
    // this object.
    m_events = new LocalEventRoutes(server, state);
    installPlayerRoutes(server);
    m_presence = &installPresenceRoutes(server);
    m_presence->setReplySink([this](QWebSocket* socket, const QString& id, const QByteArray& reply) {
        m_events->logReply(socket, id, reply);
    });
    installLocalPresenceRoutes(server, state);
    new LocalFacebookRoutes(server, state);
    // Extends the sign-in answers of the presence routes, so it comes after them.
    m_session = &installSessionRoutes(server);
    installSessionExtraRoutes(server);
    installLocalRankingRoutes(server, state);
    installShellRoutes(server, state);
    installWebRoutes(server);
    installNoticeRoutes(server, state);
    // Kept in a member and handed to the replay routes, which work on the same games; it must
    // exist before them.
    m_games = new LocalGameRoutes(server, state);
    new LocalReplayRoutes(server, state, *m_games);
    new LocalResultRoutes(server, state);
    installLocalDealRankingRoutes(server, state);
    new LocalViewRoutes(server, state);
    new LocalTournamentBook(server, state);
    installLocalAccountRoutes(server, state);
    LocalModeRoutes::install(server, state);
    installLocalCredentialRoutes(server, state);
    new LocalDayTournamentRoutes(server, state);
    // Wraps the series start of the game routes and the book, so it comes after them.
    new LocalSeriesRoutes(server, state);

    // Wraps the player handlers registered so far, so it must run after the player routes are
    // installed.
    keepPlayerChanges();

    // An empty result lets the request go on to its handler. Only a POST to a named service other
    // than "presence" needs an open session: signing in has to work before there is one, and web
    // pages belong to no service.
    server.setRequestGuard([&state](const RecordedRequest& r) -> std::optional<ScriptedAnswer> {
        if (r.method != QLatin1String("POST") || r.service.isEmpty() ||
            r.service == QLatin1String("presence"))
            return std::nullopt;
        if (state.isSessionValid(QString::fromUtf8(r.header("sessionID"))))
            return std::nullopt;
        return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                         QStringLiteral("unknown session"));
    });
    // An upgrade carries its session in the query, not in a header. The value is fully decoded
    // first, since percent-encoded characters would not match the stored id.
    server.setUpgradeGuard([&state](const RecordedRequest& r) {
        return r.path.endsWith(QLatin1String("/wsevent")) &&
               state.isSessionValid(
                   QUrlQuery(r.query).queryItemValue(QStringLiteral("sessionID"), QUrl::FullyDecoded));
    });
}

void LocalServer::keepPlayerChanges() {
    TestGameServer& server = *m_server;
    LocalServerState& state = *m_state;
    const QString player = QStringLiteral("player");
    // The settings and the avatar belong to the account, so that they come back at the next sign-in.
    const auto keep = [&](const QString& endPoint,
                          std::function<void(LocalAccount&, const QJsonObject&)> change) {
        // Fetched before setHandler replaces it. Looked up inside the new handler, it would find
        // that handler itself and recurse without end.
        const TestGameServer::Handler answer = server.handler(player, endPoint);
        server.setHandler(player, endPoint, [&state, answer, change](const RecordedRequest& r) {
            // The inner handler runs first and its reply goes out unchanged; the account is only
            // updated on the side. Without an inner handler the call counts as accepted.
            const ScriptedAnswer reply =
                answer ? answer(r) : ScriptedAnswer::data(QJsonObject{{"result", true}});
            // A refused call changes nothing.
            const bool accepted =
                reply.status == 200 &&
                !QJsonDocument::fromJson(reply.body).object().contains(QLatin1String("exception"));
            // A request that belongs to no account still gets its reply, but nothing is changed or
            // saved.
            if (const auto account = accepted ? state.accountFor(r) : nullptr) {
                change(*account, r.json());
                state.save();
            }
            return reply;
        });
    };
    // Other keys are answered as usual but leave the account's settings alone.
    keep(QStringLiteral("setPlayerInfoSettings"), [](LocalAccount& account, const QJsonObject& in) {
        if (in.value(QLatin1String("key")).toString() == QLatin1String("SETTINGS"))
            account.settings = in.value(QLatin1String("value")).toString();
    });
    // The picture arrives as base64 text. Missing image data decodes to an empty array, which
    // counts as having no picture.
    keep(QStringLiteral("setPlayerAvatar"), [](LocalAccount& account, const QJsonObject& in) {
        account.avatar = QByteArray::fromBase64(in.value(QLatin1String("imageData")).toString().toLatin1());
    });
    // The rest of the path should read "<playerID>/avatar.jpg": "12/avatar.jpg" splits into "12"
    // and "avatar.jpg" and serves the picture of player 12. An id that is not a number, or that no
    // account has, falls back to the answer of the presence routes.
    server.setGetPrefixHandler(PresenceRoutes::kAvatarPrefix, [&state](const RecordedRequest& r) {
        const QStringList parts = r.path.mid(PresenceRoutes::kAvatarPrefix.size()).split(QLatin1Char('/'));
        bool numeric = false;
        const qint64 id = parts.value(0).toLongLong(&numeric);
        const auto account = numeric ? state.accounts().byPlayerID(id) : nullptr;
        if (!account)
            return PresenceRoutes::avatarAnswer(r);
        // An account without a picture has none to serve.
        if (account->avatar.isEmpty() || parts.size() != 2 || parts.at(1) != QLatin1String("avatar.jpg"))
            return ScriptedAnswer::raw(404, "no such picture");
        return ScriptedAnswer::raw(200, account->avatar, "image/jpeg");
    });
}

} // namespace qv::test
