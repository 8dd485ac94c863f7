/*
 * Feeds hand-written JSON answers to the static read functions of TournamentService and checks
 * what each one passes to its callback: the values, the error, and that the callback ran once.
 * Most tests are table driven, with Qt Test running the _data slot first and then the slot of the
 * same name once per row. The other tests build records directly with fromDictionary and check
 * their fields, their defaults and, for the tournament settings, the JSON written back. Across the
 * tables, an answer that arrives but lacks keys gives defaults and no error, while an Answer
 * without data brings back the call's own error.
 */
#include "calls/TournamentService.h"
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "server/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;

// Answer travels through the test tables as a QVariant, so the metatype must be declared before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(qv::Answer)

namespace {

// Text that doesn't parse gives a null document and so an empty object. A typo in a literal
// therefore shows up as missing keys, not as a parse error.
QJsonObject readerObj(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Every reader test hands in this one object, so which() can tell the call's error from one that a
// reader made itself.
const ErrorPtr kCallError = Error::make(kErrorDomainNetwork, 503, QStringLiteral("unavailable"));

// The error a reader passed on: "" none, "call" the call's own.
QString which(const ErrorPtr& e) {
    // No row expects "other". It is there so that a failed comparison shows that some different
    // error came through.
    return !e ? QString() : e == kCallError ? QStringLiteral("call") : QStringLiteral("other");
}

} // namespace

// The readers of the answers that take more than one key, and the records owned by these calls.
class TestTournamentReaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the store is switched before any reader or
    // record runs.
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    // ---- Commented deal ----

