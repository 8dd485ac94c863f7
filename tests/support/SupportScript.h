#pragma once

#include "LocalServer.h"
#include "services/LocalSupportRoutes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace qv::test {

using namespace qv::local;

// Scripts the local server's support answers and counts what the site and the service saw. The
// service still checks the sign-in, the hash, the token and the message first; only answers it
// accepted are replaced.
class SupportScript : public QObject {
    Q_OBJECT
public:
    explicit SupportScript(LocalServer& local);
    ~SupportScript() override;

    GameServer& server() { return m_local.server(); }
    QString host() const { return m_local.server().host(); }
    // Messages 7 and 9 on the ticket of the address, 9 the later one.
    void seedTicket(const QString& email);

    enum class Ticket { messages, noTicket, noMessages, notJson, serverError };
    Ticket ticket = Ticket::messages;
    enum class Upload { json, notJson, failsWithoutBody };
    Upload upload = Upload::json;
    // Holds the ticket answer back this long.
    int lookupDelayMs = 0;

    int signedIn = 0;
    int refusedLogins = 0;
    int homeVisits = 0;
    int contactVisits = 0;
    int ticketLookups = 0;
    int refusedLookups = 0;
    QString lookedUpEmail;
    QList<LocalSupportRoutes::Attachment> attachments;

private:
    ScriptedAnswer scripted(LocalSupportRoutes::Call call, const ScriptedAnswer& answer) const;

    LocalServer& m_local;
    QPointer<LocalSupportRoutes> m_routes;
};

} // namespace qv::test
