#pragma once

#include "TestGameServer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>

namespace qv::test {

// The product web site and the support service on loopback, in one server. The site's "/login"
// signs in with the query form ("p1"/"p2" against the account's password digest, or "fbID" with the
// enciphered "fbToken") and sends on to "/go_contact", a page with a file field; "/" is the home
// page. The support service checks the ticket hash with its salt and takes attachments.
class SupportSite : public QObject {
    Q_OBJECT
public:
    explicit SupportSite(QObject* parent = nullptr);

    bool listen() { return m_server.listen(); }
    TestGameServer& server() { return m_server; }
    QString host() const { return m_server.host(); }

    // What the site knows of the player.
    qint64 playerID = 0;
    QString passwordDigest;
    QString fbID;
    QString fbToken;
    QString cipherKey;
    QString salt;

    enum class Ticket { messages, noTicket, noMessages, notJson, serverError };
    Ticket ticket = Ticket::messages;
    QJsonArray messages;
    enum class Upload { json, notJson, failsWithoutBody };
    Upload upload = Upload::json;
    // Holds the ticket answer back this long.
    int lookupDelayMs = 0;

    struct Attachment {
        QString messageID;
        QString email;
        QString fileName;
        QByteArray bytes;
    };

    int signedIn = 0;
    int refusedLogins = 0;
    int homeVisits = 0;
    int contactVisits = 0;
    int ticketLookups = 0;
    int refusedLookups = 0;
    QString lookedUpEmail;
    QList<Attachment> attachments;

private:
    ScriptedAnswer answer(const RecordedRequest& request);
    ScriptedAnswer login(const RecordedRequest& request);
    ScriptedAnswer lookup(const RecordedRequest& request, const QString& email);
    ScriptedAnswer attach(const RecordedRequest& request, const QString& messageID);

    TestGameServer m_server;
};

} // namespace qv::test
