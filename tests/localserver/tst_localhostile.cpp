/*
 * Starts a local server for each test row, signs Ann, Bob and Cy in with Bob blocking Ann, and
 * checks what the server refuses and what it has kept afterwards. Player calls go through the
 * fixture's clients; picture uploads, deliveries and deal reports are plain HTTP posts and gets.
 * What a client is answered is then compared with the server's own state, which the tests reach
 * directly because it runs in the same process. Accounts exist only after init(), so table rows
 * name players by fixed numbers that refusals() swaps for real IDs.
 */
#include "LocalDataFile.h"
#include "LocalServerFixture.h"
#include "canned/PresenceRoutes.h"
#include "services/LocalDealReports.h"
#include "services/LocalDuelRoutes.h"
#include "services/LocalImageHost.h"
#include "services/LocalPrivateStore.h"

#include "platform/Clock.h"
#include "state/LocalAccount.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalImageHost;
using qv::local::LocalPictureStore;

namespace {

// A one-colour picture compresses to very little, so a test can ask for extreme sides without also
// meeting a byte limit, or append bytes to go over one on purpose. QImage needs no GUI
// application, which lets this run under the guiless main.
QByteArray jpegOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return jpeg;
}

// How a row of refusals() reaches the server. A call goes through the fixture as a player's call
// and is judged by its error code; upload and fetch are exchanges with the picture host, judged by
// HTTP status. The road also decides how the row's "what" is read: an endpoint, a kind of upload,
// or the size part of a delivery path.
enum class Road { call, upload, fetch };

// Players in a table's rows, known only once the accounts exist.
constexpr qint64 kBob = -102;
// QtTest builds a table before init() runs for its rows, so the member IDs do not hold the row's
// accounts yet. The two numbers must differ from each other and from any other ID put in a row's
// "players" or "playerID", since refusals() replaces them by value.
constexpr qint64 kCy = -103;

} // namespace

// Columns and QFETCH carry values by meta type. The macro must stand outside any namespace, hence
// its place after the unnamed one has closed.
Q_DECLARE_METATYPE(Road)

