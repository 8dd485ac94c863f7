#include "services/LocalLiveRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalBroadcast.h"
#include "state/LocalServerState.h"

#include <QJsonDocument>

namespace qv::local {

namespace {

const QString kLive = QStringLiteral("live");

ScriptedAnswer notValid(const QString& what) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what);
}

QString text(const RecordedRequest& r, const char* key) {
    return r.json().value(QLatin1String(key)).toString();
}

QString sessionOf(const RecordedRequest& r) {
    return QString::fromUtf8(r.header("sessionID"));
}

} // namespace

LocalLiveRoutes::LocalLiveRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state)
    , m_broadcast(new LocalBroadcast(this)) {
    connect(m_broadcast, &LocalBroadcast::stepPublished, this, &LocalLiveRoutes::deliver);
    connect(&state, &LocalServerState::sessionEnded, this,
            [this](const QString& sessionID) { m_subscriptions.remove(sessionID); });

    // No session: the video host's page is public.
    server.setGetPrefixHandler(QStringLiteral("/embed/"), [this](const RecordedRequest& r) {
        const QString id = r.path.mid(QStringLiteral("/embed/").size());
        m_embedLoads.append({id, r.query});
        const QString page =
            QStringLiteral(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Video</title></head>"
                "<body style=\"background:#111;color:#ddd;font-family:sans-serif;margin:0;display:flex;"
                "align-items:center;justify-content:center;height:100vh\"><p id=\"video\">Video "
                "%1</p></body></html>")
                .arg(id.toHtmlEscaped());
        return ScriptedAnswer::raw(200, page.toUtf8(), "text/html; charset=utf-8");
    });

    using Param = Router::Param;
    const Param tableID{QStringLiteral("tableID")};
    // A live call: the refusals of the service's switches, then the due steps, then the handler.
    const auto add = [this, &server](const QString& service, const char* endPoint, QList<Param> params,
                                     std::function<ScriptedAnswer(const RecordedRequest&)> handler) {
        server.router().add({service, QLatin1String(endPoint), Router::Guard::session, std::move(params),
                             [this, service, handler](const RecordedRequest& r) {
                                 if (service == kLive)
                                     if (auto refused = refusal())
                                         return *refused;
                                 m_broadcast->publishDue();
                                 return handler(r);
                             }});
    };

    add(kLive, "getLiveEventsAndMatches", {},
        [this](const RecordedRequest&) { return ScriptedAnswer::data(m_broadcast->liveEvents()); });
    add(kLive, "getMatches", {Param{QStringLiteral("eventID")}}, [this](const RecordedRequest& r) {
        const std::optional<QJsonArray> matches = m_broadcast->matchesOfEvent(text(r, "eventID"));
        if (!matches)
            return notValid(QStringLiteral("unknown event"));
        return ScriptedAnswer::data(QJsonObject{{"matches", *matches}});
    });
    add(kLive, "getGameEventsAndSubscribe", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        m_subscriptions[sessionOf(r)].insert(table);
        const QString match = m_broadcast->matchOfTable(table);
        return ScriptedAnswer::data(
            QJsonObject{{"gameEvents", m_broadcast->gameEventsOfMatch(match)},
                        {"commentator", m_broadcast->commentator()},
                        {"match", m_broadcast->matchJson(match)},
                        {"supportedLangs", QJsonArray::fromStringList(m_broadcast->supportedLangs())}});
    });
    add(kLive, "getDealsResult", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        return ScriptedAnswer::data(QJsonObject{{"dealsResult", m_broadcast->dealsResult(table)}});
    });
    add(kLive, "getRanking", {Param{QStringLiteral("contestID")}, tableID}, [this](const RecordedRequest& r) {
        if (!m_broadcast->hasTable(text(r, "tableID")))
            return notValid(QStringLiteral("unknown table"));
        const std::optional<QJsonArray> rows = m_broadcast->ranking(text(r, "contestID"));
        if (!rows)
            return notValid(QStringLiteral("no ranking for this contest"));
        return ScriptedAnswer::data(QJsonObject{{"teamsRanking", *rows}});
    });
    add(kLive, "listDeals", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        return ScriptedAnswer::data(m_broadcast->tableDeals(table));
    });
    add(QStringLiteral("team"), "unsubscribe", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        const QString session = sessionOf(r);
        if (auto it = m_subscriptions.find(session); it != m_subscriptions.end()) {
            it->remove(table);
            if (it->isEmpty())
                m_subscriptions.erase(it);
        }
        return ScriptedAnswer::data(QJsonObject{{"result", true}});
    });
}

std::optional<ScriptedAnswer> LocalLiveRoutes::refusal() {
    if (m_faulty)
        return ScriptedAnswer::exception(QStringLiteral("QUAVINDEL_LIVE_EXCEPTION"),
                                         QStringLiteral("the live service failed"));
    if (m_closed)
        return ScriptedAnswer::exception(QStringLiteral("QUAVINDEL_LIVE_CLOSED"),
                                         QStringLiteral("the live broadcast is closed"));
    return std::nullopt;
}

void LocalLiveRoutes::deliver(const QString& matchID, const QJsonObject& gameEvent) {
    const QString data = QString::fromUtf8(QJsonDocument(gameEvent).toJson(QJsonDocument::Compact));
    for (auto it = m_subscriptions.cbegin(); it != m_subscriptions.cend(); ++it) {
        const bool follows = std::any_of(it->cbegin(), it->cend(), [&](const QString& table) {
            return m_broadcast->matchOfTable(table) == matchID;
        });
        if (follows)
            m_state.appendEvent(it.key(), LocalServerState::event({{"CATEGORY", "LIVE", data}}));
    }
}

} // namespace qv::local
