#include "LocalServer.h"

#include "CommunityRoutes.h"
#include "EventRoutes.h"
#include "LocalEventRoutes.h"
#include "LocalPresenceRoutes.h"
#include "PlayRoutes.h"
#include "PlayerRoutes.h"
#include "PresenceRoutes.h"
#include "SessionExtraRoutes.h"
#include "SessionRoutes.h"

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
    m_events = new LocalEventRoutes(server, state);
    installPlayerRoutes(server);
    m_presence = &installPresenceRoutes(server);
    m_presence->setReplySink([this](QWebSocket* socket, const QString& id, const QByteArray& reply) {
        m_events->logReply(socket, id, reply);
    });
    installLocalPresenceRoutes(server, state);
    // Extends the sign-in answers of the presence routes, so it comes after them.
    m_session = &installSessionRoutes(server);
    installSessionExtraRoutes(server);

    server.setRequestGuard([&state](const RecordedRequest& r) -> std::optional<ScriptedAnswer> {
        if (r.method != QLatin1String("POST") || r.service.isEmpty() ||
            r.service == QLatin1String("presence"))
            return std::nullopt;
        if (state.isSessionValid(QString::fromUtf8(r.header("sessionID"))))
            return std::nullopt;
        return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                         QStringLiteral("unknown session"));
    });
    server.setUpgradeGuard([&state](const RecordedRequest& r) {
        return r.path.endsWith(QLatin1String("/wsevent")) &&
               state.isSessionValid(
                   QUrlQuery(r.query).queryItemValue(QStringLiteral("sessionID"), QUrl::FullyDecoded));
    });
}

} // namespace qv::test
