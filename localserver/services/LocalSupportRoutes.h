#pragma once

#include "core/GameServer.h"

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
// "/go_contact" is the contact page with a file field; its form, signed in, adds a message to the
// ticket of the player's address. The home page "/" is the web routes'.
// Service: POST "/rest/get_messages_for/<address>" with {"hash": md5(address + salt)}, the salt
// being the "supportSalt" setting (403 when wrong), answers the ticket's messages;
// POST "/rest/attach/<message id>" takes a multipart "email", "token" and "attach" for a message of
// the ticket of that address and keeps the file. The token is the one the contact page carries to a
// signed-in player (hidden field "attachToken"); it proves the file comes from the player whose
// address that is, and others get 403. Tickets and their files are kept in the state's data; the
// site's sign-ins and their tokens last for the run.
class LocalSupportRoutes : public QObject {
    Q_OBJECT
public:
    // Larger files are refused; only the latest files are kept.
    static constexpr qsizetype kMaxAttachmentBytes = 10 * 1024 * 1024;
    static constexpr qsizetype kKeptAttachments = 20;

    LocalSupportRoutes(GameServer& server, LocalServerState& state, const LocalFacebookRoutes& facebook);

    struct Attachment {
        QString messageID;
        QString email;
        QString fileName;
        QByteArray bytes;
    };

    // A message on the ticket of that address, as the support team's tools would add it.
    void addMessage(const QString& email, qint64 id, qint64 date);
    QList<Attachment> attachments() const { return m_attachments; }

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
    struct Message {
        qint64 id = 0;
        qint64 date = 0;
    };

    ScriptedAnswer login(const RecordedRequest& request);
    ScriptedAnswer contactPage(const RecordedRequest& request) const;
    ScriptedAnswer postMessage(const RecordedRequest& request);
    ScriptedAnswer ticket(const RecordedRequest& request);
    ScriptedAnswer attach(const RecordedRequest& request);
    ScriptedAnswer hooked(Call call, const ScriptedAnswer& answer) const;
    void load();
    void save();

    LocalServerState& m_state;
    const LocalFacebookRoutes& m_facebook;
    struct SiteSession {
        qint64 playerID = 0;
        QString attachToken;
    };
    const SiteSession* siteSession(const RecordedRequest& request) const;

    QHash<QString, SiteSession> m_siteSessions; // cookie → sign-in
    QHash<QString, qint64> m_attachTokens;      // token → player
    QHash<QString, QList<Message>> m_tickets;   // lower-case address → messages
    qint64 m_nextMessageID = 1;
    QList<Attachment> m_attachments;
    AnswerHook m_hook;
};

} // namespace qv::local
