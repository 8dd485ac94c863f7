/*
 * Hooks into a local server's support routes to swap their answers for scripted ones, and counts
 * what happens there through signals. The hook reads ticket, upload and lookupDelayMs at each
 * call, so a test may change them between requests. The counters are plain public fields that the
 * connections fill and tests read.
 */
#include "SupportScript.h"

#include <QJsonObject>

namespace qv::test {

SupportScript::SupportScript(LocalServer& local)
    : m_local(local)
    , m_routes(&local.support()) {
    LocalSupportRoutes& routes = local.support();
    // The hook captures this, and unlike the connections below it does not end with this object,
    // so the destructor has to take it out.
    routes.setAnswerHook([this](LocalSupportRoutes::Call call, const ScriptedAnswer& answer) {
        return scripted(call, answer);
    });
    connect(&routes, &LocalSupportRoutes::signedIn, this, [this] { ++signedIn; });
    connect(&routes, &LocalSupportRoutes::loginRefused, this, [this] { ++refusedLogins; });
    connect(&routes, &LocalSupportRoutes::ticketAsked, this, [this](const QString& email, bool accepted) {
        // Counts accepted and refused lookups alike; refusedLookups is the part of them that was
        // turned down.
        ++ticketLookups;
        lookedUpEmail = email;
        refusedLookups += accepted ? 0 : 1;
    });
    connect(&routes, &LocalSupportRoutes::attached, this,
            [this](const LocalSupportRoutes::Attachment& a) { attachments.append(a); });
    connect(&local.server(), &GameServer::requestReceived, this, [this](const RecordedRequest& r) {
        if (r.method != QLatin1String("GET"))
            return;
        homeVisits += r.path == QLatin1String("/") ? 1 : 0;
        contactVisits += r.path == QLatin1String("/go_contact") ? 1 : 0;
    });
}

SupportScript::~SupportScript() {
    // The server may have gone first.
    if (m_routes)
        m_routes->setAnswerHook(nullptr);
}

void SupportScript::seedTicket(const QString& email) {
    m_local.support().addMessage(email, 7, 1700000000);
    m_local.support().addMessage(email, 9, 1700000500);
}

ScriptedAnswer SupportScript::scripted(LocalSupportRoutes::Call call, const ScriptedAnswer& answer) const {
    // Each upload case returns, so an attach call never reaches the ticket switch and is not
    // delayed.
    if (call == LocalSupportRoutes::Call::attach) {
        switch (upload) {
        case Upload::notJson:
            return ScriptedAnswer::raw(200, "stored");
        case Upload::failsWithoutBody:
            return ScriptedAnswer::raw(500, QByteArray());
        case Upload::json:
            return answer;
        }
    }
    switch (ticket) {
    case Ticket::noTicket:
        return ScriptedAnswer::json(QJsonObject{{"error", "no ticket"}});
    case Ticket::noMessages:
        return ScriptedAnswer::json(QJsonObject{{"ticket", QJsonObject{{"subject", "x"}}}});
    case Ticket::notJson:
        return ScriptedAnswer::raw(200, "<html>maintenance</html>", "text/html");
    case Ticket::serverError:
        return ScriptedAnswer::raw(500, "{}");
    case Ticket::messages:
        break;
    }
    // Only the regular answer waits for lookupDelayMs; the scripted failures above leave without
    // it.
    return ScriptedAnswer(answer).delayed(lookupDelayMs);
}

} // namespace qv::test
