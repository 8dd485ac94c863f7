/*
 * Checks how live-broadcast JSON is turned into records and how those records behave afterwards.
 * For the readers, a data row gives a kind, a JSON object and an expected text; describe() reads
 * the object with the reader for that kind and flattens the record into one line, so a wrong
 * default or an ignored key shows up as a text difference. The remaining tests build records
 * directly or from small JSON and check lookups, identity, value parsing and the state of a deal
 * as bids, cards and contracts arrive. Deal tests encipher a clear distribution first, because the
 * deal reader expects it enciphered.
 */
#include "SessionRecordsFixture.h"
#include "model/Crypto.h"
#include "model/EnvInfo.h"
#include "model/LocaleText.h"
#include "platform/Config.h"
#include "platform/QVLog.h"
#include "records/LiveEvents.h"
#include "records/LiveReading.h"
#include "records/QVTVDeal.h"
#include "records/QVTVDealResults.h"
#include "records/QVTVGameEvent.h"
#include "records/QVTVRanking.h"
#include "records/QVTVScore.h"
#include "records/QVTVTableDeals.h"

#include <QJsonDocument>
#include <QSet>
#include <QtTest>

using namespace qv;

namespace {

// Quotes a text that is present, so an empty one prints as "" and cannot be confused with an
// absent one, which prints as none. Many expected rows depend on that difference.
QString opt(const std::optional<QString>& t) {
    return t ? QLatin1Char('"') + *t + QLatin1Char('"') : QStringLiteral("none");
}

// Prints milliseconds since the epoch instead of a formatted date, so the expected texts do not
// depend on the time zone of the machine.
QString liveDateText(const std::optional<QDateTime>& d) {
    return d ? QString::number(d->toMSecsSinceEpoch()) + QStringLiteral("ms") : QStringLiteral("none");
}

// A null pointer prints none, whereas a team read from an empty object prints its defaults, as in
// "team( 00 0)". The rows can therefore tell an absent team from an empty one.
QString team(const QVTVTeamPtr& t) {
    return t ? QStringLiteral("team(%1 %2 %3)").arg(t->name(), t->countryCode()).arg(t->totalScore())
             : QStringLiteral("none");
}

QString player(const QVTVPlayerPtr& p) {
    return p ? QStringLiteral("player(%1 %2)").arg(p->name(), p->countryCode()) : QStringLiteral("none");
}

// Writes level and colour as two adjacent digits. The stored value counts from zero, hence the +
// 1: "3N" by South undoubled becomes "34 x0 by 2", level 3 and colour 4, not thirty-four.
QString contract(const std::optional<Contract>& c) {
    if (!c)
        return QStringLiteral("none");
    // A pass has no meaningful level or colour to show, so it is handled before the general form
    // and keeps just the declarer's seat.
    if (c->isPass())
        return QStringLiteral("pass by %1").arg(c->declarant());
    return QStringLiteral("%1%2 x%3 by %4")
        .arg(c->value() + 1)
        .arg(c->color())
        .arg(c->contreSurcontre())
        .arg(c->declarant());
}

// Keeps the order of the rooms and prints absent ids and languages as none, so an empty room
// object still leaves a visible "none/none" entry in the list.
QString chats(const QList<QVTVChatPtr>& list) {
    QStringList out;
    for (const auto& c : list)
        out << opt(c->chatroomID()) + QLatin1Char('/') + opt(c->lng());
    return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Chooses the reader by the kind column of readers_data and returns the record as text. A kind
// that matches no branch gives "unknown kind", so a mistyped row fails its comparison instead of
// passing unnoticed.
QString describe(const QString& kind, const QJsonObject& o) {
    if (kind == "table") {
        const auto t = QVTVTable::fromDictionary(o);
        // Each arg call fills the lowest-numbered places still open, so the order of the calls
        // must follow the numbers: the index takes %1, the next call fills %2 to %8 together, and
        // the room type gets %9. Moving a call shifts every later value.
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 room%9 video%10 status%11 watchers%12 %13")
            .arg(t->index())
            .arg(opt(t->tableID()), team(t->teamNS()), team(t->teamEW()), player(t->playerNorth()),
                 player(t->playerEast()), player(t->playerSouth()), player(t->playerWest()))
            .arg(int(t->roomType()))
            .arg(opt(t->videoId()))
            .arg(int(t->liveStatus()))
            .arg(t->nbWatchers())
            .arg(chats(t->chatrooms()));
    }
    if (kind == "team") {
        const auto t = QVTVTeam::fromDictionary(o);
        return team(t) + (t->hasCountry() ? " country" : " no country");
    }
    if (kind == "player")
        return player(QVTVPlayer::fromDictionary(o));
    if (kind == "match") {
        const auto m = QVTVMatch::fromDictionary(o);
        const auto& c = m->contest();
        // The contest is dereferenced without a null check because a match read without one still
        // carries a placeholder contest. The three args calls after it fill its type, category and
        // ranking flag; the flag prints as 0 or 1.
        return QStringLiteral("%1 %2-%3 contest(%4 %5 %6 %7 %8) status%9 round\"%10\" tables%11 %12 %13")
            .arg(opt(m->id()), liveDateText(m->startDate()), liveDateText(m->endDate()), opt(c->id()),
                 opt(c->name()))
            .arg(int(c->type()))
            .arg(opt(c->category()))
            .arg(c->rankingAvailable())
            .arg(int(m->liveStatus()))
            .arg(m->roundName())
            .arg(m->tables().size())
            .arg(team(m->teamHome()), team(m->teamAway()));
    }
    if (kind == "event") {
        const auto e = QVTVLiveEvent::fromDictionary(o);
        return QStringLiteral("%1 \"%2\" \"%3\" \"%4\" %5 %6 slot %7 %8 contests%9 matches%10")
            .arg(opt(e->id()), e->englishName(), e->localLanguage(), e->localName(),
                 liveDateText(e->startDate()), liveDateText(e->endDate()), liveDateText(e->slotStartDate()),
                 liveDateText(e->slotEndDate()))
            .arg(e->contests().size())
            .arg(e->matches().size());
    }
    if (kind == "events") {
        const auto e = LiveEvents::fromDictionary(o);
        return QStringLiteral("%1 %2 %3")
            .arg(e->ongoingEvents().size())
            .arg(e->futureEvents().size())
            .arg(e->pastEvents().size());
    }
    if (kind == "game event") {
        const auto e = QVTVGameEvent::fromDictionary(o);
        // The timestamp is a double and goes through the default number format, which is why a
        // large value is expected as "1.5e+12" and not as a row of digits.
        return QStringLiteral("%1 \"%2\" \"%3\" %4 %5")
            .arg(e->Id())
            .arg(e->tableId(), e->type(), opt(e->value()))
            .arg(e->timestamp());
    }
    if (kind == "ranking") {
        const auto r = QVTVRanking::fromDictionary(o);
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(r->rank())
            .arg(r->totalScore())
            .arg(opt(r->typeScore()), opt(r->teamName()), opt(r->countryCode()));
    }
    if (kind == "results") {
        const auto r = QVTVDealResults::fromDictionary(o);
        QStringList out;
        // Walks deals, matches and tables from the outside in. Each level has its own brackets,
        // square for the matches and curly for the tables, so an empty inner list is still
        // visible, as in "deal 0 []".
        for (const auto& d : r->dealsResult()) {
            QStringList matches;
            for (const auto& m : d->matchesDealsResult()) {
                QStringList tables;
                for (const auto& t : m->tablesDealResult())
                    tables << QStringLiteral("%1 %2 %3 lead%4 %5 %6 %7")
                                  .arg(t->index())
                                  .arg(opt(t->tableID()), contract(t->contract()), opt(t->lead()))
                                  .arg(t->nbTricks())
                                  .arg(t->scoreNS())
                                  .arg(t->teamHomeNS());
                matches << QStringLiteral("%1 %2 %3 %4:%5 {%6}")
                               .arg(m->matchID(), team(m->teamHome()), team(m->teamAway()))
                               .arg(m->resultHome())
                               .arg(m->resultAway())
                               .arg(tables.join("; "));
            }
            out << QStringLiteral("deal %1 [%2]").arg(d->dealIndex()).arg(matches.join(", "));
        }
        return out.join(" | ");
    }
    if (kind == "table deals") {
        const auto r = QVTVTableDeals::fromDictionary(o);
        // Both teams are put in front of the deals, so even a record without deals yields two
        // entries.
        QStringList out{team(r->teamNS()), team(r->teamEW())};
        for (const auto& d : r->deals())
            out << QStringLiteral("%1 %2 lead%3 %4 %5/%6 %7/%8")
                       .arg(d->index())
                       .arg(contract(d->contract()), opt(d->lead()))
                       .arg(d->nbTricks())
                       .arg(d->scoreNS())
                       .arg(d->scoreEW())
                       .arg(d->resultNS())
                       .arg(d->resultEW());
        return out.join(" ");
    }
    if (kind == "score") {
        const auto s = QVTVScore::fromDictionary(o);
        return QStringLiteral("%1 %2 lead%3 %4 %5")
            .arg(s->dealIndex())
            .arg(contract(s->contract()), opt(s->lead()))
            .arg(s->score())
            .arg(s->nbTricks());
    }
    if (kind == "contract")
        return contract(liveContractFromDictionary(o));
    return QStringLiteral("unknown kind");
}

// Marks played cards with a star. Comparing two hands through this text therefore compares their
// cards, their order and their played marks at once.
QString handText(const HandPtr& hand) {
    QStringList cards;
    for (const CardPtr& c : hand->cards())
        cards << c->toString() + (c->played() ? "*" : "");
    return cards.join(QLatin1Char(' '));
}

// "N:13 E:13 S:13 W:13", with the cards of the seats asked for.
QString handsText(const std::array<HandPtr, 4>& hands, bool cards) {
    QStringList out;
    const char* seats = "NESW";
    // The position in the array is the seat number, 0 to 3 for N, E, S and W, the same numbering
    // that liveSeatForLetter returns.
    for (int s = 0; s < 4; ++s) {
        QString text = QStringLiteral("%1:%2").arg(QLatin1Char(seats[s])).arg(hands[s]->cards().size());
        if (cards && !hands[s]->cards().isEmpty())
            text += QStringLiteral("(") + handText(hands[s]) + QStringLiteral(")");
        out << text;
    }
    return out.join(QLatin1Char(' '));
}

// Turns a clear distribution into the form the deal reader takes, using the shared key from
// Config. If enciphering fails the result is an empty string; the failure is not reported here but
// surfaces in the checks on the deal.
QString encipher(const QString& plain) {
    return Crypto::cryptData(plain, Config::sharedCipherKey()).value_or(QString());
}

// Separates two states that are easy to mix up: none means that no turn is set, while -1 means
// that the turn was derived from something that is no seat.
QString current(const QVTVDeal& deal) {
    return deal.currentPlayer() ? QString::number(*deal.currentPlayer()) : QStringLiteral("none");
}

// The distribution of a whole deal in clear: N holds the clubs, E the diamonds, S the hearts, W the
// spades.
const QString kSuitsBySeat = QString(13, 'N') + QString(13, 'E') + QString(13, 'S') + QString(13, 'W');

} // namespace

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending. The tests build their own records
// and so do not depend on the order in which they run; the one process-wide setting they change is
// the log level in gameEventValue.
class TestLiveRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The kind must be one of the names describe() knows, and the expected text must match its
    // format to the last blank. Rows come in small groups per kind, usually the empty object, the
    // full one and inputs of a wrong type or case.
    void readers_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");

