#pragma once

#include "records/LiveEvents.h"
#include "records/QVTVDealResults.h"
#include "records/QVTVGameEvent.h"
#include "records/QVTVMatch.h"
#include "records/QVTVRanking.h"
#include "records/QVTVTableDeals.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// The calls of the live broadcast: six on the service "live" and the end of a table's subscription on
// the service "team".
//
// A light handle on a CoreServer (the shared one by default) that holds no state. Every call goes
// through CoreServer::send: its completion runs later, on the main thread, at most once, and never when
// the session guard refuses the call. Arguments are sent as given. An absent list reaches the
// completion as none, never as an empty list.
class LiveService {
public:
    using LiveEventsHandler = std::function<void(const LiveEventsPtr& events, const ErrorPtr& error)>;
    using MatchesHandler =
        std::function<void(const std::optional<QList<QVTVMatchPtr>>& matches, const ErrorPtr& error)>;
    // The match is always given, of defaults when the answer has none; it is none only with an error.
    using GameEventsHandler = std::function<void(
        const std::optional<QList<QVTVGameEventPtr>>& events, bool commentator, const QVTVMatchPtr& match,
        const std::optional<QStringList>& supportedLangs, const ErrorPtr& error)>;
    using SuccessHandler = std::function<void(bool success)>;
    using DealResultsHandler = std::function<void(const QVTVDealResultsPtr& results, const ErrorPtr& error)>;
    using RankingHandler =
        std::function<void(const std::optional<QList<QVTVRankingPtr>>& ranking, const ErrorPtr& error)>;
    using TableDealsHandler = std::function<void(const QVTVTableDealsPtr& deals, const ErrorPtr& error)>;

    explicit LiveService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    // Posted with no body.
    void qvtvGetLiveEvents(LiveEventsHandler completion);
    void getMatchesWithEventID(const QString& eventID, MatchesHandler completion);
    // Also subscribes the session to the table's later steps, which arrive as live events.
    void getGameEventsAndSubscribeWithTableID(const QString& tableID, GameEventsHandler completion);
    // true when the server answered; a failure passes no error on.
    void unsubscribeLiveTable(const QString& tableID, SuccessHandler completion);
    void qvtvGetDealsResultsWithTableID(const QString& tableID, DealResultsHandler completion);
    void qvtvGetRankingWithContestID(const QString& contestID, const QString& tableID,
                                     RankingHandler completion);
    void qvtvListDealsWithTableID(const QString& tableID, TableDealsHandler completion);

private:
    CoreServer& m_server;
};

} // namespace qv