    void commentedDeal_data() {
        // Column names and types must match the QFETCH lines in the test of the same name, as Qt
        // looks them up by name at run time.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("has");
        QTest::addColumn<qint64>("declarer");
        QTest::addColumn<QString>("contract"); // "-" none
        QTest::addColumn<qint64>("tricksPlayer");
        QTest::addColumn<QString>("error");

        // This is a fragment without outer braces, so that rows can put more keys beside
        // dealCommented. Its nbTricks of 9 differs from the 10 in the first row, which would
        // expose a mix-up of the two counts.
        const char* comment =
            R"("dealCommented": {"commentsBids": "b", "commentsCards": "c", "nbTricks": 9})";
        // The rest has to begin with a comma because it follows the comment's closing brace. For
        // example, the "west" row becomes {"dealCommented": {...}, "declarerPlayer": "W"}.
        auto with = [comment](const char* rest) {
            return Answer(readerObj(qPrintable(QStringLiteral("{%1%2}").arg(comment, rest))));
        };
        // Seat E is read as 1, and the contract "4SX" written back ends in that seat number,
        // giving "4SX1".
        QTest::newRow("full")
            << with(R"(, "declarerPlayer": "E", "contractPlayer": "4SX", "nbTricksPlayer": 10)") << true
            << qint64(1) << "4SX1" << qint64(10) << "";
        QTest::newRow("west") << with(R"(, "declarerPlayer": "W")") << true << qint64(3) << "-" << qint64(0)
                              << "";
        // Seat letters are matched in upper case, so "e" leaves the declarer at -1 instead of 1.
        QTest::newRow("lower case e")
            << with(R"(, "declarerPlayer": "e")") << true << qint64(-1) << "-" << qint64(0) << "";
        // The whole text has to be a seat letter. Reading just the first or last character would
        // turn "NE" into a valid seat.
        QTest::newRow("two letters") << with(R"(, "declarerPlayer": "NE")") << true << qint64(-1) << "-"
                                     << qint64(0) << "";
        // The number 1 is what "E" is turned into, yet it is not accepted as input: the seat must
        // arrive as text.
        QTest::newRow("seat as number")
            << with(R"(, "declarerPlayer": 1)") << true << qint64(-1) << "-" << qint64(0) << "";
        // The trick count does not depend on the contract or the declarer, so 8 comes through
        // while both of those keep their defaults.
        QTest::newRow("no contract, tricks still read")
            << with(R"(, "nbTricksPlayer": 8)") << true << qint64(-1) << "-" << qint64(8) << "";
        // Nothing is converted between types: the text "8" gives 0 tricks and the number 3 gives
        // no contract.
        QTest::newRow("tricks as text") << with(R"(, "nbTricksPlayer": "8", "contractPlayer": 3)") << true
                                        << qint64(-1) << "-" << qint64(0) << "";
        // The player's keys belong beside dealCommented, not in it. This row skips the helper
        // because it needs them inside the object.
        QTest::newRow("player keys inside the comment are not read")
            << Answer(readerObj(R"({"dealCommented": {"declarerPlayer": "S", "nbTricksPlayer": 7}})")) << true
            << qint64(-1) << "-" << qint64(0) << "";
        // Without dealCommented there is no record to hold the declarer, so the callback gets null
        // and no error. The last three values in such rows are fillers, since the test returns
        // before comparing them.
        QTest::newRow("no comment") << Answer(readerObj(R"({"declarerPlayer": "E"})")) << false << qint64(-1)
                                    << "-" << qint64(0) << "";
        QTest::newRow("comment not an object") << Answer(readerObj(R"({"dealCommented": "text"})")) << false
                                               << qint64(-1) << "-" << qint64(0) << "";
        QTest::newRow("no data") << Answer() << false << qint64(-1) << "-" << qint64(0) << "call";
    }
    void commentedDeal() {
        QFETCH(Answer, answer);
        QFETCH(bool, has);
        QFETCH(qint64, declarer);
        QFETCH(QString, contract);
        QFETCH(qint64, tricksPlayer);
        QFETCH(QString, error);

        // The callback writes to these locals by reference and they are checked right after the
        // call, so the reader must call back before it returns.
        int calls = 0;
        DealCommentPtr comment;
        ErrorPtr passed;
        TournamentService::readDealComment(answer, kCallError,
                                           [&](const DealCommentPtr& c, const ErrorPtr& e) {
                                               // Values are copied out and compared later because a
                                               // failing QCOMPARE returns from the function it
                                               // stands in, which here would be just the lambda.
                                               ++calls;
                                               comment = c;
                                               passed = e;
                                           });
        QCOMPARE(calls, 1);
        QCOMPARE(which(passed), error);
        QCOMPARE(bool(comment), has);
        // Rows that expect no comment end here; the checks below would dereference a null pointer.
        if (!comment)
            return;
        QCOMPARE(comment->declarerPlayer(), declarer);
        QCOMPARE(comment->contractPlayer() ? comment->contractPlayer()->toServerString()
                                           : QStringLiteral("-"),
                 contract);
        QCOMPARE(comment->nbTricksPlayer(), tricksPlayer);
    }