        // The country name depends on the language of the machine, so the expected text is built
        // from the looked-up name. An empty result stops here, since the row that fills in a team
        // name could then prove nothing.
        const QString fr = LocaleText::localizedCountryName(QStringLiteral("FR")).value_or(QString());
        QVERIFY(!fr.isEmpty());

        // The table id of an empty object is a present, empty text, while the video id is absent.
        // Teams and players stay null instead of being filled with default records.
        QTest::newRow("table: empty object")
            << "table"
            << "{}"
            << "0 \"\" none none none none none none room0 videonone status0 "
               "watchers0 []";
        // The empty object for East still creates a player, with "?" as name and 00 as country,
        // unlike a key that is left out. The watcher count comes from nbSpectators.
        QTest::newRow("table: every key")
            << "table"
            << R"({"index":2,"tableID":"T1","teamNS":{"name":"A","countryCode":"IT","totalScore":3.5},
                  "teamEW":{"name":"B"},"playerNorth":{"name":"n"},"playerEast":{},"playerSouth":{"name":"s",
                  "countryCode":"PL"},"playerWest":{"name":"w"},"nbSpectators":12,"room":"CLOSED",
                  "videoID":"v1","liveStatus":"FINISHED","chatrooms":[{"chatroomID":"c","lang":"en"}]})"
            << "2 \"T1\" team(A IT 3.5) team(B 00 0) player(n 00) player(? 00) player(s PL) player(w 00) "
               "room2 video\"v1\" status2 watchers12 [\"c\"/\"en\"]";
        // Values of the wrong type are not converted: 2.5 is not cut to 2, the number 7 does not
        // become a table id, and "3" is not a count. Room and status texts must be in upper case,
        // and an empty video id counts as absent.
        QTest::newRow("table: texts in the wrong case, empty video, old watcher key, fractional index")
            << "table"
            << R"({"index":2.5,"tableID":7,"room":"open","videoID":"","liveStatus":"ongoing","nbWatchers":12,
                  "nbSpectators":"3","teamNS":[],"playerNorth":"n"})"
            << "0 \"\" none none none none none none room0 videonone status0 watchers0 []";
        // The room list is read as a whole or not at all, so the number 5 also discards the valid
        // room "a" before it.
        QTest::newRow("table: one element no object empties the rooms")
            << "table"
            << R"({"chatrooms":[{"chatroomID":"a","lang":"fr"},5]})"
            << "0 \"\" none none none none none none room0 videonone status0 watchers0 []";
        // The language is read from lang, although the record's accessor is called lng; a key of
        // that name is ignored. An empty room object passes the check for objects and is kept.
        QTest::newRow("table: empty room objects kept, old language key ignored")
            << "table"
            << R"({"chatrooms":[{},{"chatroomID":"b","lng":"fr"}],"room":"OPEN","liveStatus":"ONGOING"})"
            << "0 \"\" none none none none none none room1 videonone status1 watchers0 "
               "[none/none,\"b\"/none]";
        // The localized country name is used when the team has no name of its own; the next row
        // shows that a given name is left alone.
        QTest::newRow("team: country name fills an empty name") << "team"
                                                                << R"({"countryCode":"FR"})"
                                                                << "team(" + fr + " FR 0) country";
        QTest::newRow("team: a given name stays") << "team"
                                                  << R"({"name":"Bleus","countryCode":"FR","totalScore":-2})"
                                                  << "team(Bleus FR -2) country";
        // The code 00 means no country, so no name is looked up for it. It is also what a team
        // without a code gets, as the next row shows.
        QTest::newRow("team: no country") << "team"
                                          << R"({"countryCode":"00"})"
                                          << "team( 00 0) no country";
        QTest::newRow("team: empty") << "team"
                                     << "{}"
                                     << "team( 00 0) no country";
        // An empty code that is present is kept and not replaced by 00, yet it counts as no
        // country too. The two adjacent blanks in the expected text surround that empty code.
        QTest::newRow("team: empty code") << "team"
                                          << R"({"countryCode":""})"
                                          << "team(  0) no country";
        QTest::newRow("player: empty") << "player"
                                       << "{}"
                                       << "player(? 00)";
        QTest::newRow("player: null name") << "player"
                                           << R"({"name":null,"countryCode":"NL"})"
                                           << "player(? NL)";
        // The texts "id", "name" and "category" are literal contents of the placeholder contest,
        // whose type is 1. The start date is a number and is read; the end date is a text and
        // gives no date.
        QTest::newRow("match: no contest gets the placeholder")
            << "match"
            << R"({"id":"M1","startDate":500,"endDate":"1000","roundName":"R16"})"
            << "\"M1\" 500ms-none contest(\"id\" \"name\" 1 \"category\" 0) status0 round\"R16\" tables0 "
               "none none";
        // A contest object that is present does not borrow from the placeholder: its absent name
        // and category read as none. The two empty table objects count as tables.
        QTest::newRow("match: contest, teams, tables")
            << "match"
            << R"({"contest":{"id":"C1","type":"PATTON","rankingAvailable":true},"liveStatus":"ONGOING",
                  "tables":[{},{}],"teamHome":{"name":"H"},"teamAway":{"name":"A"}})"
            << "none none-none contest(\"C1\" none 2 none 1) status1 round\"\" tables2 team(H 00 0) "
               "team(A 00 0)";
        // An unknown type falls back to 0, not to the placeholder's 1, and an unknown status falls
        // back to 0 as well.
        QTest::newRow("match: unknown contest type stays teams, contest no object")
            << "match"
            << R"({"contest":{"type":"teams"},"liveStatus":"LIVE"})"
            << "none none-none contest(none none 0 none 0) status0 round\"\" tables0 none none";
        // Fractional milliseconds are rounded, not cut: 1500.5 becomes 1501.
        QTest::newRow("event: every key")
            << "event"
            << R"({"id":"E1","englishName":"Cup","localLanguage":"fr","localName":"Coupe","startDate":1500.5,
                  "endDate":2000,"slotStartDate":3000,"slotEndDate":4000,"contests":[{}],"matches":[{},{}]})"
            << "\"E1\" \"Cup\" \"fr\" \"Coupe\" 1501ms 2000ms slot 3000ms 4000ms contests1 matches2";
        QTest::newRow("event: empty") << "event"
                                      << "{}"
                                      << "none \"\" \"\" \"\" none none slot none none contests0 matches0";
        // An object where a list is expected gives an empty group and leaves the other two groups
        // untouched.
        QTest::newRow("events: groups") << "events"
                                        << R"({"ongoingEvents":[{}],"futureEvents":[{},{}],"pastEvents":{}})"
                                        << "1 2 0";
        // The value is a text that itself contains JSON. The event keeps this text as it is; it is
        // parsed later, through valueDictionary().
        QTest::newRow("game event") << "game event"
                                    << "{\"id\":7,\"tableID\":\"T1\",\"type\":\"BID\",\"value\":\"{"
                                       "\\\"bid\\\":1}\",\"timestamp\":1.5e12}"
                                    << "7 \"T1\" \"BID\" \"{\"bid\":1}\" 1.5e+12";
        // An object given directly as value is dropped, because the value has to arrive as a text.
        // The fractional id and the textual timestamp both fall back to 0.
        QTest::newRow("game event: object value and fractional id dropped")
            << "game event"
            << R"({"id":7.5,"value":{"a":1},"timestamp":"5"})"
            << "0 \"\" \"\" none 0";
        QTest::newRow("ranking: old country key ignored")
            << "ranking"
            << R"({"rank":3,"totalScore":41.25,"typeScore":"VP","teamName":"X","countryCode":"FR"})"
            << "3 41.25 \"VP\" \"X\" none";
        // The country is taken from teamCountryCode, so the countryCode of the row before has no
        // effect. Rank and score read 0 when they are absent.
        QTest::newRow("ranking: every key") << "ranking"
                                            << R"({"teamCountryCode":"FR"})"
                                            << "0 0 none none \"FR\"";
        // The first table reads type 1, "3N" and "S" as level 3, colour 4, undoubled, seat 2. The
        // empty second table shows the defaults: index, tricks and score are -1, so "not played
        // yet" differs from a score of 0.
        QTest::newRow("results: nested")
            << "results"
            << R"({"dealsResult":[{"dealIndex":4,"matchesDealResult":[{"matchID":"M1","teamHome":{"name":"H"},
                  "resultHome":2.5,"resultAway":0,"tablesDealResult":[{"tableIndex":1,"tableID":"T1",
                  "contractType":1,"declarer":"S","contract":"3N","leadCard":"KH","nbTricks":9,"scoreNS":400,
                  "teamHomeNS":true},{}]}]}]})"
            << "deal 4 [M1 team(H 00 0) none 2.5:0 {1 \"T1\" 34 x0 by 2 lead\"KH\" 9 400 1; -1 none none "
               "leadnone -1 -1 0}]";
        // The key is matchesDealResult, while the accessor has the longer name matchesDealsResult.
        // A deal without an index reads 0 here, whereas a table result without one reads -1.
        QTest::newRow("results: old match key gives no matches")
            << "results"
            << R"({"dealsResult":[{"matchesDealsResult":[{}]}]})"
            << "deal 0 []";
        // Unlike the tables in the results, an empty deal here has 0 tricks and 0 scores; just its
        // index is -1. Type 0 makes the first deal a pass by seat 0.
        QTest::newRow("table deals")
            << "table deals"
            << R"({"teamNS":{"name":"A"},"deals":[{"dealIndex":1,"contractType":0,"declarer":"N","contract":"PA",
                  "nbTricks":0,"scoreNS":0,"scoreEW":0,"resultNS":0.5,"resultEW":-0.5},{}]})"
            << "team(A 00 0) none 1 pass by 0 leadnone 0 0/0 0.5/-0.5 -1 none leadnone 0 0/0 0/0";
        // The text has one X, but type 3 raises the contract to redoubled, so "6SX" by West ends
        // as "63 x2 by 3".
        QTest::newRow("score")
            << "score"
            << R"({"dealIndex":3,"leadCard":"2C","contractType":3,"declarer":"W","contract":"6SX",
                                     "score":1720,"nbTricks":12})"
            << "3 63 x2 by 3 lead\"2C\" 1720 12";
        QTest::newRow("score: empty") << "score"
                                      << "{}"
                                      << "-1 none leadnone 0 0";

        // Type 2 adds a double that the text lacks. The type can raise the doubling found in the
        // text, and the following rows show that it does not lower it.
        QTest::newRow("contract: doubled by type") << "contract"
                                                   << R"({"contractType":2,"declarer":"E","contract":"4S"})"
                                                   << "43 x1 by 1";
        QTest::newRow("contract: redoubled by type over X")
            << "contract"
            << R"({"contractType":3,"declarer":"E","contract":"4SX"})"
            << "43 x2 by 1";
        // Type 1 asks for no double, yet the X2 in the text survives.
        QTest::newRow("contract: text keeps its redouble")
            << "contract"
            << R"({"contractType":1,"declarer":"N","contract":"2HX2"})"
            << "22 x2 by 0";
        QTest::newRow("contract: passed out whatever the text")
            << "contract"
            << R"({"contractType":0,"declarer":"S","contract":"4S"})"
            << "pass by 2";
        // An empty text gives no contract even with type 0, so the text is required although a
        // pass ignores what it says.
        QTest::newRow("contract: empty text") << "contract"
                                              << R"({"contractType":0,"declarer":"S","contract":""})"
                                              << "none";
        // A declarer letter that is not recognised does not discard the contract; the seat becomes
        // -1. Leaving the declarer out altogether, as in the last row, gives no contract.
        QTest::newRow("contract: unknown declarer letter")
            << "contract"
            << R"({"contractType":1,"declarer":"s","contract":"1C"})"
            << "10 x0 by -1";
        QTest::newRow("contract: type as text") << "contract"
                                                << R"({"contractType":"1","declarer":"S","contract":"1C"})"
                                                << "none";
        QTest::newRow("contract: no declarer") << "contract"
                                               << R"({"contractType":1,"contract":"1C"})"
                                               << "none";
    }
    // A row whose JSON does not parse to an object fails here with the parser's message, before it
    // could be mistaken for a reader that returned defaults.
    void readers() {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
        QVERIFY2(document.isObject(), qPrintable(error.errorString()));
        QCOMPARE(describe(kind, document.object()), expected);
    }

    // Nested records are read anew for each place and each match has a contest of its own.
    void nestedRecordsNeverShared() {
        // The match has no contest key, so the contests compared below are placeholders. The same
        // team content appears twice on purpose: a reader that reused records by content would be
        // caught.
        const QJsonObject match =
            qv::test::parse(R"({"tables":[{"teamNS":{"name":"A"}}],"teamHome":{"name":"A"}})");
        const auto a = QVTVMatch::fromDictionary(match);
        const auto b = QVTVMatch::fromDictionary(match);
        // These comparisons are between shared pointers, so they test for separate objects and not
        // for different contents. If two matches shared a contest, changing it through one would
        // change the other.
        QVERIFY(a->contest() != b->contest());
        QVERIFY(a->teamHome() != a->tables().first()->teamNS());
        QVERIFY(a->teamHome() != b->teamHome());
        QVERIFY(QVTVMatch().contest() != QVTVMatch().contest());
    }

    // The expected numbers are the enum values, and -1 marks a text that gives no status. Matching
    // is exact: neither case nor surrounding blanks are forgiven.
    void statusTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::newRow("waiting") << "WAITING" << 0;
        QTest::newRow("ongoing") << "ONGOING" << 1;
        QTest::newRow("finished") << "FINISHED" << 2;
        QTest::newRow("lower case") << "ongoing" << -1;
        QTest::newRow("blank around") << " ONGOING" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void statusTexts() {
        QFETCH(QString, text);
        QFETCH(int, status);
        const auto read = qvtvStatusFromRawValue(text);
        QCOMPARE(read ? int(*read) : -1, status);
    }

    // Seats are numbered clockwise from North, which is what makes the next seat the current one
    // plus 1, wrapping from 3 to 0. Anything but one upper-case letter gives -1.
    void seatLetters_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<qint64>("seat");
        QTest::newRow("N") << "N" << qint64(0);
        QTest::newRow("E") << "E" << qint64(1);
        QTest::newRow("S") << "S" << qint64(2);
        QTest::newRow("W") << "W" << qint64(3);
        QTest::newRow("lower case") << "n" << qint64(-1);
        QTest::newRow("two letters") << "NE" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void seatLetters() {
        QFETCH(QString, letter);
        QFETCH(qint64, seat);
        QCOMPARE(liveSeatForLetter(letter), seat);
    }

    void displayName_data() {
        QTest::addColumn<QString>("localLanguage");
        QTest::addColumn<QString>("englishName");
        QTest::addColumn<QString>("expected");
        // The current language is asked at run time so that the rows hold on any machine. The
        // comparison must ignore case, hence one row in lower case and one in upper case.
        const QString language = EnvInfo::getCurrentLanguage();
        QTest::newRow("same language, other case") << language.toLower() << "Cup"
                                                   << "Coupe";
        QTest::newRow("same language, upper case") << language.toUpper() << "Cup"
                                                   << "Coupe";
        QTest::newRow("other language") << "zz"
                                        << "Cup"
                                        << "Cup";
        // An empty English name is returned as it is; there is no fallback to the local name when
        // the languages differ.
        QTest::newRow("other language, empty English name") << "zz"
                                                            << ""
                                                            << "";
    }
    void displayName() {
        QFETCH(QString, localLanguage);
        QFETCH(QString, englishName);
        QFETCH(QString, expected);
        QVTVLiveEvent event;
        event.setLocalLanguage(localLanguage);
        event.setLocalName(QStringLiteral("Coupe"));
        event.setEnglishName(englishName);
        QCOMPARE(event.displayName(), expected);
    }

    void replaceMatch_data() {
        QTest::addColumn<QStringList>("stored"); // ids, "-" for none
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("replaced"); // position that holds the given match, -1 none
        // With ids a, b, a the match at position 2 is replaced and the equal one at position 0
        // stays, so the search takes the last hit.
        QTest::newRow("last equal id") << QStringList{"a", "b", "a"} << "a" << 2;
        // Two absent ids count as equal, so a match without an id replaces the last stored one
        // that has none. An absent id does not match a present one, as the next row shows.
        QTest::newRow("absent ids equal") << QStringList{"-", "a", "-", "b"} << "-" << 2;
        QTest::newRow("absent never equals present") << QStringList{"a", "b"} << "-" << -1;
        QTest::newRow("unknown id not added") << QStringList{"a"} << "c" << -1;
        QTest::newRow("no matches") << QStringList{} << "a" << -1;
    }
    void replaceMatch() {
        QFETCH(QStringList, stored);
        QFETCH(QString, given);
        QFETCH(int, replaced);
        const auto idOf = [](const QString& t) {
            return t == "-" ? std::nullopt : std::optional<QString>(t);
        };
        QVTVLiveEvent event;
        QList<QVTVMatchPtr> matches;
        for (const QString& id : stored) {
            matches << std::make_shared<QVTVMatch>();
            matches.last()->setId(idOf(id));
        }
        event.setMatches(matches);
        auto fresh = std::make_shared<QVTVMatch>();
        fresh->setId(idOf(given));
        event.replaceMatch(fresh);
        // A null match has to be ignored. It is passed after the real one so that the checks below
        // would also notice if it removed or overwrote anything.
        event.replaceMatch(nullptr);
        QCOMPARE(event.matches().size(), stored.size());
        // Compares pointers at each position, which proves both that the new match landed in the
        // right place and that no other position received it. With -1 no position may hold it.
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(event.matches().at(i) == fresh, i == replaced);
    }

    void lookups() {
        const auto table = QVTVTable::fromDictionary(qv::test::parse(
            R"({"chatrooms":[{"chatroomID":"x"},{"chatroomID":"a","lang":"fr"},{"chatroomID":"b","lang":"fr"}]})"));
        // The first room with the language wins: a comes before b. The room x has no language and
        // is passed over.
        QCOMPARE(table->chat("fr")->chatroomID(), std::optional<QString>("a"));
        QVERIFY(!table->chat("FR"));
        // An empty language does not find the room whose language is absent, so absent and empty
        // are kept apart in the search as well.
        QVERIFY(!table->chat(""));

        const auto results = QVTVDealResults::fromDictionary(
            qv::test::parse(R"({"dealsResult":[{"dealIndex":1,"matchesDealResult":[{"matchID":"first"}]},
                                     {"dealIndex":1},{"dealIndex":2}]})"));
        // Two deals have index 1 and only the first carries a match, so finding "first" proves
        // that the earlier one is returned.
        QCOMPARE(results->result(1)->matchesDealsResult().first()->matchID(), QStringLiteral("first"));
        QCOMPARE(results->result(2)->dealIndex(), 2);
        QVERIFY(!results->result(3));
        // Index 0 on empty results gives null, not a default record, so callers have to check the
        // pointer.
        QVERIFY(!QVTVDealResults().result(0));

        QVTVTeam a;
        a.setName("A");
        a.setCountryCode("FR");
        a.setTotalScore(5);
        QVTVTeam b;
        b.setTotalScore(9);
        // The update takes over name and country code but leaves the score: b keeps its 9 although
        // a has 5.
        b.update(a);
        QCOMPARE(b.name(), QStringLiteral("A"));
        QCOMPARE(b.countryCode(), QStringLiteral("FR"));
        QCOMPARE(b.totalScore(), 9.0);
    }

    // Events are the same when their ids are equal, whatever the other fields say. Here a and b
    // share id 5 and nothing else, while c differs from a by its id alone.
    void gameEventIdentity() {
        const QVTVGameEvent a(5, "T1", "BID", QStringLiteral("{}"), 10);
        const QVTVGameEvent b(5, "T2", "CARD", std::nullopt, 99);
        const QVTVGameEvent c(6, "T1", "BID", QStringLiteral("{}"), 10);
        QVERIFY(a == b);
        QVERIFY(!(a == c));
        // QSet relies on equal events having equal hashes. If the hash included another field, a
        // and b could both end up in the set and its size would be 3.
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(QSet<QVTVGameEvent>({a, b, c}).size(), 2);

        // Timestamp 0 gives the start of the epoch in UTC, so the long description is fixed on
        // every machine. An event without a value ends with its type; one with a value has it
        // appended.
        const QVTVGameEvent plain(3, "T9", "STATUS", std::nullopt, 0);
        QCOMPARE(plain.description(), QStringLiteral("T9 1970-01-01T00:00:00.000Z 3 STATUS"));
        QCOMPARE(plain.debugDescription(), QStringLiteral("T9 3 STATUS"));
        QCOMPARE(plain.shortDescription(), QStringLiteral("STATUS"));
        QCOMPARE(a.debugDescription(), QStringLiteral("T1 5 BID {}"));
        QCOMPARE(a.shortDescription(), QStringLiteral("BID {}"));
    }

    void gameEventValue_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("keys");     // keys of the value dictionary, "none" for none
        QTest::addColumn<qint64>("dealIndex"); // -99 for none
        QTest::addColumn<int>("warnings");
        // The values of the object rows are texts containing JSON, not JSON objects. The expected
        // keys are in sorted order, so bid comes first although dealIndex is written first.
        QTest::newRow("object with deal index")
            << QJsonValue(R"({"dealIndex":3,"bid":"1C"})") << "bid,dealIndex" << qint64(3) << 0;
        // The dictionary is still available when its deal index is unusable; 3.5 is neither
        // rounded nor cut, and the text "3" is not converted.
        QTest::newRow("fractional deal index")
            << QJsonValue(R"({"dealIndex":3.5})") << "dealIndex" << qint64(-99) << 0;
        QTest::newRow("deal index as text")
            << QJsonValue(R"({"dealIndex":"3"})") << "dealIndex" << qint64(-99) << 0;
        QTest::newRow("array text") << QJsonValue("[1,2]") << "none" << qint64(-99) << 0;
        // The dictionary is asked for three times, yet one warning is expected, so a failed parse
        // has to be remembered. Text that is valid JSON but an array gives no dictionary and no
        // warning.
        QTest::newRow("bad text warns once") << QJsonValue("{bad") << "none" << qint64(-99) << 1;
        QTest::newRow("number, no warning") << QJsonValue(4) << "none" << qint64(-99) << 0;
    }
    void gameEventValue() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, keys);
        QFETCH(qint64, dealIndex);
        QFETCH(int, warnings);
        // Warnings are counted from the log, so the level must let them through and older output
        // must be cleared before the event is created.
        QVLog::setLogLevelWithLevel(1);
        QVLog::clearRecentOutput();
        const auto event =
            QVTVGameEvent::fromDictionary(QJsonObject{{"id", 1}, {"type", "BID"}, {"value", value}});
        // Repeated reads check that the remembered result is the same as the first one, and they
        // give a repeated warning the chance to appear.
        for (int i = 0; i < 3; ++i) {
            const auto& dictionary = event->valueDictionary();
            QCOMPARE(dictionary ? QStringList(dictionary->keys()).join(',') : QStringLiteral("none"), keys);
            QCOMPARE(event->dealIndex().value_or(-99), dealIndex);
        }
        const QByteArray log = QVLog::recentOutput();
        // The level is set back before the count is compared, because a failing QCOMPARE leaves
        // the function at once. A warning counts as one line, hence the count of line breaks.
        QVLog::setLogLevelWithLevel(0);
        QCOMPARE(int(log.count('\n')), warnings);
    }

    // ---- The deal ----

    void emptyDeal() {
        // A deal has two sets of four hands, which exist even when empty, so callers can index
        // them without a null check. They must be separate objects because play changes them
        // differently.
        const QVTVDeal deal;
        QCOMPARE(handsText(deal.players(), false), QStringLiteral("N:0 E:0 S:0 W:0"));
        QCOMPARE(handsText(deal.hands(), false), QStringLiteral("N:0 E:0 S:0 W:0"));
        for (int s = 0; s < 4; ++s)
            QVERIFY(deal.players()[s] != deal.hands()[s]);
        QCOMPARE(deal.dealer(), -1);
        QCOMPARE(deal.dealIndex(), -1);
        // The winner text of a new deal is present but empty, meaning no tricks yet. There is
        // still no trick text below, because that also needs a contract.
        QCOMPARE(deal.tricksWinner(), std::optional<QString>(QString()));
        QVERIFY(!deal.contract());
        QVERIFY(!deal.currentPlayer());
        QVERIFY(!deal.declarerTricksText(true));
    }

    void dealReader_data() {
        QTest::addColumn<QString>("json"); // %1 stands for the enciphered distribution
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        // The dealer is East, and the turn expected in the rows built on this text is 1 as well:
        // before any bid the dealer is on turn.
        const QString all = "{\"dealIndex\":4,\"nbDeals\":16,\"dealer\":\"E\",\"vulnerability\":\"N\","
                            "\"distribution\":\"%1\",\"teamNS\":{\"name\":\"A\"},\"teamEW\":{\"name\":\"B\"},"
                            "\"playerNorth\":{},\"playerEast\":{},\"playerSouth\":{},\"playerWest\":{}}";
        // Position in the distribution selects the card and the letter there selects the seat.
        // Thirteen positions go to each suit in the order clubs, diamonds, hearts, spades. Every
        // seat gets one whole suit, worth 4 + 3 + 2 + 1 = 10 points.
        QTest::newRow("a suit to each seat")
            << all << kSuitsBySeat
            << "4/16 dealer1 turn1 vul\"N\" teams players N:13(AC KC QC JC TC 9C 8C 7C 6C 5C 4C 3C 2C) "
               "E:13(AD KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D) S:13(AH KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H) "
               "W:13(AS KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S) points 10/10/10/10";
        // The ace of spades is the last of the 52 positions. Its lower-case letter matches no
        // seat, so the card is given to nobody: North has 51 cards and 40 - 4 = 36 points.
        QTest::newRow("all to North, lower-case letter at the ace of spades")
            << all << QString(51, 'N') + "n"
            << "4/16 dealer1 turn1 vul\"N\" teams players N:51 E:0 S:0 W:0 points 36/0/0/0";
        // Thirteen letters cover the clubs alone, which is why South has 13 cards and 10 points
        // while the other hands stay empty.
        QTest::newRow("short distribution gives its positions")
            << all << QString(13, 'S')
            << "4/16 dealer1 turn1 vul\"N\" teams players N:0 E:0 S:13 W:0 points 0/0/10/0";
        QTest::newRow("letters past 52 ignored")
            << all << kSuitsBySeat + "NNNN"
            << "4/16 dealer1 turn1 vul\"N\" teams players N:13 E:13 S:13 W:13 points 10/10/10/10";
        QTest::newRow("undecipherable distribution, rest read")
            << all << ""
            << "4/16 dealer1 turn1 vul\"N\" teams players no distribution N:0 E:0 S:0 W:0 points 0/0/0/0";
        // An unrecognised dealer gives seat -1, and the turn follows it to -1 instead of staying
        // unset. An object without a dealer behaves the same way.
        QTest::newRow("unknown dealer")
            << R"({"dealer":"X"})"
            << ""
            << "-1/0 dealer-1 turn-1 vulnone no teams no distribution N:0 E:0 S:0 W:0 points 0/0/0/0";
        QTest::newRow("no dealer")
            << "{}"
            << ""
            << "-1/0 dealer-1 turn-1 vulnone no teams no distribution N:0 E:0 S:0 W:0 points 0/0/0/0";
    }
    void dealReader() {
        QFETCH(QString, json);
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        // An empty plain text selects the row with an undecipherable distribution; "zz00" is used
        // there because it is not hexadecimal.
        const QString hex = plain.isEmpty() ? QStringLiteral("zz00") : encipher(plain);
        // The text is filled in only where it has a place for it, since QString::arg prints a
        // warning when there is nothing to replace.
        const auto deal =
            QVTVDeal::fromDictionary(qv::test::parse(json.contains("%1") ? json.arg(hex) : json));
        // The expected text decides how much is compared: rows with a parenthesis list the cards,
        // the others give just the counts.
        const bool cards = expected.contains('(');
        QStringList points;
        for (const auto& h : deal->players())
            points << QString::number(h->PHNum());
        QString text = QStringLiteral("%1/%2 dealer%3 turn%4 vul%5 %6")
                           .arg(deal->dealIndex())
                           .arg(deal->nbDeals())
                           .arg(deal->dealer())
                           .arg(current(*deal), opt(deal->vulnerability()),
                                deal->hasTeamsAndPlayers() ? "teams players" : "no teams");
        // The deal keeps the deciphered text unchanged, including a lower-case letter or letters
        // past 52 that dealt no card, so it must equal the plain text in full.
        if (!deal->distribution())
            text += QStringLiteral(" no distribution");
        else
            QCOMPARE(*deal->distribution(), plain);
        text += QLatin1Char(' ') + handsText(deal->players(), cards) + QStringLiteral(" points ") +
                points.join('/');
        QCOMPARE(text, expected);
        // After reading, both sets hold the same cards in the same order with the same played
        // marks, but in separate hands. Each card also knows the seat that holds it.
        QCOMPARE(handsText(deal->hands(), true), handsText(deal->players(), true));
        for (int s = 0; s < 4; ++s) {
            QVERIFY(deal->players()[s] != deal->hands()[s]);
            for (const CardPtr& c : deal->players()[s]->cards())
                QCOMPARE(c->player(), s);
        }
    }

    // A script of steps on the deal whose suits are dealt one to each seat (N clubs, E diamonds, S hearts,
    // W spades); after each step the turn, the tricks and whether a card was refused.
    void dealSteps_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // The turn passes to the seat after the bidder: West is 3, and one further wraps round to
        // 0.
        QTest::newRow("a bid by West gives North the turn") << QStringList{"bid 1C W"} << "0";
        // The fourth card leaves the turn at 3, because who leads next depends on who won the
        // trick, and that is reported separately through the winners.
        QTest::newRow("three cards move the turn, the fourth does not")
            << QStringList{"card 2C N", "card 2D E", "card 2H S", "card 2S W"} << "1 2 3 3";
        QTest::newRow("a card played twice is refused")
            << QStringList{"card AC N", "card AC N"} << "1 refused";
        QTest::newRow("a card the seat does not hold is refused") << QStringList{"card AS N"} << "refused";
        QTest::newRow("a seat out of range is refused") << QStringList{"card AS 4"} << "refused";
        // The last letter of the winners names the seat on turn. In NSE that is E, seat 1.
        QTest::newRow("winners give the last one the turn") << QStringList{"winners NSE"} << "1";
        // The trailing blank matters: it makes the split yield an empty second word, so this step
        // sets an empty winner text. The bid before it gives the turn a known value that has to
        // survive.
        QTest::newRow("empty winners keep the turn") << QStringList{"bid 1C W", "winners "} << "0 0";
        QTest::newRow("no winners keep the turn") << QStringList{"bid 1C W", "nowinners"} << "0 0";
        // A last letter that is no seat sets the turn to -1 instead of keeping the earlier one,
        // unlike an empty or absent text.
        QTest::newRow("a winner that is no seat") << QStringList{"winners NX"} << "-1";
        // The opening lead belongs to the seat after the declarer, so a contract by West, seat 3,
        // puts North, seat 0, on turn.
        QTest::newRow("a contract by West gives North the lead") << QStringList{"contract 3N W"} << "0";
        QTest::newRow("no contract keeps the turn") << QStringList{"bid 1C E", "nocontract"} << "2 2";
    }
    void dealSteps() {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        const auto deal = QVTVDeal::fromDictionary(QJsonObject{{"distribution", encipher(kSuitsBySeat)}});
        // The deal is read without a dealer, so nobody is on turn yet. The card rows start from
        // this state, which shows that playCard does not require the seat to be on turn.
        QVERIFY(!deal->currentPlayer() || *deal->currentPlayer() == -1);
        QStringList seen;
        for (const QString& step : steps) {
            const QStringList w = step.split(' ');
            if (w[0] == "bid") {
                deal->addBid(QVBid::fromQVTVValue(w[1], liveSeatForLetter(w[2]), false));
            } else if (w[0] == "card") {
                // Seat 4 has no letter, and liveSeatForLetter would turn it into -1. It is passed
                // as a number to test the first value beyond the range.
                const qint64 seat = w[2] == "4" ? 4 : liveSeatForLetter(w[2]);
                const auto cards = deal->playedCards().size();
                const auto trick = deal->currentTrick().size();
                // A refused card must leave no trace, so both lists are compared with their sizes
                // from before the call. The step then adds "refused" in place of the turn.
                if (!deal->playCard(Card::fromQVTVString(w[1], seat))) {
                    QCOMPARE(deal->playedCards().size(), cards);
                    QCOMPARE(deal->currentTrick().size(), trick);
                    seen << "refused";
                    continue;
                }
            } else if (w[0] == "winners") {
                deal->setTricksWinner(w.value(1));
            } else if (w[0] == "nowinners") {
                deal->setTricksWinner(std::nullopt);
            } else if (w[0] == "contract") {
                deal->setContract(Contract::fromContract(w[1], liveSeatForLetter(w[2])));
            } else if (w[0] == "nocontract") {
                deal->setContract(std::nullopt);
            }
            seen << current(*deal);
        }
        QCOMPARE(seen.join(' '), expected);
    }

    void playedCardLeavesOneSetOnly() {
        const auto deal = QVTVDeal::fromDictionary(QJsonObject{{"distribution", encipher(kSuitsBySeat)}});
        QVERIFY(deal->playCard(Card::fromQVTVString("AC", 0)));
        QCOMPARE(deal->players()[0]->cards().size(), 12);
        // The points follow the remaining cards: North starts with 10 and loses 4 with the ace.
        // The full hand below keeps its 13 cards and marks the ace as played.
        QCOMPARE(deal->players()[0]->PHNum(), 6);
        // For cards, value 12 is the ace, 11 the king, and colour 2 is clubs. Contracts number
        // their colours differently: "1C" has colour 0 in the reader rows.
        QVERIFY(!deal->players()[0]->hasCardWithValue(12, 2));
        QCOMPARE(deal->hands()[0]->cards().size(), 13);
        QVERIFY(deal->hands()[0]->getCardWithValue(12, 2)->played());
        QVERIFY(!deal->hands()[0]->getCardWithValue(11, 2)->played());
        // Refused: nothing moves in either set.
        QVERIFY(!deal->playCard(Card::fromQVTVString("AC", 0)));
        QCOMPARE(deal->players()[0]->cards().size(), 12);
        QCOMPARE(deal->hands()[0]->cards().size(), 13);
        QCOMPARE(deal->playedCards().size(), 1);
    }

    void tricks() {
        const auto deal = QVTVDeal::fromDictionary(QJsonObject{{"distribution", encipher(kSuitsBySeat)}});
        // Ending a trick before a card is played still records one, an empty list. The counts
        // further down include it.
        deal->endTrick();
        QCOMPARE(deal->tricks().size(), 1);
        QVERIFY(deal->tricks().first().isEmpty());
        for (const auto& [card, seat] : {std::pair{"2C", 0}, {"2D", 1}, {"2H", 2}})
            QVERIFY(deal->playCard(Card::fromQVTVString(card, seat)));
        // With three cards on the table the trick is not complete, so this call must change
        // nothing. After the fourth card the same call empties the table.
        deal->clearCompletedTrick();
        QCOMPARE(deal->currentTrick().size(), 3);
        QVERIFY(deal->playCard(Card::fromQVTVString("2S", 3)));
        deal->clearCompletedTrick();
        QVERIFY(deal->currentTrick().isEmpty());
        // Clearing a completed trick does not record it: the one trick here is still the empty one
        // from the start. The four cards do remain among the played cards.
        QCOMPARE(deal->tricks().size(), 1);
        QCOMPARE(deal->playedCards().size(), 4);
        for (const auto& [card, seat] : {std::pair{"3C", 0}, {"3D", 1}})
            QVERIFY(deal->playCard(Card::fromQVTVString(card, seat)));
        // Unlike clearCompletedTrick, endTrick accepts an unfinished trick: it records the two
        // cards and empties the table.
        deal->endTrick();
        QCOMPARE(deal->tricks().size(), 2);
        QCOMPARE(deal->tricks().last().size(), 2);
        QVERIFY(deal->currentTrick().isEmpty());
    }

    // The expected text joins three results: declarer's tricks with the target, the same without
    // it, and the defenders' tricks. The target is the level plus 6.
    void trickTexts_data() {
        QTest::addColumn<QString>("contract"); // "" for none
        QTest::addColumn<QString>("declarer");
        QTest::addColumn<QString>("winners"); // "-" for none
        QTest::addColumn<QString>("expected");
        // South's side is N and S, which occur three times in NESWN, leaving 2 for the defence.
        // The target is 4 + 6 = 10.
        QTest::newRow("four hearts by South") << "4H"
                                              << "S"
                                              << "NESWN"
                                              << "3/10 3 2";
        // Declarer's side is E and W with 2 tricks. X and ? belong to no seat but still count for
        // the defence, because it gets whatever is not declarer's. The target is 1 + 6 = 7.
        QTest::newRow("by East, other letters count for the defence") << "1N"
                                                                      << "E"
                                                                      << "EWX?"
                                                                      << "2/7 2 2";
        // An empty winner text counts as zero tricks, while an absent one, as in the last row,
        // gives no texts at all.
        QTest::newRow("no tricks yet") << "7S"
                                       << "W"
                                       << ""
                                       << "0/13 0 0";
        QTest::newRow("no contract") << ""
                                     << "S"
                                     << "NS"
                                     << "none none none";
        QTest::newRow("no winner text") << "4H"
                                        << "S"
                                        << "-"
                                        << "none none none";
    }
    void trickTexts() {
        QFETCH(QString, contract);
        QFETCH(QString, declarer);
        QFETCH(QString, winners);
        QFETCH(QString, expected);
        QVTVDeal deal;
        if (!contract.isEmpty())
            deal.setContract(Contract::fromContract(contract, liveSeatForLetter(declarer)));
        deal.setTricksWinner(winners == "-" ? std::nullopt : std::optional<QString>(winners));
        const auto text = [](const std::optional<QString>& t) { return t.value_or(QStringLiteral("none")); };
        QCOMPARE(QStringList({text(deal.declarerTricksText(true)), text(deal.declarerTricksText(false)),
                              text(deal.defenceTricksText())})
                     .join(' '),
                 expected);
    }

    void bidsAndTeams() {
        QVTVDeal deal;
        deal.addBid(QVBid::fromQVTVValue("1C", 0, false));
        deal.addBid(QVBid::fromQVTVValue("PA", 1, false));
        deal.addBid(QVBid::fromQVTVValue("2C", 0, true));
        // Bids are counted per seat: seat 0 bid twice, seat 1 passed once, and a pass counts as a
        // bid. A seat that has not bid gives 0.
        QCOMPARE(deal.numberOfBids(0), 2);
        QCOMPARE(deal.numberOfBids(1), 1);
        QCOMPARE(deal.numberOfBids(3), 0);
        QCOMPARE(*deal.currentPlayer(), 1);
        // Replacing the bids with an empty list does not take back the turn, which stays with seat
        // 1 after the last bid by seat 0.
        deal.setPlayedBids({});
        QCOMPARE(*deal.currentPlayer(), 1);

        deal.setTeamNS(std::make_shared<QVTVTeam>());
        deal.setTeamEW(std::make_shared<QVTVTeam>());
        deal.setPlayerNorth(std::make_shared<QVTVPlayer>());
        deal.setPlayerEast(std::make_shared<QVTVPlayer>());
        deal.setPlayerSouth(std::make_shared<QVTVPlayer>());
        // Both teams and three players are set at this point, so a single absent player is enough
        // for a negative answer. Setting a team back to null later undoes the positive one.
        QVERIFY(!deal.hasTeamsAndPlayers());
        deal.setPlayerWest(std::make_shared<QVTVPlayer>());
        QVERIFY(deal.hasTeamsAndPlayers());
        deal.setTeamEW(nullptr);
        QVERIFY(!deal.hasTeamsAndPlayers());
    }
};

// Runs the tests with a core application and no window system. The moc output has to be included
// below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestLiveRecords)
#include "tst_liverecords.moc"
