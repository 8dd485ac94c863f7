/*
 * Answers the site's sign-in and contact pages and the support service's two calls, over one
 * shared ticket store. A sign-in makes a cookie and an attach token; the cookie finds the player
 * again when the contact page is shown or its form is posted, and the token, carried in that page,
 * vouches for a file sent afterwards to the service. Sign-ins live in two hashes that have to
 * change together, while messages and files go to the ticket store. The message has to be stored
 * before its file can be, because the file call names the message's id.
 */
#include "services/LocalSupportRoutes.h"

#include "canned/WebRoutes.h"
#include "services/LocalFacebookRoutes.h"
#include "state/LocalServerState.h"

#include "model/Crypto.h"
#include "platform/Clock.h"
#include "platform/Config.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace qv::local {

namespace {

// Both prefixes end with a slash, so what follows them is exactly the segment that segmentAfter
// reads.
const QString kTicketPrefix = QStringLiteral("/rest/get_messages_for/");
const QString kAttachPrefix = QStringLiteral("/rest/attach/");
const QString kContactPath = QStringLiteral("/go_contact");
const QByteArray kCookieName = "site_session";

// The value of the path's last segment, which the client percent-encodes whole.
QString segmentAfter(const QString& path, const QString& prefix) {
    const QString segment = path.mid(prefix.size());
    return segment.contains(QLatin1Char('/')) ? QString() : QUrl::fromPercentEncoding(segment.toUtf8());
}

ScriptedAnswer jsonError(int status, const char* text) {
    ScriptedAnswer answer = ScriptedAnswer::json(QJsonObject{{"error", QLatin1String(text)}});
    answer.status = status;
    return answer;
}

// One part as raw bytes: the header lines without the blank line that ends them, and the content
// without the line break before the next boundary. The content may be binary, so it is not turned
// into text here.
struct Part {
    QByteArray headers;
    QByteArray content;
};

// The parts of a multipart body; none when it is not one.
QList<Part> parts(const QByteArray& body, const QByteArray& boundary) {
    QList<Part> result;
    if (boundary.isEmpty())
        return result;
    const QByteArray dashes = "--" + boundary;
    // At the top of each pass "at" stands on the two dashes of a boundary. A body that does not
    // begin with its boundary never enters the loop and gives no parts.
    qsizetype at = body.startsWith(dashes) ? 0 : -1;
    constexpr int kMostParts = 16;
    // The closing boundary takes a pass of its own, so a body of up to 15 parts is read to its end
    // within the 16 passes; a longer one leaves the loop and gives no parts.
    for (int guard = 0; at >= 0 && guard < kMostParts; ++guard) {
        at += dashes.size();
        // Two dashes right after the boundary mark the end of the body. This is the only way out
        // that hands over the parts collected so far.
        if (body.mid(at, 2) == "--")
            return result;
        if (body.mid(at, 2) != "\r\n")
            break;
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        const qsizetype next = body.indexOf(QByteArray("\r\n" + dashes), at);
        // The blank line has to come before the next boundary; otherwise the headers found would
        // be those of a later part.
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            break;
        result.append({body.mid(at, headersEnd - at), body.mid(headersEnd + 4, next - headersEnd - 4)});
        // Skips the line break before the boundary, so that the next pass starts on its dashes
        // again.
        at = next + 2;
    }
    // Cut short, or without its closing boundary.
    return {};
}

// A quoted parameter of the part's disposition, e.g. name="attach".
std::optional<QByteArray> parameter(const QByteArray& headers, const QByteArray& name) {
    // The leading "; " keeps a search for name from matching inside filename: in form-data;
    // name="attach"; filename="a.png" it finds attach for the one and a.png for the other.
    const QByteArray key = "; " + name + "=\"";
    const qsizetype from = headers.indexOf(key);
    if (from < 0)
        return std::nullopt;
    const qsizetype start = from + key.size();
    const qsizetype end = headers.indexOf('"', start);
    if (end < 0)
        return std::nullopt;
    return headers.mid(start, end - start);
}

// The media type is compared in lower case, but the boundary is cut from the header as it came:
// its letters have to match those in the body exactly, or parts would find nothing.
QByteArray boundaryOf(const QByteArray& contentType) {
    const QByteArray marker = "boundary=";
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data;"))
        return {};
    const qsizetype at = contentType.indexOf(marker);
    return at < 0 ? QByteArray() : contentType.mid(at + marker.size()).trimmed();
}

QString cookieOf(const RecordedRequest& request) {
    for (const QByteArray& pair : request.header("cookie").split(';')) {
        const QByteArray item = pair.trimmed();
        // The equals sign is part of the comparison, so a cookie whose name merely begins the same
        // way is passed over. The first match wins, and a request without the cookie gives an
        // empty string.
        if (item.startsWith(QByteArray(kCookieName + '=')))
            return QString::fromLatin1(item.mid(kCookieName.size() + 1));
    }
    return {};
}

// Makes 32 hexadecimal digits from 16 random bytes. The buffer starts uninitialized and is filled
// whole as 16 / 4 = 4 words from the system's generator; a size that is not a multiple of 4 would
// leave its last bytes unset.
QString newSecret() {
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// The server becomes the parent and so deletes this object. The state and the Facebook routes are
// held by reference and have to outlive it, since the handlers use them on later requests.
LocalSupportRoutes::LocalSupportRoutes(GameServer& server, LocalServerState& state,
                                       const LocalFacebookRoutes& facebook)
    : QObject(&server)
    , m_state(state)
    , m_facebook(facebook)
    , m_tickets(state) {
    setObjectName(QStringLiteral("LocalSupportRoutes"));
    server.setGetHandler(QStringLiteral("/login"), [this](const RecordedRequest& r) { return login(r); });
    server.setGetHandler(kContactPath, [this](const RecordedRequest& r) { return contactPage(r); });
    server.setPostPathHandler(kContactPath, [this](const RecordedRequest& r) { return postMessage(r); });
    server.setPostPrefixHandler(kTicketPrefix, [this](const RecordedRequest& r) { return ticket(r); });
    server.setPostPrefixHandler(kAttachPrefix, [this](const RecordedRequest& r) { return attach(r); });
    // Run once now and again each time the state reports that it was opened, so the tickets follow
    // the data in use. The store is given holderOf so that it can ask whose an address is while it
    // loads.
    const auto load = [this] {
        m_tickets.load([this](const QString& address) { return holderOf(address); });
    };
    load();
    connect(&state, &LocalServerState::opened, this, load);
}

void LocalSupportRoutes::addMessage(const QString& email, qint64 id, qint64 date, const QString& text) {
    m_tickets.addAnswer(email, id, date, text, holderOf(email));
}

// Goes through the accounts and takes the first whose address matches, whatever the case. Accounts
// without an address are skipped, or an empty address would find one of them.
qint64 LocalSupportRoutes::holderOf(const QString& email) const {
    const QList<LocalAccountStore::AccountPtr> accounts = m_state.accounts().all();
    for (const auto& account : accounts)
        if (!account->mail.isEmpty() && account->mail.compare(email, Qt::CaseInsensitive) == 0)
            return account->playerID;
    return 0;
}

ScriptedAnswer LocalSupportRoutes::login(const RecordedRequest& request) {
    const QUrlQuery query(request.query);
    const auto field = [&](const char* name) {
        return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    };
    // Stays 0 unless one of the two ways of signing in succeeds, and 0 is what the refusal below
    // tests. A query with "p1" is judged by the password alone, even if it carries "fbID" too.
    qint64 playerID = 0;
    if (field("from") == QLatin1String("contact") && field("app") == QLatin1String("mac")) {
        if (query.hasQueryItem(QStringLiteral("p1"))) {
            bool numeric = false;
            const qint64 id = field("p1").toLongLong(&numeric);
            const auto account = numeric ? m_state.accounts().byPlayerID(id) : nullptr;
            if (account && account->checkPasswordDigest(field("p2")))
                playerID = id;
        } else if (query.hasQueryItem(QStringLiteral("fbID"))) {
            // A token that cannot be deciphered leaves the player at 0, and so does one that the
            // Facebook routes do not know for that id.
            const std::optional<QString> token =
                Crypto::decryptData(field("fbToken"), Config::sharedCipherKey());
            if (token)
                playerID = m_facebook.playerWithToken(field("fbID"), *token).value_or(0);
        }
    }
    if (playerID == 0) {
        Q_EMIT loginRefused();
        return htmlPage(QStringLiteral("Sign-in refused"),
                        QStringLiteral("<p>The sign-in was refused.</p><p><a href=\"/\">Home</a></p>"), 403);
    }
    // Each sign-in makes a cookie and a token: a player's oldest ones end beyond the bound.
    QList<std::pair<qint64, QString>> held;
    for (auto it = m_siteSessions.cbegin(); it != m_siteSessions.cend(); ++it)
        if (it->playerID == playerID)
            held.append({it->opened, it.key()});
    // Orders the pairs by their sign-in number, which is different for each, so the oldest come
    // first.
    std::sort(held.begin(), held.end());
    // Makes room for the sign-in about to be added: with 8 held and a bound of 8, k = 0 passes (0
    // + 8 <= 8) and k = 1 does not, so one ends and 7 stay, and the new one makes 8 again.
    for (qsizetype k = 0; k + kMaxSiteSignIns <= held.size(); ++k) {
        // The token is removed first because it is read from the session; once the session was
        // gone, its token could not be found and would go on being accepted.
        m_attachTokens.remove(m_siteSessions.value(held.at(k).second).attachToken);
        m_siteSessions.remove(held.at(k).second);
    }
    const QString cookie = newSecret();
    const QString token = newSecret();
    // The sign-in number is a running count, not a time, so two sign-ins within one second still
    // have an order.
    m_siteSessions.insert(cookie, {playerID, token, ++m_siteSignIns});
    m_attachTokens.insert(token, playerID);
    Q_EMIT signedIn(playerID);
    ScriptedAnswer redirect = ScriptedAnswer::raw(302, QByteArray());
    redirect.headers.append({"Location", kContactPath.toLatin1()});
    // No expiry is given, so the browser keeps the cookie for its own session only. HttpOnly hides
    // it from page scripts, yet the contact form's fetch still sends it, being a request to the
    // same origin.
    redirect.headers.append({"Set-Cookie", QByteArray(kCookieName + '=' + cookie.toLatin1() +
                                                      "; Path=/; HttpOnly; SameSite=Lax")});
    return redirect;
}

// The pointer leads into the hash and holds only until a sign-in is added or removed, so it is to
// be used within the request and not stored. A request without a known cookie gets null.
const LocalSupportRoutes::SiteSession* LocalSupportRoutes::siteSession(const RecordedRequest& request) const {
    const auto it = m_siteSessions.constFind(cookieOf(request));
    return it == m_siteSessions.constEnd() ? nullptr : &it.value();
}

ScriptedAnswer LocalSupportRoutes::contactPage(const RecordedRequest& request) const {
    // The "sent" item comes from the redirect that postMessage makes after storing a message. The
    // form is shown without a sign-in too, then without a name, token or messages.
    const bool sent = QUrlQuery(request.query).hasQueryItem(QStringLiteral("sent"));
    return contactForm(siteSession(request), sent ? QStringLiteral("Your message was sent.") : QString(), {},
                       {}, 200);
}

// Builds the page for both the first view and the refusals; the caller picks the status and the
// text to put back. The session may be null. Names, notices, errors and typed text are escaped
// here, so callers pass them plain.
ScriptedAnswer LocalSupportRoutes::contactForm(const SiteSession* session, const QString& notice,
                                               const QString& error, const QString& typed, int status,
                                               bool signedOut) const {
    // The site's look (htmlPage), and the ticket's messages as cards.
    QString body = QStringLiteral(
        "<style>#ticket{list-style:none;padding:0;max-width:640px}#ticket li{background:#fff;border:1px "
        "solid "
        "#c9d0d4;border-radius:8px;padding:10px 12px;margin-bottom:10px}"
        ".date{color:#6b747c;font-size:13px}.text{white-space:pre-wrap;overflow-wrap:anywhere;margin-top:4px}"
        ".files{margin-top:6px;font-size:13px}</style>");
    const auto account = session ? m_state.accounts().byPlayerID(session->playerID) : nullptr;
    if (account)
        body += QStringLiteral("<p id=\"who\">Signed in as %1</p>").arg(account->pseudo.toHtmlEscaped());
    if (!notice.isEmpty())
        body += QStringLiteral("<p id=\"notice\">%1</p>").arg(notice.toHtmlEscaped());
    if (!error.isEmpty())
        body += QStringLiteral("<p id=\"error\">%1</p>").arg(error.toHtmlEscaped());
    // The file field belongs to the message being written; the token lets the file follow it.
    body +=
        QStringLiteral(
            "<form method=\"post\" action=\"/go_contact\"><p><textarea name=\"message\" rows=\"4\" "
            "cols=\"50\" maxlength=\"%1\">%2</textarea></p>"
            "<p><input type=\"file\" id=\"attach\" name=\"attach\" style=\"width: 300px; height: 40px\"></p>")
            .arg(LocalSupportTickets::kMaxText)
            .arg(typed.toHtmlEscaped());
    // An account is looked up only through a session, so the session is not null here.
    if (account)
        body += QStringLiteral("<input type=\"hidden\" name=\"attachToken\" value=\"%1\">")
                    .arg(session->attachToken);
    body += QStringLiteral(
        "<p><button type=\"submit\">Send</button></p></form>"
        "<p id=\"unsent\" style=\"color:#d8342c\" hidden>The server could not be reached: what you wrote "
        "is kept here, send it again in a moment.</p>");
    // This paragraph is in each page, hidden or not, because the script looks for it in two
    // places: in the answer, where its being visible means the sign-in has ended, and in its own
    // page, where it then shows it.
    body +=
        QStringLiteral("<p id=\"signedOut\" style=\"color:#d8342c\"%1>You are not signed in to the site, so "
                       "your message was not sent: what you wrote is kept here.</p>")
            .arg(signedOut ? QString() : QStringLiteral(" hidden"));
    // After a redirect the script loads the address reached; other answers, such as a refused
    // message, replace the whole document. When the sign-in has ended, an old hash is first
    // dropped with replaceState, since setting the same hash twice would not count as a change the
    // second time.
    body += QStringLiteral(
        // Sent by the page itself: a server away leaves the form with what was typed, where the
        // browser's own sending would replace it with its error page. The file field goes as its
        // name, as the browser sends it; the file itself follows through the client. A sign-in
        // that has ended keeps the form as it is and marks the address: the client that opened the
        // page signs in again.
        "<script>document.querySelector('form').addEventListener('submit',function(e){"
        "e.preventDefault();var f=e.target,u=document.getElementById('unsent'),"
        "s=document.getElementById('signedOut'),p=new URLSearchParams();"
        "u.hidden=true;s.hidden=true;"
        "new FormData(f).forEach(function(v,k){p.append(k,typeof v==='string'?v:v.name);});"
        "fetch(f.action,{method:'POST',body:p})"
        ".then(function(r){return r.text().then(function(h){"
        "if(r.redirected){location.replace(r.url);return;}"
        "if(r.status===403&&new DOMParser().parseFromString(h,'text/html')"
        ".querySelector('#signedOut:not([hidden])')){s.hidden=false;"
        "if(location.hash)history.replaceState(null,'',location.pathname+location.search);"
        "location.hash='signedOut';return;}"
        "document.open();document.write(h);document.close();});})"
        ".catch(function(){u.hidden=false;});});</script>");
    if (account && !account->mail.isEmpty())
        body += ticketList(account->playerID);
    return htmlPage(QStringLiteral("Contact support"), body, status);
}

// The player's latest messages, newest first, with the files that went to each.
QString LocalSupportRoutes::ticketList(qint64 player) const {
    // The messages may lie on tickets of several addresses, so each comes with its own address,
    // which is needed below to find its files.
    const QList<std::pair<QString, LocalSupportTickets::Message>> messages = m_tickets.messagesOf(player);
    if (messages.isEmpty())
        return {};
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    QString items;
    const qsizetype shown = std::min<qsizetype>(messages.size(), kShownMessages);
    // Walks back from the end of the list: with 12 messages and 10 shown, k goes from 11 down to
    // 2; with 3 it goes from 2 to 0. The index has to be signed, as it reaches -1 when all are
    // shown.
    for (qsizetype k = messages.size() - 1; k >= messages.size() - shown; --k) {
        const auto& [email, m] = messages.at(k);
        const QString date = english.toString(QDateTime::fromSecsSinceEpoch(m.date).toLocalTime(),
                                              QStringLiteral("d MMM yyyy, HH:mm"));
        QString files;
        const QStringList names = m_tickets.fileNames(email, m.id);
        if (!names.isEmpty()) {
            QStringList escaped;
            for (const QString& name : names)
                escaped.append(name.toHtmlEscaped());
            files = QStringLiteral("<div class=\"files\">Attached: %1</div>")
                        .arg(escaped.join(QStringLiteral(", ")));
        }
        // The three values go in with one call, so that a "%1" or "%3" written in a message stays
        // as typed and is not filled by a later value.
        items += QStringLiteral("<li><div class=\"date\">%1</div><div class=\"text\">%2</div>%3</li>")
                     .arg(date.toHtmlEscaped(), m.text.toHtmlEscaped(), files);
    }
    return QStringLiteral("<h2>Your messages</h2><ul id=\"ticket\">%1</ul>").arg(items);
}

ScriptedAnswer LocalSupportRoutes::postMessage(const RecordedRequest& request) {
    const SiteSession* session = request.path == kContactPath ? siteSession(request) : nullptr;
    const auto account = session ? m_state.accounts().byPlayerID(session->playerID) : nullptr;
    QByteArray form = request.body;
    // A form sends a space as a plus and a plus as %2B, and QUrlQuery leaves plus signs alone.
    // Replacing them before decoding turns "1%2B1+ok" into "1+1 ok"; doing it after would lose the
    // typed plus.
    form.replace('+', ' ');
    const QString message =
        QUrlQuery(QString::fromUtf8(form)).queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded);
    // Sign-ins last for the run: one from before a restart gets the form back with what was typed.
    if (!session)
        return contactForm(nullptr, {}, {}, message, 403, true);
    // Here the sign-in holds but there is no address to file the message under, so a plain page is
    // given and not the form.
    if (!account || account->mail.isEmpty())
        return htmlPage(QStringLiteral("Sign-in needed"),
                        QStringLiteral("<p>Sign in to write to the support.</p>"), 403);
    // A refusal shows the form again, with what was typed, and says why.
    if (message.trimmed().isEmpty())
        return contactForm(session, {}, QStringLiteral("Write a message first."), message, 400);
    // Unlike the other refusals, this one gives the form back empty: the refused text is not
    // written into the page.
    if (!Router::isCleanText(message))
        return contactForm(session, {}, QStringLiteral("Your message has characters that cannot be kept."),
                           {}, 400);
    // The store applies the limits itself and reports the outcome; each refusal has its own
    // status. The message goes in as typed, since trimming served only the test for emptiness.
    switch (m_tickets.addMessage(account->mail, m_tickets.nextMessageID(), Clock::now().toSecsSinceEpoch(),
                                 message, account->playerID)) {
    case LocalSupportTickets::Added::tooLong:
        // The text put back is cut to the same limit as the field's maxlength, so the form can be
        // sent again as it stands.
        return contactForm(session, {},
                           QStringLiteral("Your message is too long: write at most %L1 characters.")
                               .arg(LocalSupportTickets::kMaxText),
                           message.left(LocalSupportTickets::kMaxText), 413);
    case LocalSupportTickets::Added::full:
        return contactForm(session, {},
                           QStringLiteral("Your ticket cannot take more messages. The support team will "
                                          "answer those you sent first."),
                           message, 409);
    case LocalSupportTickets::Added::tooManyTickets:
        return contactForm(session, {},
                           QStringLiteral("You have written to the support from %1 e-mail addresses, as many "
                                          "as one player may. Write from one of those.")
                               .arg(LocalSupportTickets::kMaxTicketsPerPlayer),
                           message, 409);
    case LocalSupportTickets::Added::ok:
        break;
    }
    // Sent on to the page, so that reloading it sends nothing again.
    ScriptedAnswer redirect = ScriptedAnswer::raw(303, QByteArray());
    redirect.headers.append({"Location", kContactPath.toLatin1() + "?sent=1"});
    return redirect;
}

ScriptedAnswer LocalSupportRoutes::ticket(const RecordedRequest& request) {
    const QString email = segmentAfter(request.path, kTicketPrefix);
    const QString salt = Config::string(QStringLiteral("supportSalt"));
    // The hash is taken over the decoded address exactly as spelled in the path, followed by the
    // salt. With no salt set, every call is refused, whatever hash it brings.
    const bool accepted =
        !email.isEmpty() && !salt.isEmpty() &&
        request.json().value(QLatin1String("hash")).toString() == Crypto::md5HexHash((email + salt).toUtf8());
    // Emitted for refused calls as well, before any answer is made.
    Q_EMIT ticketAsked(email, accepted);
    if (!accepted)
        return jsonError(403, "hash not valid");
    // The address's player now: those who held it before keep what they wrote to themselves.
    const QList<LocalSupportTickets::Message> messages = m_tickets.messagesOf(email, holderOf(email));
    if (messages.isEmpty())
        return hooked(Call::ticket, ScriptedAnswer::json(QJsonObject{{"error", "no ticket"}}));
    QJsonArray rows;
    // Only ids and dates are sent; the text of the messages is not part of this answer.
    for (const LocalSupportTickets::Message& m : messages)
        rows.append(QJsonObject{{"id", m.id}, {"date", m.date}});
    return hooked(Call::ticket,
                  ScriptedAnswer::json(QJsonObject{{"ticket", QJsonObject{{"messages", rows}}}}));
}

ScriptedAnswer LocalSupportRoutes::attach(const RecordedRequest& request) {
    bool numeric = false;
    const QString messageID = segmentAfter(request.path, kAttachPrefix);
    // An empty segment, or one with a further slash, is not a number either and ends in the 400
    // below.
    const qint64 id = messageID.toLongLong(&numeric);
    Attachment attachment;
    attachment.messageID = messageID;
    QString token;
    bool hasFile = false;
    // The parts may come in any order, and of two with the same name the later one counts. A body
    // that cannot be read as multipart gives none, so the address is missing and the call gets a
    // 400.
    for (const Part& part : parts(request.body, boundaryOf(request.header("content-type")))) {
        const QByteArray name = parameter(part.headers, "name").value_or(QByteArray());
        if (name == "email") {
            attachment.email = QString::fromUtf8(part.content);
        } else if (name == "token") {
            token = QString::fromUtf8(part.content);
        } else if (name == "attach") {
            const auto fileName = parameter(part.headers, "filename");
            // A browser form with no file chosen still sends the part, with an empty filename, so
            // the name decides whether there is a file. A named file of zero bytes passes this
            // test.
            hasFile = fileName && !fileName->isEmpty();
            attachment.fileName = QString::fromUtf8(fileName.value_or(QByteArray()));
            attachment.bytes = part.content;
        }
    }
    if (!numeric || attachment.email.isEmpty() || !hasFile)
        return jsonError(400, "email and attach expected");
    if (!Router::isCleanText(attachment.fileName))
        return jsonError(400, "file name not valid");
    if (attachment.bytes.size() > kMaxAttachmentBytes)
        return jsonError(413, "file too large");
    // Only the player whose address the ticket is may add to it.
    const auto sender = m_state.accounts().byPlayerID(m_attachTokens.value(token, 0));
    // The address is compared with the one the account has now, not the one it had at sign-in:
    // after a change of address the same token serves the new address and is refused for the old.
    if (token.isEmpty() || !sender || sender->mail.isEmpty() ||
        sender->mail.toLower() != attachment.email.toLower())
        return jsonError(403, "token not valid");
    if (!m_tickets.hasMessage(attachment.email, id, sender->playerID))
        return jsonError(404, "no such message");
    // The store can still refuse the file or fail to keep it; the signal below is emitted only
    // once it has been kept.
    switch (m_tickets.attach(attachment)) {
    case LocalSupportTickets::Attached::tooLarge:
        return jsonError(413, "file too large");
    case LocalSupportTickets::Attached::failed:
        return jsonError(500, "file not kept");
    case LocalSupportTickets::Attached::ok:
        break;
    }
    Q_EMIT attached(attachment);
    return hooked(Call::attach, ScriptedAnswer::json(QJsonObject{{"result", "ok"}}));
}

// The refusals made with jsonError do not pass through here, so a hook sees only calls whose hash
// or token was accepted. Without a hook the answer goes out unchanged.
ScriptedAnswer LocalSupportRoutes::hooked(Call call, const ScriptedAnswer& answer) const {
    return m_hook ? m_hook(call, answer) : answer;
}

} // namespace qv::local
