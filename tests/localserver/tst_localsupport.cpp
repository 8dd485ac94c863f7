#include "LocalServer.h"
#include "TestGameServer.h"
#include "services/LocalSupportRoutes.h"

#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// One HTTP answer, reduced to what the tests compare. The status stays 0 when no HTTP answer came,
// so a failed connection shows up as a wrong status.
struct SiteReply {
    int status = 0;
    QByteArray body;
    QByteArray location;
    QByteArray cookie;
};

// Written to the user defaults by init and also hashed by the tests. A ticket request is accepted
// because both sides use this same value.
const QString kServiceSalt = QStringLiteral("salt-of-the-service!");
// Compared as a whole object, so an answer with this error and one more field would fail too.
const QJsonObject kNoTicket{{"error", "no ticket"}};

} // namespace

// The site's sign-in and contact page and the support service of the local server, as a browser
// and the client reach them over HTTP.
class TestLocalSupport : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServer> m_local;
    // Made afresh by init. Tests that replace m_local go on using its mail to find the same ticket
    // in the new server.
    LocalAccountStore::AccountPtr m_alice;
    QNetworkAccessManager m_nam;

    // Sends one request and blocks in a local event loop until it finishes, so that the tests read
    // as plain sequences. HTTP errors are returned like any other answer, and the caller judges
    // the status.
    SiteReply send(const QByteArray& method, const QString& target, const QByteArray& body = {},
                   const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
        // The base URL's last character, its slash, is dropped because each target starts with
        // one. StrictMode expects a valid URL, so callers must pass targets that are already
        // percent-encoded.
        QNetworkRequest request(
            QUrl(m_local->server().baseUrl().toString().chopped(1) + target, QUrl::StrictMode));
        // Redirects are not followed: the tests check the 302 and 303 themselves, with their
        // Location and cookie, which would be lost behind the page they lead to.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Shorter than the 7000 given to the wait below, so that a stalled request is aborted and
        // reports its end while the spy is still listening.
        request.setTransferTimeout(5000);
        // Cookies only as each step sends them.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply* reply = m_nam.sendCustomRequest(request, method, body);
        // The spy is attached before the event loop runs again, so the signal cannot slip by
        // between sending and waiting.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(qv::test::stretchedWait(7000));
        SiteReply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        r.location = reply->rawHeader("Location");
        // Keeps the part before the first semicolon: "site_session=abc; Path=/" becomes
        // "site_session=abc", which can go back unchanged in a Cookie header. Without the header
        // the result is empty.
        r.cookie = reply->rawHeader("Set-Cookie").split(';').value(0);
        reply->deleteLater();
        return r;
    }

    // A sign-in as the contact screen asks for it: p1 is the player's id and p2 the hex SHA-256
    // digest of the password. The values are inserted as they are, so they must need no escaping.
    QString loginQuery(const QString& p1, const QString& p2) const {
        return QStringLiteral("/login?p1=%1&p2=%2&from=contact&app=mac").arg(p1, p2);
    }

    // Asks the support service for the ticket of an address. The proof is the MD5 hash of the
    // plain address followed directly by the salt, so a caller with another salt gets a refusal.
    SiteReply ticket(const QString& email, const QString& salt) {
        const QByteArray body =
            QJsonDocument(QJsonObject{{"hash", Crypto::md5HexHash((email + salt).toUtf8())}}).toJson();
        return send("POST",
                    QStringLiteral("/rest/get_messages_for/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(email)),
                    body, {{"Content-Type", "application/json; charset=utf-8"}});
    }

    // The site's cookie of a sign-in with the account's password.
    QByteArray signIn(const LocalAccountStore::AccountPtr& account, const QString& password) {
        // The status is not looked at here. A test that depends on the sign-in itself checks that
        // the cookie is not empty, or sees the next step refused.
        return send("GET",
                    loginQuery(QString::number(account->playerID), Crypto::sha256HexHash(password.toUtf8())))
            .cookie;
    }

    // The token the contact page carries for the cookie's sign-in; empty when none.
    QString pageToken(const QByteArray& cookie) {
        // Reads the token out of the page's HTML, as a browser would post it back. The marker must
        // match the hidden field's attributes exactly, order and spacing included.
        const QByteArray page = send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", cookie}}).body;
        const QByteArray marker = "name=\"attachToken\" value=\"";
        const qsizetype at = page.indexOf(marker);
        // The result is then a null string, which attach takes as "send no token part at all".
        if (at < 0)
            return {};
        // The token runs from the end of the marker to the next quote: in name="attachToken"
        // value="12ab" it is 12ab.
        const qsizetype from = at + marker.size();
        return QString::fromLatin1(page.mid(from, page.indexOf('"', from) - from));
    }

    // The id of the message the cookie's player writes on the page.
    QString writeMessage(const QByteArray& cookie, const QString& mail) {
        // Posts the message, then asks the support service for the ticket and takes its last
        // message as the new one. The post's status is not checked; if the ticket is missing, the
        // id comes out as "0".
        send("POST", QStringLiteral("/go_contact"), "message=Help+me",
             {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", cookie}});
        const QJsonArray messages = QJsonDocument::fromJson(ticket(mail, kServiceSalt).body)
                                        .object()["ticket"]
                                        .toObject()["messages"]
                                        .toArray();
        return QString::number(messages.last().toObject()["id"].toInteger());
    }

    // Builds the multipart upload by hand, so that a test controls each part. A null token leaves
    // the token part out, while an empty but non-null one sends the part with no content; the
    // service must refuse both.
    SiteReply attach(const QString& messageID, const QString& email, const QByteArray& bytes,
                     const QString& token = {}) {
        const QByteArray tokenPart =
            token.isNull()
                ? QByteArray()
                : "--B\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token.toUtf8() + "\r\n";
        // The boundary is B, so each part opens with "--B" and the body closes with "--B--". The
        // file's bytes go in raw and must not contain a line starting with "--B". Its Content-Type
        // header is deliberately left blank.
        const QByteArray body = tokenPart + "--B\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\n" +
                                email.toUtf8() +
                                "\r\n--B\r\nContent-Disposition: form-data; name=\"attach\"; "
                                "filename=\"a.png\"\r\nContent-Type: \r\n\r\n" +
                                bytes + "\r\n--B--";
        return send("POST", QStringLiteral("/rest/attach/") + messageID, body,
                    {{"Content-Type", "multipart/form-data; boundary=B"}});
    }

private Q_SLOTS:
    void init() {
        // The store is swapped before the salt is written, so the salt lands in the temporary one,
        // and both come before the server is made, so the service finds the salt whenever it
        // looks.
        UserDefaults::useTemporaryStore();
        UserDefaults::standard().setObject(Config::userDefaultsKey(QStringLiteral("supportSalt")),
                                           kServiceSalt);
        m_local = std::make_unique<LocalServer>();
        // The helpers take their URLs from the listening server, so nothing after this can work if
        // it fails.
        QVERIFY(m_local->listen());
        // The pseudo holds markup characters on purpose: the login test checks that the page shows
        // them escaped.
        m_alice =
            m_local->state().accounts().createOrReset(QStringLiteral("<b>alice&"), QStringLiteral("secret"));
        QVERIFY(m_alice);
    }
    void cleanup() { m_local.reset(); }

    // Only the account's own password digest, or a linked Facebook id with the token it signed
    // in with, enciphered with the shared key, signs in; and only from the contact screen.
    void login_data() {
        // Qt Test fills the rows before init runs for them, when this row's account does not exist
        // yet. The rows therefore carry a placeholder, which the test replaces with the real id.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("signsIn");
        // The player's id goes in at run time.
        const QString id = QStringLiteral("PLAYERNUM");
        const QString digest = Crypto::sha256HexHash("secret");
        // Builds the Facebook form of the request with the token enciphered under the shared key.
        // If enciphering fails, the token is left empty, and the row that expects a sign-in then
        // fails.
        const auto fb = [](const QString& fbID, const QString& token) {
            return QStringLiteral("/login?fbID=%1&fbToken=%2&from=contact&app=mac")
                .arg(fbID, Crypto::cryptData(token, Config::sharedCipherKey()).value_or(QString()));
        };
        QTest::newRow("password") << loginQuery(id, digest) << true;
        QTest::newRow("digest of another password")
            << loginQuery(id, Crypto::sha256HexHash("other")) << false;
        // A "1" is put in front of the id, so player 42 becomes 142: the digest is right, but for
        // an id the test made no account with.
        QTest::newRow("another player") << loginQuery(QStringLiteral("1") + id, digest) << false;
        QTest::newRow("no digest") << QStringLiteral("/login?p1=%1&from=contact&app=mac").arg(id) << false;
        QTest::newRow("not from the contact screen")
            << QStringLiteral("/login?p1=%1&p2=%2&from=menu&app=mac").arg(id, digest) << false;
        // The id fb1 and token-1 are what the test links to Alice before it signs in. The three
        // rows after this one each change one thing: the token, the id, or the enciphering.
        QTest::newRow("facebook") << fb(QStringLiteral("fb1"), QStringLiteral("token-1")) << true;
        QTest::newRow("facebook, other token")
            << fb(QStringLiteral("fb1"), QStringLiteral("token-2")) << false;
        QTest::newRow("facebook, unlinked id")
            << fb(QStringLiteral("fb2"), QStringLiteral("token-1")) << false;
        QTest::newRow("facebook, token in clear")
            << QStringLiteral("/login?fbID=fb1&fbToken=token-1&from=contact&app=mac") << false;
    }
    void login() {
        QFETCH(QString, target);
        QFETCH(bool, signsIn);
        target.replace(QStringLiteral("PLAYERNUM"), QString::number(m_alice->playerID));
        // Opened directly in the server's state, since the session serves just to make the link
        // below.
        const QString session = m_local->state().openSession(m_alice->playerID);
        // Linked for each row, the password rows as well, so that a refused Facebook row fails for
        // its own id or token and not for want of a link.
        const SiteReply linked =
            send("POST", QStringLiteral("/quavindel-server-ws/rest/player/linkToFacebook"),
                 R"({"facebookID":"fb1","token":"token-1"})",
                 {{"Content-Type", "application/json"}, {"sessionID", session.toUtf8()}});
        // A refusal by this service is recognised by the word "exception" in the body, which is
        // printed when the check fails.
        QVERIFY2(!linked.body.contains("exception"), linked.body.constData());
        // Both spies start after the link and before the request, so they count the signals of
        // that one sign-in.
        QSignalSpy in(&m_local->support(), &LocalSupportRoutes::signedIn);
        QSignalSpy refused(&m_local->support(), &LocalSupportRoutes::loginRefused);

        const SiteReply r = send("GET", target);
        QCOMPARE(r.status, signsIn ? 302 : 403);
        // One attempt gives exactly one of the two signals: silence fails the check, and so does
        // reporting both.
        QCOMPARE(in.size() + refused.size(), 1);
        if (!signsIn)
            return;
        QCOMPARE(in.first().first().toLongLong(), m_alice->playerID);
        QCOMPARE(r.location, QByteArray("/go_contact"));
        QVERIFY(r.cookie.startsWith("site_session="));

        // The cookie shows whose page it is; the pseudo is text, not markup.
        const SiteReply page = send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", r.cookie}});
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("type=\"file\""));
        QVERIFY(page.body.contains("Signed in as &lt;b&gt;alice&amp;"));
        QVERIFY(!page.body.contains("<b>alice"));
    }

    // A message written on the page opens the ticket of the player's address; the service answers
    // it to the right hash only, and takes files for that ticket's messages only.
    void ticketAndAttachment() {
        const SiteReply in =
            send("GET", loginQuery(QString::number(m_alice->playerID), Crypto::sha256HexHash("secret")));
        QCOMPARE(in.status, 302);
        const QString mail = m_alice->mail;

        // The hash is right but nothing has been written yet, so the answer is "no ticket" rather
        // than a refusal.
        QCOMPARE(QJsonDocument::fromJson(ticket(mail, kServiceSalt).body).object(), kNoTicket);
        const QList<QPair<QByteArray, QByteArray>> form{
            {"Content-Type", "application/x-www-form-urlencoded"}};
        // Without the cookie the page does not know the player and answers 403; with it, an empty
        // message is answered 400. Neither may leave anything behind, which the count of one
        // message further down confirms.
        QCOMPARE(send("POST", QStringLiteral("/go_contact"), "message=Help+me", form).status, 403);
        QList<QPair<QByteArray, QByteArray>> signedForm = form;
        signedForm.append({"Cookie", in.cookie});
        QCOMPARE(send("POST", QStringLiteral("/go_contact"), "message=", signedForm).status, 400);
        const SiteReply sent = send("POST", QStringLiteral("/go_contact"), "message=Help+me", signedForm);
        // 303 makes the browser fetch the next page with GET, so reloading that page does not post
        // the message again.
        QCOMPARE(sent.status, 303);
        QCOMPARE(sent.location, QByteArray("/go_contact?sent=1"));

        QCOMPARE(ticket(mail, QStringLiteral("another salt")).status, 403);
        const SiteReply answer = ticket(mail, kServiceSalt);
        QCOMPARE(answer.status, 200);
        const QJsonArray messages =
            QJsonDocument::fromJson(answer.body).object()["ticket"].toObject()["messages"].toArray();
        QCOMPARE(messages.size(), 1);
        // The ticket gives the id as a JSON number, while the upload path and the kept attachment
        // hold it as text.
        const QString messageID = QString::number(messages.first().toObject()["id"].toInteger());

        const QString token = pageToken(in.cookie);
        QVERIFY(!token.isEmpty());
        // Three uploads with one thing wrong in each: an address that is not the ticket's (403), a
        // message that does not exist (404) and a body that is not multipart (400). The count of 0
        // after them shows that none was stored.
        QCOMPARE(attach(messageID, QStringLiteral("other@localhost"), "x", token).status, 403);
        QCOMPARE(attach(QStringLiteral("999"), mail, "x", token).status, 404);
        QCOMPARE(send("POST", QStringLiteral("/rest/attach/") + messageID, "x",
                      {{"Content-Type", "application/octet-stream"}})
                     .status,
                 400);
        QCOMPARE(m_local->support().attachments().size(), 0);
        // The length is given because the data holds a NUL: read as a C string it would end after
        // 6 of its 8 bytes. The NUL and the line break also show that the upload is kept byte for
        // byte.
        const QByteArray bytes("\x89PNG\r\n\x00\x01", 8);
        const SiteReply stored = attach(messageID, mail, bytes, token);
        QCOMPARE(stored.status, 200);
        QVERIFY(QJsonDocument::fromJson(stored.body).isObject());
        QCOMPARE(m_local->support().attachments().size(), 1);
        const LocalSupportRoutes::Attachment kept = m_local->support().attachments().first();
        QCOMPARE(kept.messageID, messageID);
        QCOMPARE(kept.email, mail);
        // The name is the one attach writes in the part's header.
        QCOMPARE(kept.fileName, QStringLiteral("a.png"));
        QCOMPARE(kept.bytes, bytes);

        // The page shows the ticket's messages and which file went to each.
        const QByteArray page = send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", in.cookie}}).body;
        QVERIFY(page.contains("Your messages"));
        QVERIFY(page.contains("<div class=\"text\">Help me</div><div class=\"files\">Attached: a.png</div>"));
    }

    // A refused message comes back as the form itself, with what was typed and why, so that the
    // player puts it right on the page; nothing is kept.
    void refusalShowsTheForm_data() {
        // The message column is already form-encoded. The why column is the start of the error
        // text, and kept is what the text area must hold, written as the page escapes it.
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("kept");
        // "%3Ci%3E" decodes to "<i>", three characters, so the message is kMaxText + 3 long. The
        // row expects it cut back to kMaxText: "<i>" and kMaxText - 3 letters, with the brackets
        // escaped. The limit thus counts typed characters, not the longer escaped ones.
        const QByteArray longer = "%3Ci%3E" + QByteArray(LocalSupportTickets::kMaxText, 'a');
        QTest::newRow("empty") << QByteArray() << 400 << "Write a message first." << QString();
        // Decodes to a space, a line feed and a space. It counts as empty, yet comes back exactly
        // as typed.
        QTest::newRow("blank") << QByteArray("+%0A+") << 400 << "Write a message first."
                               << " \n ";
        // Text with a NUL is refused, and unlike the other refusals of typed text the form comes
        // back empty.
        QTest::newRow("with NUL") << QByteArray("Help%00me") << 400
                                  << "Your message has characters that cannot be kept." << QString();
        QTest::newRow("too long") << longer << 413 << "Your message is too long"
                                  << ("&lt;i&gt;" + QString(LocalSupportTickets::kMaxText - 3, 'a'));
    }
    void refusalShowsTheForm() {
        QFETCH(QByteArray, message);
        QFETCH(int, status);
        QFETCH(QString, why);
        QFETCH(QString, kept);
        const QByteArray cookie = signIn(m_alice, QStringLiteral("secret"));
        const SiteReply r = send("POST", QStringLiteral("/go_contact"), "message=" + message,
                                 {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", cookie}});
        QCOMPARE(r.status, status);
        const QString page = QString::fromUtf8(r.body);
        // The reason must follow the tag directly, while its end is left open, so a row may give
        // just the beginning of the sentence.
        QVERIFY(page.contains(QStringLiteral("<p id=\"error\">") + why));
        QVERIFY(page.contains(QStringLiteral("<form method=\"post\" action=\"/go_contact\">")));
        // Matches from the end of the opening tag to the closing one, so the text must be exactly
        // the kept one; an empty kept means an empty text area.
        QVERIFY(page.contains(QStringLiteral("\">") + kept + QStringLiteral("</textarea>")));
        // The form that comes back still carries a token, so a file can be sent with the corrected
        // message.
        QVERIFY(page.contains(QStringLiteral("name=\"attachToken\"")));
        QVERIFY(m_local->support().tickets().messages(m_alice->mail).isEmpty());
    }

    // A file joins a ticket only with the token the contact page gave its own player's sign-in;
    // any other caller gets the service's refusal and nothing is kept.
    void attachmentOnlyFromItsPlayer_data() {
        // "alice" and "bob" in this column stand for the token of that player's page, which exists
        // only once the test has signed them in. Other values are sent as they are.
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("toBobsTicket");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("status");
        const QString alice = QStringLiteral("alice");
        QTest::newRow("own token, own ticket") << alice << false << false << 200;
        // A null string leaves the token part out of the upload, and the empty string in the next
        // row sends it blank. They reach the service as different requests with the same refusal.
        QTest::newRow("no token") << QString() << false << false << 403;
        QTest::newRow("empty token") << QStringLiteral("") << false << false << 403;
        QTest::newRow("made-up token")
            << QStringLiteral("0123456789abcdef0123456789abcdef") << false << false << 403;
        QTest::newRow("another player's token") << QStringLiteral("bob") << false << false << 403;
        QTest::newRow("own token, another player's ticket") << alice << true << false << 403;
        QTest::newRow("token of an earlier run") << alice << false << true << 403;
    }
    void attachmentOnlyFromItsPlayer() {
        QFETCH(QString, token);
        QFETCH(bool, toBobsTicket);
        QFETCH(bool, restart);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        // Ties the state to a file, so that the restart row can read the accounts and tickets
        // back.
        QVERIFY(m_local->state().open(path));
        const auto bob =
            m_local->state().accounts().createOrReset(QStringLiteral("bob"), QStringLiteral("pw"));
        QVERIFY(bob);
        // Both players sign in and write first, so that each row has two real tickets and two
        // valid tokens to mix.
        const QByteArray aliceCookie = signIn(m_alice, QStringLiteral("secret"));
        const QByteArray bobCookie = signIn(bob, QStringLiteral("pw"));
        const QString aliceMessage = writeMessage(aliceCookie, m_alice->mail);
        const QString bobMessage = writeMessage(bobCookie, bob->mail);
        if (token == QLatin1String("alice"))
            token = pageToken(aliceCookie);
        else if (token == QLatin1String("bob"))
            token = pageToken(bobCookie);
        // The state is saved first so that the new server still knows the message. An unknown
        // message would be answered 404, so the expected 403 shows that the token did not outlive
        // the run it came from.
        if (restart) {
            QVERIFY(m_local->state().save());
            m_local = std::make_unique<LocalServer>();
            QVERIFY(m_local->state().open(path));
            QVERIFY(m_local->listen());
        }
        // The message and the address are switched together, so they agree with each other and the
        // token alone decides the answer.
        const QString mail = toBobsTicket ? bob->mail : m_alice->mail;
        const SiteReply r = attach(toBobsTicket ? bobMessage : aliceMessage, mail, "file", token);
        QCOMPARE(r.status, status);
        // Refusals must be JSON objects too, like the answer to an accepted file.
        QVERIFY(QJsonDocument::fromJson(r.body).isObject());
        QCOMPARE(m_local->support().attachments().size(), status == 200 ? 1 : 0);
    }

    // Files are kept per ticket: another player's many files never push out the player's own, and
    // a ticket drops only its own oldest beyond its bound.
    void filesStayWithTheirTicket() {
        const auto bob =
            m_local->state().accounts().createOrReset(QStringLiteral("bob"), QStringLiteral("pw"));
        const QByteArray aliceCookie = signIn(m_alice, QStringLiteral("secret"));
        const QByteArray bobCookie = signIn(bob, QStringLiteral("pw"));
        // Alice's file goes in first, so it is the oldest of them all and would be the first to go
        // if the bound were shared between tickets.
        QCOMPARE(attach(writeMessage(aliceCookie, m_alice->mail), m_alice->mail, "alice's file",
                        pageToken(aliceCookie))
                     .status,
                 200);
        const QString bobMessage = writeMessage(bobCookie, bob->mail);
        const QString bobToken = pageToken(bobCookie);
        // Sends kMaxFiles + 1 files, each holding its own number. With a bound of 10 these are "0"
        // to "10": "0" drops out and "1" to "10" stay.
        for (qsizetype k = 0; k <= LocalSupportTickets::kMaxFiles; ++k)
            QCOMPARE(attach(bobMessage, bob->mail, QByteArray::number(k), bobToken).status, 200);
        QStringList kept;
        for (const LocalSupportRoutes::Attachment& a : m_local->support().attachments())
            kept.append(QString::fromLatin1(a.bytes));
        // One file of Alice's and a full ticket of Bob's, listed with hers first and then his from
        // oldest to newest.
        QCOMPARE(kept.size(), LocalSupportTickets::kMaxFiles + 1);
        QCOMPARE(kept.first(), QStringLiteral("alice's file"));
        QCOMPARE(kept.at(1), QStringLiteral("1"));
        QCOMPARE(kept.last(), QString::number(LocalSupportTickets::kMaxFiles));
    }

    // What a player writes is kept with the ticket, and so are its files, beside the data file
    // rather than in it; a restart reads both back.
    void ticketKeepsWhatWasWritten() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        QVERIFY(m_local->state().open(path));
        const QByteArray cookie = signIn(m_alice, QStringLiteral("secret"));
        const QList<QPair<QByteArray, QByteArray>> form{{"Content-Type", "application/x-www-form-urlencoded"},
                                                        {"Cookie", cookie}};
        QCOMPARE(
            send("POST", QStringLiteral("/go_contact"), "message=The+table+froze+%C3%A0+deal+3", form).status,
            303);
        // Read from the server's store, so this test does not depend on the ticket request.
        const QString id = QString::number(m_local->support().tickets().messages(m_alice->mail).first().id);
        // Large enough to tell where it is kept: as base64 inside the data file it would take
        // about 87 KB, far above the 16 KB allowed below. The search for the start of that base64
        // checks the same from the content.
        const QByteArray bytes(64 * 1024, 'f');
        QCOMPARE(attach(id, m_alice->mail, bytes, pageToken(cookie)).status, 200);
        QFile data(path);
        QVERIFY(data.open(QIODevice::ReadOnly));
        QVERIFY(data.size() < 16 * 1024);
        QVERIFY(!data.readAll().contains(bytes.toBase64().left(64)));
        data.close();

        // Too long, or one message too many: refused with a page that says so, and nothing kept.
        QCOMPARE(send("POST", QStringLiteral("/go_contact"),
                      "message=" + QByteArray(LocalSupportTickets::kMaxText + 1, 'a'), form)
                     .status,
                 413);
        // Starts at 1 because the ticket already holds the message posted above, so this fills it
        // to exactly kMaxMessages. The messages are added directly to the service to spare that
        // many requests.
        for (qsizetype k = 1; k < LocalSupportTickets::kMaxMessages; ++k)
            m_local->support().addMessage(m_alice->mail, 1000 + k, 1700000000 + k, QStringLiteral("kept"));
        const SiteReply full = send("POST", QStringLiteral("/go_contact"), "message=One+more", form);
        QCOMPARE(full.status, 409);
        QVERIFY(full.body.contains("cannot take more messages"));

        // The assignment destroys the old server before the new one opens the same file. No save
        // is called here, so the new run depends on what the server wrote by itself.
        m_local = std::make_unique<LocalServer>();
        QVERIFY(m_local->state().open(path));
        QVERIFY(m_local->listen());
        const QList<LocalSupportTickets::Message> messages =
            m_local->support().tickets().messages(m_alice->mail);
        // Exactly the bound: neither the message that was too long nor the one too many was kept.
        QCOMPARE(messages.size(), LocalSupportTickets::kMaxMessages);
        QCOMPARE(messages.first().text, QStringLiteral("The table froze à deal 3"));
        QCOMPARE(m_local->support().attachments().size(), 1);
        QCOMPARE(m_local->support().attachments().first().bytes, bytes);
    }

    // Each address a player takes opens another ticket, with its messages and files: the tickets he
    // writes to are bounded, a further one refused with the form, what he typed and why, also one the
    // support team opened. Those he wrote to take more.
    void ticketsOfAPlayerAreBounded() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        QVERIFY(m_local->state().open(path));
        const auto write = [&](const QByteArray& cookie, const QByteArray& message) {
            return send("POST", QStringLiteral("/go_contact"), "message=" + message,
                        {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", cookie}});
        };
        const auto address = [](qsizetype k) { return QStringLiteral("alice%1@mail.localhost").arg(k); };
        m_local->support().addMessage(address(99), 41, 1700000000, QStringLiteral("From the team"));
        QByteArray cookie = signIn(m_alice, QStringLiteral("secret"));
        for (qsizetype k = 0; k < LocalSupportTickets::kMaxTicketsPerPlayer; ++k) {
            m_alice->mail = address(k);
            QCOMPARE(write(cookie, "Help+me").status, 303);
        }
        for (const bool restarted : {false, true}) {
            m_alice->mail = address(LocalSupportTickets::kMaxTicketsPerPlayer);
            const SiteReply refused = write(cookie, "Lost+my+deal");
            QCOMPARE(refused.status, 409);
            const QString page = QString::fromUtf8(refused.body);
            QVERIFY(
                page.contains(QStringLiteral("<p id=\"error\">You have written to the support from 5 e-mail "
                                             "addresses")));
            QVERIFY(page.contains(QStringLiteral("\">Lost my deal</textarea>")));
            QVERIFY(m_local->support().tickets().messages(m_alice->mail).isEmpty());
            m_alice->mail = address(0);
            QCOMPARE(write(cookie, "Again").status, 303);
            QCOMPARE(m_local->support().tickets().messages(m_alice->mail).size(), restarted ? 3 : 2);
            if (restarted)
                break;
            m_local = std::make_unique<LocalServer>();
            QVERIFY(m_local->state().open(path));
            QVERIFY(m_local->listen());
            m_alice = m_local->state().accounts().find(QStringLiteral("<b>alice&"));
            QVERIFY(m_alice);
            cookie = signIn(m_alice, QStringLiteral("secret"));
        }
        m_alice->mail = address(99);
        QCOMPARE(write(cookie, "Thanks").status, 409);
    }

    // An address passes to another player: he reads none of what the one before wrote there, nor the
    // support's answers or files, and cannot add to them; what he writes is his own, and answered to him.
    // Neither pushes out the other's files, and the one before keeps reading his own from his new address.
    void addressTakenByAnother() {
        const auto bob =
            m_local->state().accounts().createOrReset(QStringLiteral("bob"), QStringLiteral("pw"));
        const QString shared = m_alice->mail;
        const QByteArray aliceCookie = signIn(m_alice, QStringLiteral("secret"));
        const QString form = QStringLiteral("application/x-www-form-urlencoded");
        send("POST", QStringLiteral("/go_contact"), "message=Alice+lost+her+deal",
             {{"Content-Type", form.toLatin1()}, {"Cookie", aliceCookie}});
        const QString aliceMessage = writeMessage(aliceCookie, shared);
        QCOMPARE(attach(aliceMessage, shared, "alice's file", pageToken(aliceCookie)).status, 200);
        m_local->support().addMessage(shared, 500, 1800000000, QStringLiteral("Answer to Alice"));

        m_alice->mail = QStringLiteral("alice.new@localhost");
        bob->mail = shared.toUpper();
        const QByteArray bobCookie = signIn(bob, QStringLiteral("pw"));
        const QString bobToken = pageToken(bobCookie);
        const QByteArray page = send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", bobCookie}}).body;
        for (const char* unseen : {"Alice lost", "Help me", "Answer to Alice", "a.png", "Your messages"})
            QVERIFY2(!page.contains(unseen), unseen);
        QCOMPARE(QJsonDocument::fromJson(ticket(bob->mail, kServiceSalt).body).object(), kNoTicket);
        QCOMPARE(attach(aliceMessage, bob->mail, "bob's file", bobToken).status, 404);
        QCOMPARE(attach(QStringLiteral("500"), bob->mail, "bob's file", bobToken).status, 404);

        const QString bobMessage = writeMessage(bobCookie, bob->mail);
        m_local->support().addMessage(bob->mail, 600, 1800000100, QStringLiteral("Answer to Bob"));
        const QJsonArray rows = QJsonDocument::fromJson(ticket(bob->mail, kServiceSalt).body)
                                    .object()["ticket"]
                                    .toObject()["messages"]
                                    .toArray();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(QString::number(rows.first().toObject()["id"].toInteger()), bobMessage);
        QCOMPARE(rows.last().toObject()["id"].toInteger(), 600);
        for (qsizetype k = 0; k <= LocalSupportTickets::kMaxFiles; ++k)
            QCOMPARE(attach(bobMessage, bob->mail, QByteArray::number(k), bobToken).status, 200);
        const QByteArray bobsPage =
            send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", bobCookie}}).body;
        QVERIFY(bobsPage.contains("Answer to Bob"));
        QVERIFY(!bobsPage.contains("Answer to Alice"));
        QCOMPARE(m_local->support().attachments().first().bytes, QByteArray("alice's file"));
        QCOMPARE(m_local->support().tickets().messages(shared).size(), 5);

        // Alice, at her new address, still reads what she wrote from the old one and its answer.
        const QByteArray alicesPage =
            send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", aliceCookie}}).body;
        for (const char* seen : {"Alice lost her deal", "Answer to Alice", "Attached: a.png"})
            QVERIFY2(alicesPage.contains(seen), seen);
        QVERIFY(!alicesPage.contains("Answer to Bob"));
    }

    // Messages kept before their writers were noted, read when nobody holds their address, are read
    // by no player, also by one who takes the address later; they stay in the ticket.
    void messagesOfNobody() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QJsonArray rows{QJsonObject{{"id", 7}, {"date", 1700000000}, {"text", "Old question"}},
                              QJsonObject{{"id", 8}, {"date", 1700000100}, {"text", "Old answer"}}};
        const QJsonObject support{{"next", 9}, {"tickets", QJsonObject{{m_alice->mail, rows}}}};
        file.write(QJsonDocument(QJsonObject{{"version", 1}, {"stores", QJsonObject{{"support", support}}}})
                       .toJson());
        file.close();
        QVERIFY(m_local->state().open(path));
        m_alice =
            m_local->state().accounts().createOrReset(QStringLiteral("<b>alice&"), QStringLiteral("secret"));
        const QByteArray cookie = signIn(m_alice, QStringLiteral("secret"));
        const QByteArray page = send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", cookie}}).body;
        QVERIFY(!page.contains("Old "));
        QCOMPARE(QJsonDocument::fromJson(ticket(m_alice->mail, kServiceSalt).body).object(), kNoTicket);
        QCOMPARE(attach(QStringLiteral("8"), m_alice->mail, "x", pageToken(cookie)).status, 404);
        QVERIFY(writeMessage(cookie, m_alice->mail) == QStringLiteral("9"));
        QCOMPARE(m_local->support().tickets().messages(m_alice->mail).size(), 3);
        // Read again with the address now hers: they were settled when first read.
        QVERIFY(m_local->state().open(path));
        QVERIFY(m_local->state().accounts().byPlayerID(m_alice->playerID));
        const QByteArray again = send("GET", QStringLiteral("/go_contact"), {}, {{"Cookie", cookie}}).body;
        QVERIFY(again.contains("Your messages"));
        QVERIFY(!again.contains("Old "));
    }

    // A data file that kept files inline (before they went beside it) is read, and its files move out.
    void inlineFilesOfAnOlderDataFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An attachment names its message by text, "7", while the ticket holds that id as the
        // number 7. The next id is 8, one above the highest in use.
        const QJsonObject support{
            {"next", 8},
            {"tickets",
             QJsonObject{{"ann@localhost", QJsonArray{QJsonObject{{"id", 7}, {"date", 1700000000}}}}}},
            {"attachments",
             QJsonArray{QJsonObject{{"messageID", "7"},
                                    {"email", "ann@localhost"},
                                    {"fileName", "a.png"},
                                    {"bytes", QString::fromLatin1(QByteArray("old file").toBase64())}}}}};
        file.write(QJsonDocument(QJsonObject{{"version", 1}, {"stores", QJsonObject{{"support", support}}}})
                       .toJson());
        // Closed before the server opens the path, so that the whole content has reached the disk.
        file.close();
        QVERIFY(m_local->state().open(path));
        QCOMPARE(m_local->support().attachments().size(), 1);
        QCOMPARE(m_local->support().attachments().first().bytes, QByteArray("old file"));
        // Opening the data file is enough to move the files out: it has already been rewritten
        // without the inline copy, with no save asked for here.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(QByteArray("old file").toBase64()));
        file.close();
        // The moved files sit in a directory named after the data file with "-support" added, one
        // file for the one attachment.
        QCOMPARE(QDir(path + QStringLiteral("-support")).entryList(QDir::Files).size(), 1);
        // Stored as "ann@localhost" and asked for with a capital: the lookup ignores case.
        QCOMPARE(m_local->support().tickets().messages(QStringLiteral("Ann@localhost")).size(), 1);
    }

    // Each sign-in to the site makes a cookie and a token; a player's oldest end beyond the bound.
    void siteSignInsOfAPlayerAreBounded() {
        const QByteArray first = signIn(m_alice, QStringLiteral("secret"));
        const QString firstToken = pageToken(first);
        QVERIFY(!firstToken.isEmpty());
        // Together with the first sign-in this makes kMaxSiteSignIns + 1, one above the bound, so
        // the first is the one to end. With a bound of 3, the fourth sign-in ends it.
        for (qsizetype k = 0; k < LocalSupportRoutes::kMaxSiteSignIns; ++k)
            QVERIFY(!signIn(m_alice, QStringLiteral("secret")).isEmpty());
        QVERIFY(pageToken(first).isEmpty());
        const QByteArray last = signIn(m_alice, QStringLiteral("secret"));
        // The message comes from a live sign-in and the address is right, so the refusal is due to
        // the old token. The same upload with the current token is accepted.
        QCOMPARE(attach(writeMessage(last, m_alice->mail), m_alice->mail, "x", firstToken).status, 403);
        QCOMPARE(attach(writeMessage(last, m_alice->mail), m_alice->mail, "x", pageToken(last)).status, 200);
    }

    // The address is one path segment: "/", "?" and "@" arrive inside it, and its hash is checked
    // on the whole of it.
    void addressWithSeparators() {
        const QString email = QStringLiteral("a/b?c@x.org");
        m_alice->mail = email;
        m_local->support().addMessage(email, 41, 1700000000);
        const SiteReply r = ticket(email, kServiceSalt);
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.contains("41"));
        QCOMPARE(QJsonDocument::fromJson(ticket(QStringLiteral("a"), kServiceSalt).body).object(), kNoTicket);
    }
};

QTEST_MAIN(TestLocalSupport)
#include "tst_localsupport.moc"