    void commentedDealRecord() {
        // Two cards played: with the whole distribution kept every hand still holds 13 cards.
        const QString distribution = QStringLiteral("WSEN").repeated(13);
        // The distribution holds 4 x 13 = 52 letters, 13 for each seat, and goes in encrypted with
        // the shared key. If encryption yields nothing, the empty string that replaces it makes
        // the card counts below fail.
        const QJsonObject deal{
            {"dealIDstr", "9-4"},
            {"dealer", "S"},
            {"vulnerability", "A"},
            {"declarer", "S"},
            {"contract", "3N"},
            {"bidList", "3NS-PAW-PAN-PAE"},
            {"playList", "KSW-4SN"},
            {"distribution", Crypto::cryptData(distribution, Config::sharedCipherKey()).value_or(QString())}};
        const DealCommentPtr full = DealComment::fromDictionary(
            {{"deal", deal}, {"commentsBids", "Stayman?"}, {"commentsCards", "Duck twice"}, {"nbTricks", 9}});
        QVERIFY(full->deal());
        QCOMPARE(full->deal()->dealID(), std::optional<QString>(QStringLiteral("9-4")));
        for (int seat = 0; seat < 4; ++seat)
            QCOMPARE(full->deal()->playerCards(seat)->cards().size(), 13);
        // The two entries of playList, split by a dash, count as played cards without being taken
        // out of the hands checked above.
        QCOMPARE(full->deal()->playedCardNumber(), 2);
        QCOMPARE(full->bidsComment(), std::optional<QString>(QStringLiteral("Stayman?")));
        QCOMPARE(full->cardsComment(), std::optional<QString>(QStringLiteral("Duck twice")));
        QCOMPARE(full->nbTricks(), 9);
        // The player's own contract, tricks and seat are not among the keys given here, so they
        // stay at none, 0 and -1. In the answers above they come from keys outside the comment
        // object.
        QVERIFY(!full->contractPlayer());
        QCOMPARE(full->nbTricksPlayer(), 0);
        QCOMPARE(full->declarerPlayer(), -1);

        // Without a deal object the comments are still read.
        const DealCommentPtr bare =
            DealComment::fromDictionary({{"deal", "9-4"}, {"commentsBids", 3}, {"commentsCards", "c"}});
        // A deal given as text and a comment given as a number each count as absent, and neither
        // stops the cards comment from being read.
        QVERIFY(!bare->deal());
        QVERIFY(!bare->bidsComment());
        QCOMPARE(bare->cardsComment(), std::optional<QString>(QStringLiteral("c")));
        QCOMPARE(bare->nbTricks(), 0);
    }

    // ---- Authors ----

    void author() {
        const AuthorCommentsPtr a = AuthorComments::fromDictionary(readerObj(
            R"({"authorID": "A-1", "name": "Ann", "avatarURL": "https://x/a.jpg", "avatarBackgroundURL": "b.jpg",)"
            R"("commentsCountryCode": "GB", "authorCountryCode": "FR", "commentsLang": "English",
            "commentsLangCode": "en", "description": "Teacher", "nbTournamentTotal": 12, "nbTournamentPlayed": 0,
            "bidsConventionProfil": 4, "cardsConventionProfil": 1, "resultType": 2,
            "tournament": {"tourIDstr": "C-5", "categoryID": 9}})"));
        QCOMPARE(a->authorID(), QStringLiteral("A-1"));
        QCOMPARE(a->name(), QStringLiteral("Ann"));
        QCOMPARE(a->avatarURL(), std::optional<QString>(QStringLiteral("https://x/a.jpg")));
        QCOMPARE(a->avatarBackgroundURL(), std::optional<QString>(QStringLiteral("b.jpg")));
        QCOMPARE(a->commentsCountryCode(), QStringLiteral("GB"));
        QCOMPARE(a->authorCountryCode(), QStringLiteral("FR"));
        QCOMPARE(a->commentsLang(), QStringLiteral("English"));
        QCOMPARE(a->commentsLangCode(), QStringLiteral("en"));
        // The JSON key for this field is "description", not the accessor's name.
        QCOMPARE(a->presentation(), QStringLiteral("Teacher"));
        QCOMPARE(a->nbTournamentTotal(), 12);
        // A real 0 must stay apart from a missing count, which is -1 in the loop below.
        QCOMPARE(a->nbTournamentPlayed(), 0);
        QCOMPARE(a->bidsConventionProfil(), 4);
        QCOMPARE(a->cardsConventionProfil(), 1);
        QCOMPARE(a->resultType(), 2);
        QVERIFY(a->tournament());
        QCOMPARE(a->tournament()->categoryID(), 9);

        // Missing keys and keys of another type keep the defaults.
        for (const QJsonObject& d :
             {QJsonObject(),
              readerObj(R"({"authorID": 5, "name": null, "avatarURL": 1, "nbTournamentTotal": "12",
                                    "nbTournamentPlayed": true, "resultType": "2", "tournament": "C-5"})")}) {
            // The first pass has no keys at all and the second has keys of the wrong type; both
            // must end in the same defaults. Plain strings become empty, the URLs and the
            // tournament are absent, and the numbers are -1.
            const AuthorCommentsPtr e = AuthorComments::fromDictionary(d);
            QCOMPARE(e->authorID(), QString());
            QCOMPARE(e->name(), QString());
            QVERIFY(!e->avatarURL());
            QVERIFY(!e->avatarBackgroundURL());
            QCOMPARE(e->presentation(), QString());
            // The text "12" is not parsed into a number, and in the next check true does not
            // become 1.
            QCOMPARE(e->nbTournamentTotal(), -1);
            QCOMPARE(e->nbTournamentPlayed(), -1);
            QCOMPARE(e->bidsConventionProfil(), -1);
            QCOMPARE(e->cardsConventionProfil(), -1);
            QCOMPARE(e->resultType(), -1);
            QVERIFY(!e->tournament());
        }
    }

