/*
 * Checks what the JSON readers of the player, duel history, search, profile and country records do
 * with absent, null and mistyped values, and which keys encode() writes back. Two ways of reading
 * are compared: decode() is strict and returns no record when a value has the wrong type, while
 * the dictionary readers return a record with a default in place of the bad value. The defaults
 * differ from record to record, and for GamePlayer between the two forms, so the literal numbers
 * here are the contract. The slots share no state, so their order does not matter.
 */
#include "SessionRecordsFixture.h"

#include "model/GamePlayer.h"
#include "records/ConnectedPlayer.h"
#include "records/DuelHistory.h"
#include "records/ListCountry.h"
#include "records/PlayerProfile.h"
#include "records/SearchResult.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Sorting a copy lets the result be compared with a literal list whatever order the object gives
// its keys in. The expected list must itself be written in alphabetical order.
QStringList sortedKeys(const QJsonObject& o) {
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

} // namespace

// QtTest runs the private slots as tests, and a slot with a partner ending in _data runs once for
// each row that partner adds.
class TestCodedRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gamePlayerDefaults() {
        // The two forms disagree on absent numbers: the dictionary form gives type 0 and player 0
        // but status -1, while decode() gives -1 for the three of them.
        const auto fromDictionary = GamePlayer::fromDictionary({});
        QCOMPARE(fromDictionary->playerStatus(), -1);
        QCOMPARE(fromDictionary->type(), 0);
        QCOMPARE(fromDictionary->playerID(), 0);
        const auto decoded = GamePlayer::decode({});
        QVERIFY(decoded);
        QCOMPARE(decoded->playerStatus(), -1);
        QCOMPARE(decoded->type(), -1);
        QCOMPARE(decoded->playerID(), -1);
        // For decode() an explicit null counts as an absent key, not as a type error, so the
        // record is still made and pseudo stays unset.
        const auto nulls = GamePlayer::decode(qv::test::json(R"({"type": null, "pseudo": null})"));
        QVERIFY(nulls && nulls->type() == -1 && !nulls->pseudo());
        const auto named = GamePlayer::initWithPseudo(QStringLiteral("bob"), 12);
        QCOMPARE(named->pseudo().value_or(""), QStringLiteral("bob"));
        QCOMPARE(named->playerID(), 12);
        QCOMPARE(named->type(), -1);
        // Two reads of the same empty input must give two distinct objects, so that changing one
        // player cannot alter another.
        QVERIFY(GamePlayer::fromDictionary({}) != GamePlayer::fromDictionary({}));
    }

    // Each row holds one key to read. failingKey is the name that the error text of decode() must
    // mention.
    void gamePlayerTypeErrors_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("failingKey"); // empty: decodes
        QTest::newRow("id as text") << R"({"playerID": "12"})"
                                    << "playerID";
        QTest::newRow("fractional type") << R"({"type": 1.5})"
                                         << "type";
        QTest::newRow("flag as number") << R"({"avatar": 1})"
                                        << "avatar";
        QTest::newRow("pseudo as number") << R"({"pseudo": 3})"
                                          << "pseudo";
        QTest::newRow("country as object") << R"({"countryCode": {}})"
                                           << "countryCode";
        // JSON has a single number type, so 12.0 is the integer 12 and decodes, whereas the 1.5
        // above has no integer value and fails.
        QTest::newRow("whole double") << R"({"playerID": 12.0})"
                                      << "";
    }

    void gamePlayerTypeErrors() {
        QFETCH(QString, dictionary);
        QFETCH(QString, failingKey);
        QString error;
        const auto decoded = GamePlayer::decode(parse(dictionary), &error);
        // One comparison covers both kinds of row: the record must be missing exactly when the row
        // names a failing key.
        QCOMPARE(!decoded, !failingKey.isEmpty());
        if (!failingKey.isEmpty())
            QVERIFY2(error.contains(failingKey), qPrintable(error));
        // The dictionary form never fails; the mistyped value reads as its default.
        const auto read = GamePlayer::fromDictionary(parse(dictionary));
        QVERIFY(read);
        // Here a mistyped id becomes 0, not the -1 that decode() uses for an absent one. The rows
        // for flags and texts check no more than that a record comes back.
        if (failingKey == u"playerID")
            QCOMPARE(read->playerID(), 0);
        if (failingKey == u"type")
            QCOMPARE(read->type(), 0);
    }

    void gamePlayerReadAndEncoded() {
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. If the id
        // passed through a double on its way in or out, it would come back as 9007199254740992.
        const QJsonObject full = qv::test::json(R"({"pseudo": "ann", "playerStatus": 2, "type": 0,
            "playerID": 9007199254740993, "avatar": true, "connected": true, "lang": "fr", "countryCode": "FR"})");
        const auto read = GamePlayer::fromDictionary(full);
        QCOMPARE(read->playerID(), Q_INT64_C(9007199254740993));
        QCOMPARE(read->lang().value_or(""), QStringLiteral("fr"));
        QCOMPARE(read->encode(), full);
        const auto decoded = GamePlayer::decode(full);
        QCOMPARE(decoded->encode(), full);

        // A player built without input writes five keys. The unset pseudo, lang and countryCode
        // are left out instead of being written as null or as empty text.
        const QJsonObject bare = GamePlayer().encode();
        QCOMPARE(sortedKeys(bare), (QStringList{"avatar", "connected", "playerID", "playerStatus", "type"}));
        QCOMPARE(bare.value("playerID"), QJsonValue(-1));
        QCOMPARE(bare.value("avatar"), QJsonValue(false));
    }

    void duelHistoryCarriesCodedPlayers() {
        const auto h =
            DuelHistory::fromDictionnary(qv::test::json(R"({"player2": {"playerID": 5, "pseudo": "opp"},
            "status": 3, "resetRequest": 2, "playerDuelIDstr": "d1", "tourIDstr": "t1", "expirationDate": 1500})"));
        QVERIFY(h);
        QCOMPARE(h->player2()->playerID(), 5);
        QCOMPARE(h->player1()->playerID(), -1); // an empty player, not none
        QCOMPARE(h->statusType(), 3);
        QCOMPARE(h->resetRequest(), 2);
        QCOMPARE(h->duelID(), QStringLiteral("d1"));
        // The number is taken as milliseconds since the epoch, so 1500 is one and a half seconds
        // after it.
        QCOMPARE(h->expirationDate()->toMSecsSinceEpoch(), 1500);
        QCOMPARE(DuelHistory::fromDictionnary(qv::test::json(R"({"status": null})"))->statusType(), 0);
        QCOMPARE(DuelHistory::fromDictionnary({})->duelID(), QString());
        // Mistyped values keep the record, at the field's default.
        QCOMPARE(DuelHistory::fromDictionnary(qv::test::json(R"({"status": 5})"))->statusType(), 0);
        // The nested player is read by the tolerant form, so an id sent as text gives 0. The -1
        // seen above belongs to a player whose whole object was absent.
        QCOMPARE(DuelHistory::fromDictionnary(qv::test::json(R"({"player2": {"playerID": "5"}})"))
                     ->player2()
                     ->playerID(),
                 0);
        QCOMPARE(DuelHistory::fromDictionnary(qv::test::json(R"({"nbDraw": "1"})"))->nbDraw(), 0);
    }

    void searchResult() {
        const auto empty = SearchResult::fromDictionary({});
        QCOMPARE(empty->playerID(), 0);
        QCOMPARE(empty->pseudo(), QString());
        // A missing country reads as the text 00, while a missing pseudo or serie reads as empty
        // text and the message and names stay unset.
        QCOMPARE(empty->country(), QStringLiteral("00"));
        QCOMPARE(empty->serie(), QString());
        QVERIFY(!empty->requestMessage() && !empty->firstName() && !empty->lastName());

        // The key "message" is the one that requestMessage() returns, so the names of key and
        // getter differ here.
        const auto full = SearchResult::fromDictionary(qv::test::json(
            R"({"playerID": 9007199254740993, "pseudo": "p", "connected": true, "country": "NL", "serie": "S1",
                     "relationMask": 20, "avatar": true, "message": "hi", "firstName": "F", "lastName": "L"})"));
        QCOMPARE(full->playerID(), Q_INT64_C(9007199254740993));
        QVERIFY(full->connected() && full->avatar());
        QCOMPARE(full->relationMask(), 20);
        QCOMPARE(full->requestMessage().value_or(""), QStringLiteral("hi"));
        QCOMPARE(full->lastName().value_or(""), QStringLiteral("L"));

        // Wrong JSON types give the defaults, numeric texts included.
        const auto wrong = SearchResult::fromDictionary(qv::test::json(
            R"({"playerID": "12", "connected": 1, "country": 33, "relationMask": 2.5, "message": false})"));
        // Nothing is converted: the text "12" does not become 12, the number 1 does not become
        // true, and 2.5 is not cut to 2 but replaced by 0.
        QCOMPARE(wrong->playerID(), 0);
        QVERIFY(!wrong->connected());
        QCOMPARE(wrong->country(), QStringLiteral("00"));
        QCOMPARE(wrong->relationMask(), 0);
        QVERIFY(!wrong->requestMessage());
        QVERIFY(SearchResult::fromDictionary({}) != SearchResult::fromDictionary({}));
    }

    void profileDefaultsAndCodedKeys() {
        // Unlike the search result, a profile without a country gives empty text, and its missing
        // serie reads as SNO.
        const auto p = PlayerProfile::fromDictionary({});
        QCOMPARE(p->countryCode(), QString());
        QCOMPARE(p->serie(), QStringLiteral("SNO"));
        QCOMPARE(p->playerDescription(), QString());
        QVERIFY(!p->birthDate() && !p->accountCreationDate());
        // These eight keys are written even for an empty profile. The names, the town and the two
        // dates appear only once they have a value.
        const QJsonObject coded = p->encode();
        QCOMPARE(sortedKeys(coded),
                 (QStringList{"avatarPresent", "conventionProfile", "countryCode", "description", "linkMask",
                              "numFriendsAndFollowers", "serie", "sex"}));
        QCOMPARE(coded.value("countryCode"), QJsonValue(QString()));
        QCOMPARE(coded.value("serie"), QJsonValue("SNO"));
        QCOMPARE(coded.value("avatarPresent"), QJsonValue(false));
    }

    void profileReadAndWritten() {
        // The input has both periodStartDate and dateCreation. The account creation date comes
        // from the former, so the 99 must leave no trace in the checks below.
        const auto p =
            PlayerProfile::fromDictionary(qv::test::json(R"({"sex": 2, "firstName": "A", "lastName": "B",
            "town": "T", "description": "D", "countryCode": "FR", "serie": "S2", "periodStartDate": 1500.5,
            "birthdate": 86400000, "avatarPresent": true, "conventionProfile": 14, "numFriendsAndFollowers": 3,
            "linkMask": 9007199254740993, "dateCreation": 99})"));
        QCOMPARE(p->birthDate()->toMSecsSinceEpoch(), 86400000);
        // 86400000 ms is exactly one day after the epoch. Seen in a time zone behind UTC it would
        // still be 1 January, so this also checks the zone the date is held in.
        QCOMPARE(p->birthDate()->date(), QDate(1970, 1, 2));
        // The fraction is kept (to the millisecond).
        QCOMPARE(p->accountCreationDate()->toMSecsSinceEpoch(), 1501);
        QCOMPARE(p->relationships(), Q_INT64_C(9007199254740993));
        const QJsonObject coded = p->encode();
        // Thirteen is the eight keys of an empty profile plus firstName, lastName, town, birthdate
        // and dateCreation.
        QCOMPARE(coded.size(), 13);
        QCOMPARE(coded.value("birthdate").toInteger(), 86400000);
        // The date read from periodStartDate is written under dateCreation, rounded from 1500.5 to
        // 1501. The key it was read from is not written.
        QCOMPARE(coded.value("dateCreation").toInteger(), 1501);
        QVERIFY(!coded.contains("periodStartDate"));
        QCOMPARE(coded.value("linkMask").toInteger(), Q_INT64_C(9007199254740993));
        QCOMPARE(coded.value("avatarPresent"), QJsonValue(true));
        QCOMPARE(coded.value("firstName"), QJsonValue("A"));

        const auto wrong = PlayerProfile::fromDictionary(qv::test::json(
            R"({"sex": "1", "birthdate": "86400000", "avatarPresent": 1, "serie": null, "firstName": 3})"));
        QCOMPARE(wrong->sex(), 0);
        QVERIFY(!wrong->birthDate());
        QVERIFY(!wrong->hasPhoto());
        // A null serie gives the same default as a missing one.
        QCOMPARE(wrong->serie(), QStringLiteral("SNO"));
        QVERIFY(!wrong->firstName());
    }

    void connectedPlayerAndCountry() {
        const auto c = ConnectedPlayer::fromDictionary({});
        // ConnectedPlayer uses -1 for a missing id and, as checked further down, for a mistyped
        // one too. GamePlayer and SearchResult read both cases as 0 from a dictionary.
        QCOMPARE(c->playerID(), -1);
        QCOMPARE(c->countryCode(), QStringLiteral("countryCode_notSpecified"));
        QCOMPARE(c->pseudo(), QString());
        const auto typed = ConnectedPlayer::fromDictionary(qv::test::json(
            R"({"playerID": 8, "avatar": true, "pseudo": "x", "serie": "S1", "countryCode": "ES"})"));
        QCOMPARE(typed->playerID(), 8);
        QVERIFY(typed->avatar());
        QCOMPARE(typed->countryCode(), QStringLiteral("ES"));
        QCOMPARE(ConnectedPlayer::fromDictionary(qv::test::json(R"({"playerID": "8"})"))->playerID(), -1);

        const auto country = ListCountry::fromDictionary(
            qv::test::json(R"({"countryCode": "FR", "nbPlayers": 120, "displayName": "France"})"));
        QCOMPARE(country->countryCode().value_or(""), QStringLiteral("FR"));
        QCOMPARE(country->nbPlayers(), 120);
        // A displayName in the dictionary is ignored. The name stays unset until setDisplayName()
        // supplies it.
        QVERIFY(!country->displayName());
        country->setDisplayName(QStringLiteral("France"));
        QCOMPARE(country->displayName().value_or(""), QStringLiteral("France"));
        QCOMPARE(ListCountry::fromDictionary(qv::test::json(R"({"nbPlayers": "3"})"))->nbPlayers(), 0);
    }
};

// This main creates no GUI application, so the tests need no display. The .moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestCodedRecords)
#include "tst_codedrecords.moc"