// What other players and strangers on the loopback port cannot make the local server do, and what
// it does not keep: uploads without a session or beyond the bounds, pictures kept after their last
// message, group rooms around a block, texts and game views it should refuse, guessed passwords.
class TestLocalHostile : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // The three clients are made and signed in by init() for each row, and cleanup() drops them
    // before the server they talk to.
    std::unique_ptr<LocalClient> m_ann;
    std::unique_ptr<LocalClient> m_bob;
    std::unique_ptr<LocalClient> m_cy;
    qint64 m_annID = 0;
    qint64 m_bobID = 0;
    qint64 m_cyID = 0;
    // Lives as long as the test object, so it outlasts the server of each row. Requests made
    // through it may share connections; a test that needs a separate connection makes a manager of
    // its own.
    QNetworkAccessManager m_network;

    // Callers append paths that begin with a slash, so the trailing one is taken off here to avoid
    // a double slash.
    QString base() const { return m_f->server().baseUrl().toString(QUrl::StripTrailingSlash); }
    // Waits up to 15 seconds for the reply and gives its status and body. The status is 0 when no
    // HTTP answer came, for instance after a refused connection, so comparing it with a real code
    // also catches a transport failure.
    std::pair<int, QByteArray> exchange(QNetworkReply* reply) {
        // The QTRY macros leave the enclosing function with a bare return, which a function with a
        // result cannot have. The lambda takes that return, so after a timeout the failure is
        // recorded and the code below still runs.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 15000); }();
        // Deletion waits for the event loop, so the reply can still be read on the next line.
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }
    // The upload preset the server gives this client in its context info. It goes with the
    // client's session: refusals() takes it first, ends the session, and expects the upload to be
    // turned down. Empty when the call fails.
    QString presetOf(LocalClient& c) {
        const auto [answer, error] = m_f->call(c, APIService::player, "getContextInfo");
        return answer ? answer->value("contextInfo").toObject().value("cloudinaryChatUploadPreset").toString()
                      : QString();
    }
    // Posts a picture as the JSON the picture host takes: the bytes as a base64 data URL next to
    // the preset. Preset and bytes are passed separately so that a test can make either one wrong
    // while the other stays good.
    std::pair<int, QByteArray> upload(const QString& preset, const QByteArray& bytes) {
        QNetworkRequest request(QUrl(base() + LocalImageHost::uploadPath()));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "Application/json");
        const QJsonObject body{
            {"file", QString("data:image/jpg;base64," + QString::fromLatin1(bytes.toBase64()))},
            {"upload_preset", preset}};
        return exchange(m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    // The picture's ID, or empty.
    QString uploaded(LocalClient& c, const QByteArray& bytes) {
        const auto [status, answer] = upload(presetOf(c), bytes);
        return status == 200 ? QJsonDocument::fromJson(answer).object().value("public_id").toString()
                             : QString();
    }
    // Gives just the status of a delivery. The path carries an optional size part before the
    // version: "w_100/v1/ID" asks for a copy 100 wide, "v1/ID" for the picture as it was uploaded.
    int fetch(const QString& path) {
        return exchange(m_network.get(QNetworkRequest(QUrl(base() + "/velmora/image/upload/" + path)))).first;
    }
    // Percent-encodes a picture ID for a path but leaves its slashes, which separate path
    // segments: "chat/a b" becomes "chat/a%20b", not "chat%2Fa%20b".
    static QString escaped(const QString& id) {
        return QString::fromLatin1(QUrl::toPercentEncoding(id, "/"));
    }
    // The bare result of a chat call, for tests that expect an error; ok() is the variant for
    // calls that must succeed.
    std::pair<Answer, ErrorPtr> message(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        return m_f->call(c, APIService::message, endPoint, body);
    }
    // A chat call that has to succeed. On failure the test is marked failed with the endpoint's
    // name, but only the lambda returns: the caller gets an empty object and goes on, and its
    // chained lookups then give empty values instead of crashing.
    QJsonObject ok(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const auto result = message(c, endPoint, body);
        [&] { QVERIFY2(result.first && !result.second, qPrintable(endPoint)); }();
        return result.first.value_or(QJsonObject());
    }
    // The texts of a room as this client is shown them, in the order the server lists them, at
    // most 50. Comparing the whole list shows a hidden message, an unexpected extra one and a
    // wrong order alike.
    QStringList bodiesIn(LocalClient& c, const QString& roomID) {
        QStringList out;
        for (const QJsonValue& m :
             ok(c, "getMessagesForChatroom", {{"chatroomID", roomID}, {"offset", 0}, {"nbMax", 50}})
                 .value("messages")
                 .toArray())
            out << m.toObject().value("body").toString();
        return out;
    }
    // Counts the chat messages among the events queued for this client's session, starting from
    // time 0. Tests take the count before and after a step, because setting up a room may already
    // have queued some.
    int chatEventsOf(LocalClient& c) {
        int count = 0;
        // An event is recognised by the value of its first field. An event without fields gives
        // undefined and then empty values here, so it just does not count. The comparison adds 1
        // or 0.
        for (const QJsonValue& e : m_f->state().eventsAfter(c.sessionID(), 0))
            count += e.toObject().value("fields").toArray().at(0).toObject().value("value").toString() ==
                     QLatin1String("CHAT_MESSAGE");
        return count;
    }
    // The first generated run that asks a password.
    static QString guardedRun(local::LocalPrivateStore& store) {
        // Run numbers start at 1 and kGenerated is the last one. Which runs ask a password is the
        // store's choice, so the tests search for one rather than naming a number.
        for (int n = 1; n <= local::LocalPrivateStore::kGenerated; ++n)
            if (store.generatedPassword(local::LocalPrivateStore::runID(n)))
                return local::LocalPrivateStore::runID(n);
        // Reached when no generated run has a password; the empty ID then makes the callers' own
        // checks on the password fail.
        return {};
    }
    // Cy's group with Ann and Bob, made by Cy (whom nobody blocks).
    QString groupOfThree() {
        // Ann could not make this group herself: Bob blocks her, and refusals() expects exactly
        // that call to be refused. With Cy as the maker, Ann and Bob share a room although one
        // blocks the other.
        return ok(*m_cy, "createGroupChatroom",
                  {{"name", "Three"}, {"players", QJsonArray{m_annID, m_bobID}}})
            .value("chatroom")
            .toObject()
            .value("ID")
            .toString();
    }

    // Waits on the reply itself: a flood of requests would spend most of its time in QTRY's steps.
    std::pair<int, QByteArray> answered(QNetworkReply* reply) {
        // The spy is connected before isFinished() is asked, and wait() is skipped for a reply
        // already finished, since its signal would not come a second time and the wait would run
        // to its full length. exchange() then finds the reply done at once.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(qv::test::stretchedWait(15000));
        return exchange(reply);
    }
    // Posts a deal report as JSON and gives the page that answers it. The manager is the caller's
    // choice because each QNetworkAccessManager keeps its own connections, which is how the flood
    // test makes reports come from one client or from many.
    std::pair<int, QByteArray> postReport(QNetworkAccessManager& network, const QJsonObject& report) {
        QNetworkRequest request(QUrl(base() + "/dealsReporting/?ts=1.000000"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("timestamp", "1700000000.000000");
        return answered(network.post(request, QJsonDocument(report).toJson()));
    }
    int formStatus(QNetworkAccessManager& network, const QJsonObject& report) {
        return postReport(network, report).first;
    }
    // The token of the report form the server answers to that report, or empty.
    QString reportForm(QNetworkAccessManager& network, const QJsonObject& report) {
        // Cuts the token out of the page's hidden field. With the marker found at 100, its 20
        // characters end at 120; if the next quote is at 124, the token is the 124 - 100 - 20 = 4
        // characters between. A refusal page has no such field and gives an empty string, which
        // the flood test counts as a refusal.
        const QByteArray page = postReport(network, report).second;
        const QByteArray marker = "name=\"token\" value=\"";
        const qsizetype at = page.indexOf(marker);
        return at < 0 ? QString()
                      : QString::fromLatin1(page.mid(
                            at + marker.size(), page.indexOf('"', at + marker.size()) - at - marker.size()));
    }
    // Submits the form a token belongs to. The comment must come already form-encoded, with "+"
    // for a space: "Ann+sent+this" is kept as "Ann sent this". The deal field is the same whatever
    // report the form was opened for.
    int sendReport(QNetworkAccessManager& network, const QString& token, const QByteArray& comment) {
        QNetworkRequest request(QUrl(base() + local::LocalDealReports::kSendPath));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // Qt 6 follows redirects by default and would report the status of the page behind them.
        // With the manual policy the 303 of an accepted report is what the test sees.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        return answered(network.post(request, "token=" + token.toLatin1() +
                                                  "&deal=D9-1&tricks=%3D&comment=" + comment))
            .first;
    }
    // A Send with no form behind it, carrying its report.
    int sendCarried(QNetworkAccessManager& network, const QJsonObject& report) {
        // The report travels in the body as percent-encoded JSON, together with a token that no
        // form gave out. The flood test uses this to show that the daily bound holds on this way
        // in too, not just where forms are handed out.
        QNetworkRequest request(QUrl(base() + local::LocalDealReports::kSendPath));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        return answered(network.post(request, "token=none&comment=carried&report=" +
                                                  QUrl::toPercentEncoding(QString::fromUtf8(
                                                      QJsonDocument(report).toJson(QJsonDocument::Compact)))))
            .first;
    }
    // The least a report needs here: an origin, the cards and the deal. The deal ID can be chosen
    // so that kept reports can be told apart.
    static QJsonObject dealReport(qint64 author, const QString& dealID) {
        QJsonObject report{{"origin", "TESSEL"},
                           {"pbn", "[Deal \"N:AKQJ.T98.765.432 - - -\"]"},
                           {"deal", QJsonObject{{"dealIdstr", dealID}, {"nbTrick", "="}}}};
        // Author 0 means a report that names nobody. The field is then left out altogether instead
        // of being sent as 0.
        if (author != 0)
            report.insert("authorId", author);
        return report;
    }

private Q_SLOTS:
    // Runs before each test and each table row, so no row sees the rooms, pictures or counters of
    // another. A QVERIFY that fails here keeps the test function itself from running.
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        // The accounts have to exist before anyone signs in, and their IDs are what the tests and
        // the block below refer to.
        m_annID = m_f->account("Ann", "pw")->playerID;
        m_bobID = m_f->account("Bob", "pw")->playerID;
        m_cyID = m_f->account("Cy", "pw")->playerID;
        m_ann = m_f->client();
        m_bob = m_f->client();
        m_cy = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw"));
        QVERIFY(m_f->signIn(*m_bob, "Bob", "pw"));
        QVERIFY(m_f->signIn(*m_cy, "Cy", "pw"));
        // Bob blocks Ann.
        m_f->state().relations().change(m_bobID, m_annID, 8, {});
    }
    // The clients go first because they still talk to the fixture's server; the fixture, and the
    // server with it, goes last.
    void cleanup() {
        m_ann.reset();
        m_bob.reset();
        m_cy.reset();
        m_f.reset();
    }

    // Each hostile call from Ann's side (or from nobody's) and the refusal it gets: an error code for
    // a call, an HTTP status for the picture host.
    void refusals_data() {
        // "what" holds an endpoint for a call, a kind of upload, or the size part of a delivery
        // path. "refusal" is an error code for a call and an HTTP status for the other two. A
        // value streamed into a row must have its column's exact type, hence the qint64(...)
        // around each number.
        QTest::addColumn<Road>("road");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("refusal");
        const QJsonObject none;
        QTest::newRow("upload after the session ended") << Road::upload << "expired" << none << qint64(401);
        QTest::newRow("upload with the shared preset") << Road::upload << "shared" << none << qint64(400);
        QTest::newRow("upload over the size cap") << Road::upload << "large" << none << qint64(413);
        QTest::newRow("picture wider than any") << Road::upload << "wide" << none << qint64(400);
        QTest::newRow("delivery at a huge width") << Road::fetch << "w_12000" << none << qint64(400);
        QTest::newRow("blocked player's group with the blocker")
            << Road::call << "createGroupChatroom"
            << QJsonObject{{"name", "Ours"}, {"players", QJsonArray{kCy, kBob}}} << qint64(10169);
        // The room is missing from this body, because it can only be made once Ann is signed in;
        // refusals() makes it and adds its ID.
        QTest::newRow("blocked player adds the blocker")
            << Road::call << "addParticipantsToChatroom" << QJsonObject{{"players", QJsonArray{kBob}}}
            << qint64(10169);
        QTest::newRow("friend request message over 500")
            << Road::call << "setLink"
            << QJsonObject{{"playerID", kCy}, {"mask", 4}, {"message", QString(501, QLatin1Char('a'))}}
            << qint64(10101);
        QTest::newRow("another player's game of a deal never played")
            << Road::call << "viewGameForDealScoreAndContract"
            << QJsonObject{{"dealIDstr", "T7-1"}, {"score", 400}, {"contract", "3NN"}, {"categoryID", 1}}
            << qint64(10149);
        // Counting from 0 to 100 inclusive gives 101 IDs, one more than the bound the row is
        // about.
        QJsonArray notices;
        for (int k = 0; k <= 100; ++k)
            notices.append(QStringLiteral("popup-%1").arg(k));
        QTest::newRow("more notices marked read than a page holds")
            << Road::call << "setMessageRead" << QJsonObject{{"listID", notices}} << qint64(10101);
        // An open session alone never replaces what the account has: the password calls do.
        QTest::newRow("address replaced with the session alone")
            << Road::call << "setCredentials" << QJsonObject{{"mail", "taken@over.example"}} << qint64(10101);
        QTest::newRow("password replaced with the session alone")
            << Road::call << "setCredentials" << QJsonObject{{"password", "takenover1"}} << qint64(10101);
        // Texts the data file would keep without a bound.
        const QString longID(257, QLatin1Char('t'));
        // One character above the bound of 256, so the row would notice a bound that is off by
        // one.
        QTest::newRow("draft id over 256")
            << Road::call << "sendMessageToPlayer"
            << QJsonObject{{"playerID", kCy}, {"body", "hello"}, {"tempID", longID}} << qint64(10101);
        QTest::newRow("group picture id over 256")
            << Road::call << "createGroupChatroom"
            << QJsonObject{{"name", "Ours"}, {"players", QJsonArray{kCy}}, {"imageID", longID}}
            << qint64(10101);
        // Texts that cannot be kept as they came, and identifiers not of their form.
        const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        // 0xD800 opens a surrogate pair, and the "b" after it cannot close one. Such a string has
        // no valid UTF-8 form, so it could not be read back as it came.
        const QString half = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        // Starts from a message to Cy that would be accepted and lays the row's fields over it. A
        // field given again replaces the one there, so {"body", nul} takes the place of "hello",
        // and the refusal can be put down to the one field that differs.
        const auto toCy = [](const QJsonObject& extra) {
            QJsonObject body{{"playerID", kCy}, {"body", "hello"}};
            for (auto it = extra.begin(); it != extra.end(); ++it)
                body.insert(it.key(), it.value());
            return body;
        };
        QTest::newRow("chat text with NUL")
            << Road::call << "sendMessageToPlayer" << toCy({{"body", nul}}) << qint64(10101);
        QTest::newRow("chat text with half a surrogate pair")
            << Road::call << "sendMessageToPlayer" << toCy({{"body", half}}) << qint64(10101);
        QTest::newRow("draft id with NUL")
            << Road::call << "sendMessageToPlayer" << toCy({{"tempID", nul}}) << qint64(10101);
        QTest::newRow("draft id with a space")
            << Road::call << "sendMessageToPlayer" << toCy({{"tempID", "t 1"}}) << qint64(10101);
        QTest::newRow("picture id with half a surrogate pair")
            << Road::call << "sendMessageToPlayer" << toCy({{"mediaID", half}}) << qint64(10101);
        // The size starts out well formed and goes wrong only at its end, so a check that stops
        // reading after the numbers would let it through. The picture test sends "320x240" in the
        // same field and is accepted.
        QTest::newRow("picture size not a size")
            << Road::call << "sendMessageToPlayer"
            << toCy({{"mediaID", "chat/p"}, {"mediaSize", "640x480 px"}}) << qint64(10101);
        QTest::newRow("group picture id with NUL")
            << Road::call << "createGroupChatroom"
            << QJsonObject{{"name", "Ours"}, {"players", QJsonArray{kCy}}, {"imageID", nul}} << qint64(10101);
        QTest::newRow("group named with half a surrogate pair")
            << Road::call << "createGroupChatroom"
            << QJsonObject{{"name", half}, {"players", QJsonArray{kCy}}} << qint64(10101);
        QTest::newRow("profile town with NUL")
            << Road::call << "setPlayerProfile" << QJsonObject{{"profile", QJsonObject{{"town", nul}}}}
            << qint64(10101);
        // 64 * 1024 + 1 = 65537 letters, each one byte in UTF-8, so the value is one over the
        // bound whether characters or bytes are counted.
        QTest::newRow("settings over 64 KB")
            << Road::call << "setPlayerInfoSettings"
            << QJsonObject{{"key", "SETTINGS"}, {"value", QString(64 * 1024 + 1, QLatin1Char('s'))}}
            << qint64(10101);
        // Begins as a real JPEG and is filled up with a megabyte of zeros, so the decoded bytes
        // pass 1 MB by the size of the JPEG. The base64 text is a third longer still.
        QTest::newRow("avatar over 1 MB")
            << Road::call << "setPlayerAvatar"
            << QJsonObject{{"imageData",
                            QString::fromLatin1(
                                QByteArray(jpegOf(64, 64) + QByteArray(1024 * 1024, '\0')).toBase64())}}
            << qint64(10101);
        QTest::newRow("commented deals of no author")
            << Road::call << "playTournamentCommented" << QJsonObject{{"authorID", longID}} << qint64(10101);
        // A finite double, so it passes as a JSON number, yet far above what a 64-bit integer can
        // hold. It has to be turned down before any conversion.
        QTest::newRow("events after a time past any clock")
            << Road::call << "getEvents" << QJsonObject{{"lastTS", 1e308}} << qint64(10101);
        // Six characters long, so the name is neither empty nor short by its length alone; what is
        // wrong with it is the characters themselves.
        QTest::newRow("team named with NUL characters")
            << Road::call << "createTeam" << QJsonObject{{"name", QString(6, QChar(0))}, {"description", ""}}
            << qint64(10101);
        // All rows built from this differ in the start date alone. The date is passed as a double
        // because that is how JSON numbers arrive, which lets a row go beyond 64 bits.
        const auto privateRun = [](double start) {
            return QJsonObject{{"properties", QJsonObject{{"name", "Far ahead"},
                                                          {"nbDeals", 3},
                                                          {"startDate", start},
                                                          {"rankingType", 1},
                                                          {"duration", 30},
                                                          {"recurrence", "once"},
                                                          {"accessRule", "public"}}}};
        };
        // 8.64e15 milliseconds after 1970 is the last moment a JavaScript date can express. It
        // fits easily in 64 bits, whose limit is about 9.22e18, so this row is refused for being
        // too far ahead and not for overflowing, unlike the 1e19 rows below.
        QTest::newRow("private tournament in the year 275760")
            << Road::call << "createPrivateTournamentProperties" << privateRun(8.64e15) << qint64(10232);
        // Beyond what 64 bits hold either way: refused, never converted.
        QTest::newRow("private tournament starting after 64 bits")
            << Road::call << "createPrivateTournamentProperties" << privateRun(1e19) << qint64(10232);
        QTest::newRow("private tournament starting before 64 bits")
            << Road::call << "createPrivateTournamentProperties" << privateRun(-1e19) << qint64(10232);
        QTest::newRow("private tournament starting at 1e300")
            << Road::call << "createPrivateTournamentProperties" << privateRun(1e300) << qint64(10232);
        // JSON has no NaN: the client's writer sends null.
        QTest::newRow("private tournament starting at NaN")
            << Road::call << "createPrivateTournamentProperties" << privateRun(qQNaN()) << qint64(10101);
    }
    // Runs one row. A call has its player numbers and room filled in and must come back with the
    // error code and no answer. A fetch or an upload first needs Ann's preset, taken while her
    // session is still open. The expected code alone would not show that nothing was stored, so
    // uploads also compare the number of pictures before and after.
    void refusals() {
        QFETCH(Road, road);
        QFETCH(QString, what);
        QFETCH(QJsonObject, body);
        QFETCH(qint64, refusal);
        // Bob's game of a deal Ann never played.
        auto game = std::make_shared<local::LocalGameRecord>();
        // The score and contract are the ones the row asks for, so the server does have a game
        // that matches the request. What remains as a reason to refuse is that Ann has not played
        // the deal. The game is added in every row, though one row needs it.
        game->gameID = "GB";
        game->tournamentID = "T7";
        game->playerID = m_bobID;
        game->finished = true;
        game->record = QJsonObject{{"dealIDstr", "T7-1"}, {"score", 400},
                                   {"contract", "3NN"},   {"declarer", "S"},
                                   {"nbTricks", 9},       {"seatPlayerIDs", QJsonArray{-2, -3, m_bobID, -4}}};
        m_f->state().games().add(game);

        if (road == Road::call) {
            // Turns the table's fixed numbers into this row's accounts and leaves any other ID as
            // it is.
            const auto player = [&](const QJsonValue& v) {
                return QJsonValue(v.toInteger() == kBob  ? m_bobID
                                  : v.toInteger() == kCy ? m_cyID
                                                         : v.toInteger());
            };
            QJsonArray players;
            for (const QJsonValue& v : body.value("players").toArray())
                players.append(player(v));
            // Written back only where the row had the field. An unconditional insert would give an
            // empty player list to bodies that never had one and change what they test.
            if (body.contains("players"))
                body.insert("players", players);
            if (body.contains("playerID"))
                body.insert("playerID", player(body.value("playerID")));
            // Ann makes a group with nobody else in it, which the block does not forbid. Adding
            // Bob to it is then the step that must be refused, and it is refused in a room that is
            // her own.
            if (what == "addParticipantsToChatroom")
                body.insert("chatroomID",
                            ok(*m_ann, "createGroupChatroom", {{"name", "Mine"}, {"players", QJsonArray{}}})
                                .value("chatroom")
                                .toObject()
                                .value("ID"));
            // Endpoints outside the message service. A name not listed falls back to
            // APIService::message, so a new row for another service needs an entry here, or its
            // call goes to the wrong service.
            static const QHash<QString, APIService> kServices{
                {"setLink", APIService::player},
                {"setCredentials", APIService::player},
                {"setPlayerInfoSettings", APIService::player},
                {"setPlayerProfile", APIService::player},
                {"setPlayerAvatar", APIService::player},
                {"viewGameForDealScoreAndContract", APIService::game},
                {"setMessageRead", APIService::event},
                {"getEvents", APIService::event},
                {"playTournamentCommented", APIService::tournament},
                {"createPrivateTournamentProperties", APIService::tournament},
                {"createTeam", APIService::team}};
            const APIService service = kServices.value(what, APIService::message);
            const auto [answer, error] = m_f->call(*m_ann, service, what, body);
            QVERIFY(!answer);
            QVERIFY(error);
            QCOMPARE(error->code(), refusal);
            return;
        }
        // Taken before anything else, because the row that ends Ann's session must still present a
        // preset that was good a moment earlier.
        const QString preset = presetOf(*m_ann);
        QVERIFY(!preset.isEmpty());
        if (road == Road::fetch) {
            const QString id = uploaded(*m_ann, jpegOf(300, 200));
            QVERIFY(!id.isEmpty());
            QCOMPARE(fetch(what + "/v1/" + escaped(id)), int(refusal));
            // The same picture at a modest width is delivered, which shows that the refusal above
            // was about the width and not about the ID or a missing picture.
            QCOMPARE(fetch("w_100/v1/" + escaped(id)), 200);
            return;
        }
        // The starting point is a picture and a preset that would both be accepted. Each kind of
        // upload below then changes one thing: the session, the preset, the byte count or the
        // side. The last two keep to their own limit: "large" has ordinary sides, and "wide" is
        // two pixels high and so small in bytes.
        QByteArray bytes = jpegOf(200, 100);
        QString used = preset;
        if (what == "expired")
            m_f->local.expireSession(m_ann->sessionID());
        else if (what == "shared")
            used = LocalImageHost::kPreset;
        else if (what == "large")
            bytes.append(QByteArray(LocalImageHost::kMaxBytes, '\0'));
        else if (what == "wide")
            bytes = jpegOf(LocalImageHost::kMaxSide + 1, 2);
        const qsizetype kept = m_f->state().chat().pictures().count();
        const auto [status, answer] = upload(used, bytes);
        QCOMPARE(status, int(refusal));
        // The refusal also has to carry a JSON body with an error message, not just a status.
        QVERIFY(QJsonDocument::fromJson(answer).object().value("error").toObject().contains("message"));
        QCOMPARE(m_f->state().chat().pictures().count(), kept);
    }

    // Uploads count against the uploader's quota; what one account fills leaves the others theirs.
    void quotaPerAccount() {
        // A store of its own, apart from the server's, so no picture of a chat room counts in the
        // sums.
        LocalPictureStore store;
        const QByteArray big(LocalPictureStore::kMaxBytes, 'x');
        int taken = 0;
        // The loop ends at the first picture that is not taken; the 10 merely keeps it from
        // running on. The comparison after it therefore needs a quota of no more than ten pictures
        // of the largest size.
        for (int k = 0; k < 10 && store.add(QString::number(k), big, m_annID) == LocalPictureStore::Added::ok;
             ++k)
            ++taken;
        QCOMPARE(taken, int(LocalPictureStore::kQuota / LocalPictureStore::kMaxBytes));
        QCOMPARE(store.add("over", big, m_annID), LocalPictureStore::Added::overQuota);
        QCOMPARE(store.add("bob", big, m_bobID), LocalPictureStore::Added::ok);
        // One byte over the size of a single picture. Cy has used nothing of the quota, so the
        // answer must be about size and cannot be confused with a full quota.
        QCOMPARE(store.add("huge", big + "x", m_cyID), LocalPictureStore::Added::tooLarge);
    }

    // A picture is a file beside the data file, not inside it, and goes with the last message that
    // shows it; an unsent upload stays until it is used.
    void pictureGoesWithItsMessage() {
        QTemporaryDir dir;
        const QString data = dir.filePath("data.json");
        // From here on the state is kept in this file, and the pictures go to a folder named after
        // it.
        QVERIFY(m_f->state().open(data));
        const QString folder = data + "-pictures";
        const auto files = [&] { return QDir(folder).entryList(QDir::Files).size(); };
        // Ann's first chat call makes her rooms, with a picture of the server's own.
        ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 10}});
        const QByteArray jpeg = jpegOf(320, 240);
        const QString id = uploaded(*m_ann, jpeg);
        QVERIFY(!id.isEmpty());
        // The upload has just added one file, so taking it away gives the number to return to at
        // the end. With one picture of the server's own: 2 files now, 3 with the scaled copy, and
        // 1 after the message is deleted.
        const qsizetype before = files() - 1; // the server's own pictures, if any
        QVERIFY(before >= 0);
        // Masks out the bits that would let the group or others read the folder or others enter
        // it; none of them may be set.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        QCOMPARE(fetch("w_100/v1/" + escaped(id)), 200);
        QCOMPARE(files(), before + 2); // the scaled copy, kept once
        // Asking a second time must reuse the scaled copy, so the number of files stays the same.
        QCOMPARE(fetch("w_100/v1/" + escaped(id)), 200);
        QCOMPARE(files(), before + 2);

        const QJsonObject sent = ok(*m_ann, "sendMessageToPlayer",
                                    {{"playerID", m_cyID}, {"mediaID", id}, {"mediaSize", "320x240"}});
        const QString messageID =
            sent.value("chatroom").toObject().value("lastMessage").toObject().value("ID").toString();
        const QByteArray saved = datafile::storedBytes(data);
        QVERIFY(saved.contains(id.toUtf8()));
        // The data file names the picture but must not contain it. The first 60 base64 characters
        // stand for the first 45 bytes of the JPEG, which is enough to find an inline copy.
        QVERIFY(!saved.contains(jpeg.toBase64().left(60)));

        ok(*m_ann, "deleteMessage", {{"messageID", messageID}});
        // Deleting the message that showed the picture must remove both files, the upload and its
        // scaled copy; otherwise the count would stay above the starting one.
        QCOMPARE(fetch("v1/" + escaped(id)), 404);
        QCOMPARE(files(), before);
    }

    // An older data file kept its pictures inline: they load, move to files and leave the data file.
    void inlinePicturesMoveToFiles() {
        QTemporaryDir dir;
        const QString data = dir.filePath("data.json");
        const QByteArray jpeg = jpegOf(64, 48);
        QFile out(data);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Writes the older form by hand: under "chat", a map from picture ID to base64 text. The
        // file is closed before the state opens it, so that everything written has reached the
        // disk.
        out.write(
            QJsonDocument(
                QJsonObject{
                    {"version", 1},
                    {"chat", QJsonObject{{"pictures",
                                          QJsonObject{{"chat/old", QString::fromLatin1(jpeg.toBase64())}}}}}})
                .toJson());
        out.close();
        QVERIFY(m_f->state().open(data));
        QCOMPARE(fetch("v1/chat/old"), 200);
        QCOMPARE(m_f->state().chat().pictures().bytes("chat/old"), jpeg);
        // Saving writes the data file anew, and only then can it be checked that the inline bytes
        // have left it.
        QVERIFY(m_f->state().save());
        QFile in(data);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QVERIFY(!in.readAll().contains(jpeg.toBase64().left(40)));
    }

    // A message Ann writes in a group reaches Cy, never Bob who blocked her: not in his list, not as
    // an event, not as unread. Bob's own messages still reach her, as in a private room.
    void blockedMessageNeverReachesTheBlocker() {
        const QString room = groupOfThree();
        // Counted after the group was made, since telling Bob about the group may itself have
        // queued events. Neither Ann's message nor his own may add to the number.
        const int bobEvents = chatEventsOf(*m_bob);
        ok(*m_ann, "sendMessageToChatroom", {{"chatroomID", room}, {"body", "from Ann"}});
        ok(*m_bob, "sendMessageToChatroom", {{"chatroomID", room}, {"body", "from Bob"}});
        const QString made = QStringLiteral("Cy created the group.");
        // The control for the next line: Cy, who blocks nobody, sees both messages, so what is
        // missing from Bob's list is missing because of the block and not because it was never
        // delivered.
        QCOMPARE(bodiesIn(*m_cy, room), (QStringList{made, "from Ann", "from Bob"}));
        QCOMPARE(bodiesIn(*m_bob, room), (QStringList{made, "from Bob"}));
        QCOMPARE(bodiesIn(*m_ann, room), (QStringList{made, "from Ann", "from Bob"}));
        QCOMPARE(chatEventsOf(*m_bob), bobEvents);
        // Only the line that says Cy made the group is his to read.
        QCOMPARE(ok(*m_bob, "getChatroom", {{"chatroomID", room}})
                     .value("chatroom")
                     .toObject()
                     .value("nbUnreadMessages")
                     .toInteger(),
                 1);
    }

    // A member's quote of Ann's message shows Bob, who blocked her, nothing of it: not in his list,
    // not in his event; nor may Bob quote it himself. Cy still sees the quote.
    void quotedBlockedMessageStaysHidden() {
        const QString room = groupOfThree();
        const QString annsID =
            ok(*m_ann, "sendMessageToChatroom", {{"chatroomID", room}, {"body", "from Ann"}})
                .value("message")
                .toObject()
                .value("ID")
                .toString();
        QVERIFY(!annsID.isEmpty());
        ok(*m_cy, "sendMessageToChatroom",
           {{"chatroomID", room}, {"body", "quoting"}, {"quotedMessageID", annsID}});
        // Tells two cases apart: an empty text when the quoting message is there without its
        // quote, and "(none)" when the message itself is missing. Bob must get the first, for Cy's
        // words are not blocked.
        const auto quoteIn = [&](LocalClient& c) {
            const QJsonArray messages =
                ok(c, "getMessagesForChatroom", {{"chatroomID", room}, {"offset", 0}, {"nbMax", 50}})
                    .value("messages")
                    .toArray();
            for (const QJsonValue& m : messages)
                if (m.toObject().value("body").toString() == QLatin1String("quoting"))
                    return m.toObject().value("quotedMessage").toObject().value("body").toString();
            return QStringLiteral("(none)");
        };
        QCOMPARE(quoteIn(*m_cy), QStringLiteral("from Ann"));
        QCOMPARE(quoteIn(*m_bob), QString());
        bool eventSeen = false;
        for (const QJsonValue& e : m_f->state().eventsAfter(m_bob->sessionID(), 0)) {
            const QString data =
                e.toObject().value("fields").toArray().at(0).toObject().value("data").toString();
            if (data.contains(QLatin1String("quoting"))) {
                eventSeen = true;
                QVERIFY(!data.contains(QLatin1String("from Ann")));
            }
        }
        // Without this the loop would also pass if Bob had been sent no event at all.
        QVERIFY(eventSeen);
        const auto [answer, error] =
            message(*m_bob, "sendMessageToChatroom",
                    {{"chatroomID", room}, {"body", "me too"}, {"quotedMessageID", annsID}});
        QVERIFY(error);
        // Being able to quote the message would let Bob read it back in his own, so its ID must
        // not work for him.
        QCOMPARE(error->code(), qint64(10222));
    }

    // Whenever Bob joined or blocked, Ann's message never reaches him: not in the room's messages,
    // its preview or its unread count, not through Cy's quote, neither read nor pushed.
    void blockerNeverReadsTheBlockedAuthor_data() {
        QTest::addColumn<bool>("joinsLater");
        QTest::newRow("added after the message") << true;
        QTest::newRow("blocks after the message") << false;
    }
    // Runs the same checks for two orders of events. With joinsLater Bob is added to a room where
    // Ann has already written. Otherwise the block from init() is lifted first, Ann's message
    // reaches him, and he blocks her afterwards. What is hidden thus has to be decided when he
    // reads, not just when a message is sent.
    void blockerNeverReadsTheBlockedAuthor() {
        QFETCH(bool, joinsLater);
        QString room;
        if (joinsLater) {
            room = ok(*m_cy, "createGroupChatroom", {{"name", "Two"}, {"players", QJsonArray{m_annID}}})
                       .value("chatroom")
                       .toObject()
                       .value("ID")
                       .toString();
        } else {
            // Writing 0 lifts the block set by init(), so that this group starts as an ordinary
            // one; 8 sets it again once Ann has written.
            m_f->state().relations().change(m_bobID, m_annID, 0, {});
            room = groupOfThree();
        }
        const QString annsID =
            ok(*m_ann, "sendMessageToChatroom", {{"chatroomID", room}, {"body", "from Ann"}})
                .value("message")
                .toObject()
                .value("ID")
                .toString();
        if (joinsLater)
            ok(*m_cy, "addParticipantsToChatroom", {{"chatroomID", room}, {"players", QJsonArray{m_bobID}}});
        else
            m_f->state().relations().change(m_bobID, m_annID, 8, {});
        // What reached Bob before he blocked her was his to read.
        const qsizetype before = m_f->state().eventsAfter(m_bob->sessionID(), 0).size();
        const auto roomSeenBy = [&](LocalClient& c) {
            return ok(c, "getChatroom", {{"chatroomID", room}}).value("chatroom").toObject();
        };
        // Who made the group and his joining are told in the room, to him too.
        const QString made = QStringLiteral("Cy created the group.");
        // The line about his joining exists in one of the two orders, so lists and counts below
        // are built from this. Unread for Bob is 1 + 1 = 2 when he joined later and 1 + 0 = 1
        // otherwise; Cy's quoting message then raises it to 3 or 2.
        const QStringList joined =
            joinsLater ? QStringList{QStringLiteral("Bob was added to the group.")} : QStringList();
        QVERIFY(!roomSeenBy(*m_bob).value("lastMessage").toObject().value("body").toString().contains("Ann"));
        QCOMPARE(roomSeenBy(*m_bob).value("nbUnreadMessages").toInteger(), 1 + joined.size());
        ok(*m_cy, "sendMessageToChatroom",
           {{"chatroomID", room}, {"body", "quoting"}, {"quotedMessageID", annsID}});

        QCOMPARE(bodiesIn(*m_bob, room), QStringList{made} + joined + QStringList{"quoting"});
        QCOMPARE(bodiesIn(*m_cy, room), (QStringList{made, "from Ann"} + joined + QStringList{"quoting"}));
        const QJsonObject seen = roomSeenBy(*m_bob);
        QCOMPARE(seen.value("nbUnreadMessages").toInteger(), 1 + joined.size() + 1);
        // The quote must be absent as a field, not just emptied, in the preview Bob gets; Cy's
        // preview of the same message still carries it.
        QVERIFY(!seen.value("lastMessage").toObject().contains("quotedMessage"));
        QCOMPARE(
            roomSeenBy(*m_cy).value("lastMessage").toObject().value("quotedMessage").toObject().value("body"),
            QJsonValue("from Ann"));
        // The list of rooms carries previews as well, so each entry is searched as a whole instead
        // of field by field.
        for (const QJsonValue& listed : ok(*m_bob, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}})
                                            .value("chatrooms")
                                            .toArray())
            QVERIFY(!QJsonDocument(listed.toObject()).toJson().contains("from Ann"));
        int quotes = 0;
        const QJsonArray events = m_f->state().eventsAfter(m_bob->sessionID(), 0);
        for (qsizetype i = before; i < events.size(); ++i) {
            const QString data =
                events.at(i).toObject().value("fields").toArray().at(0).toObject().value("data").toString();
            QVERIFY2(!data.contains(QLatin1String("from Ann")), qPrintable(data));
            quotes += data.contains(QLatin1String("quoting"));
        }
        // Exactly one: Bob is told of Cy's message, once, and without the quoted text.
        QCOMPARE(quotes, 1);
        const auto [answer, error] =
            message(*m_bob, "sendMessageToChatroom",
                    {{"chatroomID", room}, {"body", "me too"}, {"quotedMessageID", annsID}});
        QVERIFY(error);
        QCOMPARE(error->code(), qint64(10222));
    }

    // The developer's rights stay with the account named at the start: neither an account made
    // with the pseudo after its owner renamed, nor one renamed onto it, gets them.
    void developerStaysWithItsAccount() {
        // A pseudo a rename may take.
        m_f->state().accounts().byPlayerID(m_bobID)->pseudo = QStringLiteral("Bobo");
        // Given in another case than the account's pseudo, and still bound to it. From here on the
        // right belongs to the account and no longer follows the name.
        m_f->local.setDeveloper(QStringLiteral("bobo"));
        QVERIFY(m_f->local.isDeveloper(m_bobID));
        const auto rename = [&](LocalClient& c, const QString& pseudo) {
            return !m_f->call(c, APIService::player, "changePlayerPseudo", QJsonObject{{"pseudo", pseudo}})
                        .second;
        };
        QVERIFY(rename(*m_bob, "Bobby"));
        QVERIFY(m_f->local.isDeveloper(m_bobID));
        // Ann now has the pseudo that was named, again in another case, and must gain nothing by
        // it.
        QVERIFY(rename(*m_ann, "BOBO"));
        QVERIFY(!m_f->local.isDeveloper(m_annID));
        // A second rename of one's own is refused; here only the binding is looked at.
        m_f->state().accounts().byPlayerID(m_annID)->pseudoChanged = false;
        // Ann has to give the pseudo up, or the account created next could not take it.
        QVERIFY(rename(*m_ann, "Anna"));
        const auto squatter = m_f->state().accounts().create("squat@localhost", "Bobo", "pw");
        QVERIFY(squatter);
        QVERIFY(!m_f->local.isDeveloper(squatter->playerID));
        auto client = m_f->client();
        QVERIFY(m_f->signIn(*client, "Bobo", "pw"));
        // The same seen from the client: what the server hands out at sign-in must not contain the
        // rights either, whatever its own check says.
        QVERIFY(!client->login->privileges());
        QVERIFY(m_f->local.isDeveloper(m_bobID));
        // Made with the pseudo before anyone had it: that account is the developer's.
        m_f->local.setDeveloper(QStringLiteral("Dana"));
        const qint64 dana = m_f->account("Dana", "pw")->playerID;
        QVERIFY(m_f->local.isDeveloper(dana));
    }

    // An account kept with one round of SHA-256 by an older data file signs in, and its hash is
    // rewritten as PBKDF2 in the file; a new password is kept that way from the start.
    void oldPasswordHashIsRewritten() {
        QTemporaryDir dir;
        const QString data = dir.filePath("data.json");
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        // Rebuilds the older hash: one SHA-256 over the raw salt bytes followed by the text of the
        // password's digest, written as hex. The salt is decoded from hex first; hashing its 32
        // characters instead of its 16 bytes would give a value that never matches.
        const QString oldHash = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(QByteArray::fromHex(salt.toLatin1()) +
                                                local::LocalAccount::digestOf("old-pw").toLatin1()),
                                     QCryptographicHash::Sha256)
                .toHex());
        QFile out(data);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(
            QJsonDocument(
                QJsonObject{{"version", 1},
                            {"accounts",
                             QJsonObject{{"accounts", QJsonArray{QJsonObject{{"playerID", 100900},
                                                                             {"pseudo", "Olga"},
                                                                             {"mail", "olga@localhost"},
                                                                             {"salt", salt},
                                                                             {"passwordHash", oldHash}}}}}}})
                .toJson());
        out.close();
        QVERIFY(m_f->state().open(data));
        // Reads the account from the file each time, so the checks are about what was stored and
        // not about what the server holds in memory.
        const auto kept = [&] { return datafile::storedAccount(data, QStringLiteral("Olga")); };
        auto olga = m_f->client();
        // Tried before the right one, while the old hash is still in place, to show that the older
        // form really is compared and not just accepted.
        QVERIFY(!m_f->signIn(*olga, "Olga", "wrong"));
        QVERIFY(m_f->signIn(*olga, "Olga", "old-pw"));
        QCOMPARE(kept().value("hash").toString(), QStringLiteral("pbkdf2"));
        QVERIFY(kept().value("passwordHash").toString() != oldHash);
        // Loads the rewritten hash from the file. Signing in again shows that it was made from the
        // same password and that nobody was locked out by the change.
        QVERIFY(m_f->state().open(data));
        auto again = m_f->client();
        QVERIFY(m_f->signIn(*again, "Olga", "old-pw"));
        QVERIFY(!m_f->signIn(*again, "Olga", "wrong"));
        m_f->account("Pia", "new-pw");
        QVERIFY(m_f->state().save());
        QCOMPARE(kept().value("hash").toString(), QStringLiteral("pbkdf2"));
    }

    // Sign-ins of one account beyond the bound end its oldest sessions; an event reaches each
    // session left once.
    void sessionsPerAccountAreBounded() {
        const QString first = m_ann->sessionID();
        QStringList opened;
        // Together with the sign-in from init() this makes one session more than the bound, so
        // exactly one has to go, and it must be the oldest, the one Ann's client holds.
        for (int k = 0; k < local::LocalServerState::kMaxSessionsPerPlayer; ++k)
            opened << m_f->state().openSession(m_annID);
        QVERIFY(!m_f->state().isSessionValid(first));
        QCOMPARE(m_f->state().sessionsOf(m_annID).size(), local::LocalServerState::kMaxSessionsPerPlayer);
        QVERIFY(m_f->state().isSessionValid(opened.last()));
        // The result is the number of sessions the event was queued for: it has to equal the
        // bound, so the ended session gets none.
        QCOMPARE(m_f->state().appendEventForPlayer(m_annID,
                                                   local::LocalServerState::event({{"CATEGORY", "X", ""}})),
                 local::LocalServerState::kMaxSessionsPerPlayer);
        // The bound is counted per account, so Ann's sign-ins must not end Bob's session.
        QVERIFY(m_f->state().isSessionValid(m_bob->sessionID()));
    }

    // A picture never sent is dropped after an hour: it leaves the uploader's quota, also when the
    // store was read back from the data file.
    void unsentPictureIsFreed() {
        LocalPictureStore store;
        const QByteArray big(LocalPictureStore::kMaxBytes, 'x');
        // Fills Ann's quota exactly with pictures of the largest size, so the next one can be
        // taken only if something is dropped first.
        for (int k = 0; k < int(LocalPictureStore::kQuota / LocalPictureStore::kMaxBytes); ++k)
            QCOMPARE(store.add(QString::number(k), big, m_annID), LocalPictureStore::Added::ok);
        QCOMPARE(store.add("more", big, m_annID), LocalPictureStore::Added::overQuota);
        // The set names the pictures in use. Nothing is old enough to be dropped yet; the call
        // just lets the store know that "0" has been used.
        store.sweep({"0"}); // the first was sent
        LocalPictureStore reread;
        // The second store knows the pictures from the saved form alone. It can free the right
        // ones only if owner, upload time and use were saved with them.
        reread.fromJson(store.toJson());
        const QDateTime later =
            QDateTime::currentDateTimeUtc().addMSecs(LocalPictureStore::kUnsentMs + 60000);
        // Moves the time to a minute past the limit for unsent pictures instead of waiting for it.
        // The source applies to the whole process, so it is put back at the end for the tests that
        // follow.
        Clock::setSource([later] { return later; });
        QCOMPARE(reread.add("more", big, m_annID), LocalPictureStore::Added::ok);
        QVERIFY(reread.contains("0"));
        QVERIFY(!reread.contains("1"));
        // Left are "0", which was sent, and "more", just added; the unsent ones no longer count.
        QCOMPARE(reread.usedBy(m_annID), 2 * LocalPictureStore::kMaxBytes);
        store.sweep({"0"});
        QCOMPARE(store.count(), 1);
        Clock::resetSource();
    }

    // Read marks keep only the notices the server sent: forged ids, however many calls bring them,
    // leave nothing behind.
    void readMarksKeepOnlyKnownNotices() {
        // Each call brings 51 IDs, below the number at which a call is refused, so this is not
        // stopped by the bound checked in refusals(). The 150 forged ones differ from call to call
        // and would pile up if they were kept.
        for (int call = 0; call < 3; ++call) {
            QJsonArray ids{"popup-news"};
            for (int k = 0; k < 50; ++k)
                ids.append(QStringLiteral("forged-%1-%2").arg(call).arg(k));
            const auto [answer, error] =
                m_f->call(*m_ann, APIService::event, "setMessageRead", QJsonObject{{"listID", ids}});
            QVERIFY(!error);
            // Unknown IDs are passed over without an error, so the answer alone does not tell that
            // they were dropped; the set read at the end does.
            QCOMPARE(answer.value_or(QJsonObject()).value("result").toBool(), true);
        }
        QCOMPARE(m_f->state().readNotices(m_annID), QSet<QString>{"popup-news"});
    }

    // In the product's configuration nothing of the requests is kept: no request, frame, payload or
    // socket call, however many come; sign-ins included.
    void recordsStayEmpty() {
        // A server of its own, because the fixture's records requests for the other tests.
        local::LocalServer server; // as qv-localserver sets it up
        server.server().setRecording(false);
        QVERIFY(server.listen());
        QNetworkRequest request(QUrl(server.server().baseUrl().toString(QUrl::StripTrailingSlash) +
                                     "/quavindel-server-ws/rest/presence/isSessionValid"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray padding(20 * 1024, 'p');
        // 200 posts of 20 KB make about 4 MB, which would show at once if requests were recorded.
        // Any HTTP status will do; it matters only that the server has read and answered each one.
        for (int k = 0; k < 200; ++k)
            QVERIFY(exchange(m_network.post(request, "{\"pad\": \"" + padding + "\"}")).first > 0);
        auto dan = LocalServerFixture::clientOf(server.server());
        server.state().accounts().createOrReset("Dan", "secret-of-dan");
        QVERIFY(LocalServerFixture::signIn(*dan, "Dan", "secret-of-dan"));
        LocalServerFixture::startEvents(*dan, EventManager::Mode::webSocket);
        // Waits until the socket is really open, so that the empty lists below cover a connection
        // that existed.
        QTRY_VERIFY_WITH_TIMEOUT(server.server().openSocketCount() > 0, 10000);
        QVERIFY(LocalServerFixture::call(*dan, APIService::player, "getContextInfo").first);
        QVERIFY(server.server().requests().isEmpty());
        QVERIFY(server.server().receivedFrames().isEmpty());
        QVERIFY(server.server().socketUrls().isEmpty());
        QVERIFY(server.presence().payloads().isEmpty());
        QVERIFY(server.presence().socketCalls().isEmpty());
        // Events are stopped while the server is still there; dan was made after the server and is
        // destroyed before it.
        dan->events->stop();
    }

    // A client that floods the deal report page, naming nobody, a player who is not signed in,
    // himself, or Ann, signed in, pushes out only reports of his own: Ann's sent report stays, and
    // so does the one whose form she has open, sent afterwards with what she wrote. A reporter's
    // day is bounded, nobody's as one reporter's, however many connections the reports come by:
    // beyond, the page refuses them and says why.
    void reportFloodKeepsOthersReports_data() {
        QTest::addColumn<QString>("named"); // the reports' author; empty: none
        QTest::addColumn<bool>("connectionEach");
        QTest::newRow("naming nobody") << QString() << false;
        QTest::newRow("naming a player not signed in") << QStringLiteral("Dee") << false;
        QTest::newRow("as himself") << QStringLiteral("Bob") << false;
        QTest::newRow("naming Ann") << QStringLiteral("Ann") << false;
        QTest::newRow("naming Ann, a connection each") << QStringLiteral("Ann") << true;
    }
    void reportFloodKeepsOthersReports() {
        QFETCH(QString, named);
        QFETCH(bool, connectionEach);
        // account() also finds existing players, so Ann and Bob keep their IDs; Dee is created
        // here and never signs in. With no name the author is 0 and the reports carry none.
        const qint64 author = named.isEmpty() ? 0 : m_f->account(named, "pw")->playerID;
        // A name counts only for a player who is signed in. Otherwise the report is booked on
        // nobody, which is reporter 0 at the end of the test.
        const bool signedIn = author == m_annID || author == m_bobID;
        auto* reports = m_f->local.findChild<local::LocalDealReports*>();
        QVERIFY(reports);
        // Ann's client, on connections of its own.
        QNetworkAccessManager annNetwork;
        // One of Ann's reports is sent before the flood and a second form is left open during it,
        // so that both the kept reports and the waiting forms are put under pressure.
        QCOMPARE(sendReport(annNetwork, reportForm(annNetwork, dealReport(m_annID, "D1-1")), "Ann+sent+this"),
                 303);
        const QString annOpen = reportForm(annNetwork, dealReport(m_annID, "D1-2"));
        QVERIFY(!annOpen.isEmpty());

        qsizetype refused = 0;
        // Enough rounds to push everything else out of both lists, the kept reports and the forms
        // waiting to be sent, if places were shared by all. Forms are submitted in the first kKept
        // + 1 rounds; later ones are left open to crowd the waiting list.
        for (qsizetype k = 0; k <= local::LocalDealReports::kKept + local::LocalDealReports::kWaiting + 1;
             ++k) {
            // Declared inside the loop, so with connectionEach every report comes over a new
            // connection that is gone again after it. The bound must not depend on that.
            std::unique_ptr<QNetworkAccessManager> own;
            if (connectionEach)
                own = std::make_unique<QNetworkAccessManager>();
            QNetworkAccessManager& network = own ? *own : m_network;
            const QString token = reportForm(network, dealReport(author, "D5-1"));
            if (token.isEmpty())
                ++refused;
            else if (k <= local::LocalDealReports::kKept)
                QCOMPARE(sendReport(network, token, "flood"), 303);
        }
        // The form was opened before the flood and must still be accepted, even in the rows where
        // the flood has used up Ann's day under her own name.
        QCOMPARE(sendReport(annNetwork, annOpen, "Ann+wrote+this"), 303);

        const QList<QJsonObject> kept = reports->kept();
        QStringList annComments;
        // In the rows that name Ann the flood's reports carry her ID too, so her own two are told
        // apart by their comment.
        for (const QJsonObject& r : kept)
            if (r.value("authorID").toInteger() == m_annID && r.value("comment") != QLatin1String("flood")) {
                annComments << r.value("comment").toString();
                // The kept deal ID has to agree with the deal inside the report itself, so that a
                // form cannot end up attached to another report.
                QCOMPARE(r.value("report").toObject().value("deal").toObject().value("dealIdstr"),
                         r.value("dealID"));
            }
        QCOMPARE(annComments, QStringList({"Ann sent this", "Ann wrote this"}));
        QVERIFY(refused > 0);
        const auto [status, page] = postReport(m_network, dealReport(author, "D5-1"));
        // One more report after the flood shows that the refusal lasts, and that the page explains
        // it and says when to come back.
        QCOMPARE(status, 429);
        QVERIFY(page.contains("id=\"error\"") && page.contains("tomorrow"));
        QCOMPARE(sendCarried(m_network, dealReport(author, "D5-1")), 429);
        const qint64 reporter = signedIn ? author : 0;
        const auto counted = std::count_if(kept.begin(), kept.end(), [&](const QJsonObject& r) {
            return r.value("reporter").toInteger() == reporter;
        });
        // The bound is reached exactly, not just respected. In the rows naming Ann her own two
        // reports are part of this number.
        QCOMPARE(counted, local::LocalDealReports::kPerPlayer);
    }

    // However many accounts finished a duel with the robot, a client asking for its opponents gets
    // them a page at a time.
    void robotsOpponentsComeByPages() {
        // The routes object is found among the server's children, so the results go to the same
        // object that answers the client.
        auto* duels = m_f->server().findChild<local::LocalDuelRoutes*>();
        QVERIFY(duels);
        // Three more than a page holds, so a full page and the total differ. The request asks for
        // a million, far more than either; the total must still tell the real number.
        const qint64 players = local::LocalDuelRoutes::kMaxPage + 3;
        for (qint64 n = 0; n < players; ++n)
            duels->addResult(m_f->account(QStringLiteral("P%1").arg(n), "pw")->playerID, -2, 1, 9, 2);
        const auto [answer, error] =
            m_f->call(*m_ann, APIService::player, "getPlayerDuels",
                      QJsonObject{{"playerID", -2}, {"offset", 0}, {"nbMax", 1000000}});
        QVERIFY(answer && !error);
        QCOMPARE(answer->value("totalSize").toInteger(), players);
        QCOMPARE(answer->value("playerDuels").toArray().size(), local::LocalDuelRoutes::kMaxPage);
    }

    // A generated run's password is random, made once for a data file and kept in it.
    void generatedPasswordsBelongToTheDataFile() {
        QTemporaryDir dir;
        // Each call sets up a server of its own that is gone when the call returns, so a password
        // that comes back the same can only have come from the file. The result is optional, and
        // two missing ones would compare equal, hence the check on the first.
        const auto passwordOf = [](const QString& path) {
            local::LocalServer server;
            [&] { QVERIFY(server.state().open(path)); }();
            return server.privateTournaments().generatedPassword(guardedRun(server.privateTournaments()));
        };
        const auto first = passwordOf(dir.filePath("first.json"));
        QVERIFY(first && first->size() >= 12);
        QCOMPARE(passwordOf(dir.filePath("first.json")), first);
        QVERIFY(passwordOf(dir.filePath("second.json")) != first);
        QFile file(dir.filePath("first.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looks for the password as it is in the file, since the file is where it has to survive.
        QVERIFY(file.readAll().contains(first->toUtf8()));
    }

    // Five wrong tries lock an account out of that run for a while, even with the right password;
    // another account still gets in with it.
    void guessedPasswordsLockOut() {
        local::LocalPrivateStore& store = m_f->local.privateTournaments();
        const QString guarded = guardedRun(store);
        const QString password = store.generatedPassword(guarded).value_or(QString());
        QVERIFY(!password.isEmpty());
        // Tries a password on the run and gives the error code, or 0 when the client gets in.
        const auto get = [&](LocalClient& c, const QString& tried) {
            const ErrorPtr error = m_f->call(c, APIService::tournament, "getPrivateTournament",
                                             QJsonObject{{"tournamentID", guarded}, {"password", tried}})
                                       .second;
            return error ? error->code() : 0;
        };
        for (int k = 0; k < 5; ++k)
            QCOMPARE(get(*m_ann, "guess" + QString::number(k)), 10227);
        // The code differs from that of a wrong password, so the right one was not even
        // considered. This also shows that the lock, once set, is not lifted by knowing the
        // password.
        QCOMPARE(get(*m_ann, password), 10101);
        // The locked-out player is told why, not that something was malformed.
        const ErrorPtr locked = m_f->call(*m_ann, APIService::tournament, "getPrivateTournament",
                                          QJsonObject{{"tournamentID", guarded}, {"password", password}})
                                    .second;
        QVERIFY(locked);
        QCOMPARE(locked->localizedDescription(),
                 QStringLiteral("Too many wrong passwords for this tournament: try again in 15 minutes."));
        // Cy is let in while Ann is locked out: at this point the lock is on her account and not
        // on the run.
        QCOMPARE(get(*m_cy, password), 0);
        // New accounts bring no new guesses: the run locks after a few accounts' worth.
        int refusedAt = 0;
        // 0 means not refused yet. Each new account makes four tries, one fewer than would lock
        // the account itself, so a refusal here must come from the run's own count.
        for (int n = 0; n < 5 && !refusedAt; ++n) {
            m_f->account(QStringLiteral("Guesser%1").arg(n), "pw");
            auto guesser = m_f->client();
            QVERIFY(m_f->signIn(*guesser, QStringLiteral("Guesser%1").arg(n), "pw"));
            for (int k = 0; k < 4 && !refusedAt; ++k)
                if (get(*guesser, "guess" + QString::number(k)) == 10101)
                    refusedAt = 4 * n + k;
        }
        // Tries are numbered 4 * n + k: the fourth account (n = 3) is refused at its last try (k =
        // 3), which is 15. Tries 0 to 14 were therefore still answered as wrong, and with Ann's
        // five that makes 20 wrong passwords before the run locks for everyone new.
        QCOMPARE(refusedAt, 15);
    }
};

// Sets up a QCoreApplication without a GUI. The moc output is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestLocalHostile)
#include "tst_localhostile.moc"
