#pragma once

#include "core/GameServer.h"
#include "state/LocalSupportTickets.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace qv::local {

class LocalFacebookRoutes;
class LocalServerState;

// The product site's support pages and the support service, on the local server.
// Site: GET "/login" signs in with the query form ("p1" player id and "p2" SHA-256 of the password,
// or "fbID" and "fbToken" enciphered with the shared key; both with "from=contact" and "app=mac"),
// sets the site's cookie and sends on to "/go_contact"; a refused sign-in gets a 403 page.
// "/go_contact" is the contact page with a file field and the player's latest messages on the ticket
// with their files; its form, signed in, adds a message to the ticket of the player's address, and a refused
// one comes back as the form with what was typed and why. The home page "/" is the web routes'.
// Service: POST "/rest/get_messages_for/<address>" with {"hash": md5(address + salt)}, the salt
// being the "supportSalt" setting (403 when wrong), answers the messages of the address's player;
// POST "/rest/attach/<message id>" takes a multipart "email", "token" and "attach" for a message of
// the player's on the ticket of that address and keeps the file. The token is the one the contact page
// carries to a signed-in player (hidden field "attachToken"); it proves the file comes from the player whose
// address that is, and others get 403. Tickets, what was written to them and their files are kept
// (LocalSupportTickets); the site's sign-ins and their tokens last for the run, the newest
// kMaxSiteSignIns of each player. A send without a sign-in of this run gets the form back too, with 403.
class LocalSupportRoutes : public QObject {
    Q_OBJECT
public:
    // Larger files are refused; each ticket keeps its latest files.
    static constexpr qsizetype kMaxAttachmentBytes = LocalSupportTickets::kMaxFileBytes;
    static constexpr qsizetype kMaxSiteSignIns = 8;
    // The contact page lists the ticket's latest messages.
    static constexpr qsizetype kShownMessages = 10;

    LocalSupportRoutes(GameServer& server, LocalServerState& state, const LocalFacebookRoutes& facebook);

    using Attachment = LocalSupportTickets::Attachment;

    // A message on the ticket of that address, as the support team's tools would add it: it answers
    // the ticket's latest writer, else the address's player.
    void addMessage(const QString& email, qint64 id, qint64 date, const QString& text = {});
    QList<Attachment> attachments() const { return m_tickets.attachments(); }
    const LocalSupportTickets& tickets() const { return m_tickets; }

    enum class Call { ticket, attach };
    // Tests: what the service answers to a call it accepted passes through the hook.
    using AnswerHook = std::function<ScriptedAnswer(Call, const ScriptedAnswer&)>;
    void setAnswerHook(AnswerHook hook) { m_hook = std::move(hook); }

Q_SIGNALS:
    void signedIn(qint64 playerID);
    void loginRefused();
    void ticketAsked(const QString& email, bool accepted);
    void attached(const qv::local::LocalSupportRoutes::Attachment& attachment);

private:
    ScriptedAnswer login(const RecordedRequest& request);
    ScriptedAnswer contactPage(const RecordedRequest& request) const;
    ScriptedAnswer postMessage(const RecordedRequest& request);
    ScriptedAnswer ticket(const RecordedRequest& request);
    ScriptedAnswer attach(const RecordedRequest& request);
    ScriptedAnswer hooked(Call call, const ScriptedAnswer& answer) const;

    LocalServerState& m_state;
    const LocalFacebookRoutes& m_facebook;
    struct SiteSession {
        qint64 playerID = 0;
        QString attachToken;
        qint64 opened = 0;
    };
    const SiteSession* siteSession(const RecordedRequest& request) const;
    ScriptedAnswer contactForm(const SiteSession* session, const QString& notice, const QString& error,
                               const QString& typed, int status, bool signedOut = false) const;
    QString ticketList(qint64 player) const;
    // The player whose address it is; 0 when nobody's.
    qint64 holderOf(const QString& email) const;

    QHash<QString, SiteSession> m_siteSessions; // cookie → sign-in
    QHash<QString, qint64> m_attachTokens;      // token → player
    qint64 m_siteSignIns = 0;
    LocalSupportTickets m_tickets;
    AnswerHook m_hook;
};

} // namespace qv::local