    // ---- Day tournaments by time zone ----

    void timezoneLists_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("lists"); // ids per ranking type, "|" between types; "none"
        QTest::addColumn<QString>("error");
        // The middle type has no tournaments, so nothing stands between the two bars of
        // "z2,a1||m". Sorting the ids would give "a1,z2" and fail.
        QTest::newRow("order kept, empty type kept")
            << Answer(readerObj(R"({"tournaments": [[{"tourIDstr": "z2"}, {"tourIDstr": "a1"}], [],
                                               [{"tourIDstr": "m"}]]})"))
            << "z2,a1||m"
            << "";
        // An empty outer list is still a list, so the row expects "" and not "none".
        QTest::newRow("no ranking types") << Answer(readerObj(R"({"tournaments": []})")) << ""
                                          << "";
        // Each ranking type must itself be an array; a plain list of tournaments gives no result,
        // not a single type.
        QTest::newRow("flat list") << Answer(readerObj(R"({"tournaments": [{"tourIDstr": "a"}]})")) << "none"
                                   << "";
        // One bad element drops the whole result, including the valid tournament "a" before it.
        QTest::newRow("element not an object")
            << Answer(readerObj(R"({"tournaments": [[{"tourIDstr": "a"}, 1]]})")) << "none"
            << "";
        QTest::newRow("missing") << Answer(QJsonObject()) << "none"
                                 << "";
        QTest::newRow("no data") << Answer() << "none"
                                 << "call";
    }
    void timezoneLists() {
        QFETCH(Answer, answer);
        QFETCH(QString, lists);
        QFETCH(QString, error);
        int calls = 0;
        TournamentService::readTimezoneTournaments(
            answer, kCallError,
            [&](const std::optional<QList<QList<TournamentPtr>>>& got, const ErrorPtr& e) {
                ++calls;
                // A failing QCOMPARE in here leaves just the lambda. The failure is still
                // recorded, and the count check after the call runs as well.
                QCOMPARE(which(e), error);
                if (!got) {
                    // A missing list is accepted solely for rows that say "none", so it can't pass
                    // for an empty one.
                    QCOMPARE(QStringLiteral("none"), lists);
                    return;
                }
                QStringList types;
                for (const auto& type : *got) {
                    QStringList ids;
                    for (const auto& t : type)
                        ids << t->ID().value_or(QString());
                    types << ids.join(',');
                }
                QCOMPARE(types.join('|'), lists);
            });
        QCOMPARE(calls, 1);
    }

    // ---- Federation registration ----

    void registration_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("error");
        QTest::newRow("registered") << Answer(readerObj(R"({"result": true, "nbPlayersRegistered": 57})"))
                                    << true << qint64(57) << "";
        QTest::newRow("cancelled") << Answer(readerObj(R"({"result": false, "nbPlayersRegistered": 56})"))
                                   << false << qint64(56) << "";
        // Missing keys read as not registered with a count of 0 and no error. The failed call
        // below gives the same two values, so the error is what tells them apart.
        QTest::newRow("neither key") << Answer(QJsonObject()) << false << qint64(0) << "";
        // The number 1 does not count as true, and the text "57" is not parsed.
        QTest::newRow("wrong types") << Answer(readerObj(R"({"result": 1, "nbPlayersRegistered": "57"})"))
                                     << false << qint64(0) << "";
        QTest::newRow("no data") << Answer() << false << qint64(0) << "call";
    }
    void registration() {
        QFETCH(Answer, answer);
        QFETCH(bool, registered);
        QFETCH(qint64, count);
        QFETCH(QString, error);
        int calls = 0;
        TournamentService::readRegistration(answer, kCallError, [&](bool r, qint64 n, const ErrorPtr& e) {
            ++calls;
            QCOMPARE(r, registered);
            QCOMPARE(n, count);
            QCOMPARE(which(e), error);
        });
        QCOMPARE(calls, 1);
    }

    // ---- Private tournament search ----

    void privateSearch_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("ids"); // "none" without a list
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("error");
        // The answer's order is kept, so "b" stays ahead of "a". With offset 20 and two results,
        // this page ends at the total of 22.
        QTest::newRow("page") << Answer(
                                     readerObj(R"({"results": [{"tournamentID": "b"}, {"tournamentID": "a"}],
                                               "offset": 20, "totalSize": 22})"))
                              << "b,a" << qint64(20) << qint64(22) << "";
        // An empty object still makes a record, whose id is empty; the joined text is then "",
        // which differs from "none".
        QTest::newRow("no offsets") << Answer(readerObj(R"({"results": [{}]})")) << "" << qint64(0)
                                    << qint64(0) << "";
        // The offset and total are read on their own, so they arrive even when the list is missing
        // or, as in the next row, malformed.
        QTest::newRow("no results, offsets read") << Answer(readerObj(R"({"offset": 5, "totalSize": 9})"))
                                                  << "none" << qint64(5) << qint64(9) << "";
        QTest::newRow("results not objects") << Answer(readerObj(R"({"results": ["a"], "totalSize": 1})"))
                                             << "none" << qint64(0) << qint64(1) << "";
        QTest::newRow("no data") << Answer() << "none" << qint64(0) << qint64(0) << "call";
    }
    void privateSearch() {
        QFETCH(Answer, answer);
        QFETCH(QString, ids);
        QFETCH(qint64, offset);
        QFETCH(qint64, total);
        QFETCH(QString, error);
        int calls = 0;
        TournamentService::readPrivateTournamentList(
            answer, kCallError,
            [&](const std::optional<QList<PrivateTournamentPtr>>& list, qint64 o, qint64 t,
                const ErrorPtr& e) {
                ++calls;
                QStringList got;
                for (const auto& p : list.value_or(QList<PrivateTournamentPtr>()))
                    got << p->tournamentID();
                // The loop treats a missing list as empty, so the list itself has to be tested
                // here to tell "none" from "".
                QCOMPARE(list ? got.join(',') : QStringLiteral("none"), ids);
                QCOMPARE(o, offset);
                QCOMPARE(t, total);
                QCOMPARE(which(e), error);
            });
        QCOMPARE(calls, 1);
    }

    // ---- Duel record with its results ----

    void duelHistoryWithResults_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("history");
        QTest::addColumn<QString>("results"); // "none" without a list
        QTest::addColumn<QString>("error");
        // The record and its results are separate keys of the answer, and the results keep the
        // order they were sent in.
        QTest::newRow("both") << Answer(readerObj(R"({"duelHistory": {"playerDuelIDstr": "PD"},
                                               "listTournamentResultDuel": [{"tourIDstr": "2"}, {"tourIDstr": "1"}]})"))
                              << true << "2,1"
                              << "";
        QTest::newRow("without the list") << Answer(readerObj(R"({"duelHistory": {}})")) << true << "none"
                                          << "";
        // A malformed list is dropped as a whole, but the duel record next to it is still
        // delivered. An empty duelHistory object is enough to make that record.
        QTest::newRow("malformed list")
            << Answer(readerObj(R"({"duelHistory": {}, "listTournamentResultDuel": [1]})")) << true << "none"
            << "";
        // The reverse does not hold: without duelHistory the results are not passed on, although
        // this list is well formed.
        QTest::newRow("list without the record")
            << Answer(readerObj(R"({"listTournamentResultDuel": [{}]})")) << false << "none"
            << "";
        QTest::newRow("no data") << Answer() << false << "none"
                                 << "call";
    }
    void duelHistoryWithResults() {
        QFETCH(Answer, answer);
        QFETCH(bool, history);
        QFETCH(QString, results);
        QFETCH(QString, error);
        int calls = 0;
        TournamentService::readDuelHistoryWithResults(
            answer, kCallError,
            [&](const DuelHistoryPtr& h, const std::optional<QList<TournamentDuelResultPtr>>& list,
                const ErrorPtr& e) {
                ++calls;
                QCOMPARE(bool(h), history);
                QStringList ids;
                for (const auto& r : list.value_or(QList<TournamentDuelResultPtr>()))
                    ids << r->tournamentID().value_or(QString());
                QCOMPARE(list ? ids.join(',') : QStringLiteral("none"), results);
                QCOMPARE(which(e), error);
            });
        QCOMPARE(calls, 1);
    }

    // ---- Private tournament settings ----

    void settingsWriting() {
        PrivateTournamentProperties p;
        // Untouched settings write their five numbers even at 0, while the texts and the start
        // date are left out until they are set.
        QCOMPARE(p.toJson(),
                 readerObj(R"({"nbDeals": 0, "rankingType": 0, "duration": 0, "nbPlayersFavorite": 0,
                                     "nbFriendsFavorite": 0})"));

        p.setPropertiesID(QStringLiteral("PR-1"));
        p.setName(QStringLiteral("Night"));
        p.setNbDeals(20);
        // The extra 500 ms shows that the date is written in whole milliseconds; rounding to
        // seconds would lose it.
        p.setStartDate(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000500), Qt::UTC));
        p.setRankingType(1);
        p.setDuration(60);
        p.setRecurrence(QStringLiteral("daily"));
        p.setAccessRule(QStringLiteral("password"));
        p.setDescr(QStringLiteral("Bring coffee"));
        p.setNbPlayersFavorite(4);
        p.setNbFriendsFavorite(1);
        p.setPassword(QStringLiteral("s3cret"));
        const QJsonObject written = p.toJson();
        // The description setter's value goes out under "description". QJsonObject compares keys
        // and values, so the order in the literal does not matter.
        QCOMPARE(written, readerObj(R"({"propertiesID": "PR-1", "name": "Night", "nbDeals": 20,
                                  "startDate": 1700000000500, "rankingType": 1, "duration": 60,
                                  "recurrence": "daily", "accessRule": "password", "description": "Bring coffee",
                                  "nbPlayersFavorite": 4, "nbFriendsFavorite": 1, "password": "s3cret"})"));

        // Read back through the same keys.
        const PrivateTournamentPropertiesPtr read = PrivateTournamentProperties::fromDictionary(written);
        // Writing the record again must give the same object, which would reveal a key that is
        // written under one name and read under another.
        QCOMPARE(read->toJson(), written);
        QCOMPARE(read->descr(), std::optional<QString>(QStringLiteral("Bring coffee")));
        QCOMPARE(read->startDate(), p.startDate());
    }

    void settingsReadingIsStrict() {
        const PrivateTournamentPropertiesPtr p = PrivateTournamentProperties::fromDictionary(
            readerObj(R"({"propertiesID": 7, "nbDeals": "12", "duration": 90.5, "rankingType": true,
                    "startDate": "1700000000000", "password": null})"));
        QVERIFY(!p->propertiesID());
        QCOMPARE(p->nbDeals(), 0);
        // 90.5 is refused, not cut to 90, so the duration keeps its default of 0.
        QCOMPARE(p->duration(), 0);
        QCOMPARE(p->rankingType(), 0);
        // A start date must be a JSON number; the same kind of value as text leaves an invalid
        // QDateTime.
        QVERIFY(!p->startDate().isValid());
        QVERIFY(!p->password());
    }
};

// Provides main() and runs the private slots. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestTournamentReaders)
#include "tst_calls_tournament_readers.moc"
