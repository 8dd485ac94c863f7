/*
 * Runs the rules behind a deal's result screen against tables of inputs and expected outputs: text
 * tags, the play button, federation registration, font size, reloading and locating a deal. Small
 * helpers turn short arguments into JSON and parse it with the model's own factories, so a rule
 * receives objects built from dictionaries. A slot ending in _data fills the rows, and the slot of
 * the same name fetches one row, calls a static rule function and compares the result. Dates are
 * offsets from one fixed instant, which is also given to the clock in tests that need one, so no
 * result depends on the day of the run.
 */
#include "ManualClock.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "results/DealPlayButtonRule.h"
#include "results/DealResultRules.h"
#include "results/DealTextTokens.h"
#include "results/FederalRegistrationChoice.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace qv;
using namespace qv::test;

using Action = DealPlayButtonRule::Action;
using Tokens = QList<DealTextTokens::Token>;

// addColumn and QFETCH carry values through Qt's metatype system, so a type used as a column has
// to be known to it. The macro specialises a Qt template and therefore stays at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(Tokens)
Q_DECLARE_METATYPE(Action)

namespace {

// Expected token for literal text: the flag is false and the string is what would be written out
// unchanged.
DealTextTokens::Token text(const char* t) {
    return {false, QString::fromUtf8(t)};
}
// Expected token for a tag. The braces belong to the string, so the input "{S}" is matched by
// tag("{S}") and not by tag("S").
DealTextTokens::Token tag(const char* t) {
    return {true, QString::fromUtf8(t)};
}

// The one reference instant. End dates are computed from it, so changing it moves them all
// together and keeps the margins in the rows intact.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// A tournament of 4 deals; `state`: "running", "played" (all deals played) or "closed" (ended).
TournamentPtr tournament(qint64 category, const QString& state, qint64 currentIndex = -1,
                         bool instant = false) {
    // The state is compared with just two words, so "running" is simply neither of them: 2 of 4
    // deals played and no end date. A "closed" tournament also has 2 deals played; it is over by
    // its date, not by its deals.
    QJsonObject o{
        {"tourIDstr", "T1"}, {"categoryID", category},
        {"countDeal", 4},    {"currentDealIndex", currentIndex},
        {"resultType", 1},   {"resultPlayer", QJsonObject{{"nbDealPlayed", state == "played" ? 4 : 2}}}};
    // Dates travel as milliseconds: 60 s before the reference instant gives 1,699,999,940,000.
    // Seconds here would be read as a day in January 1970.
    if (state == "closed")
        o.insert("endDate", kNow.addSecs(-60).toMSecsSinceEpoch());
    // The key is left out entirely for an ordinary tournament instead of being given another
    // value.
    if (instant)
        o.insert("type", "instant");
    return Tournament::tournamentWithDictionary(o);
}

// Session record of a series: challenge(10, 3) leaves 7 tournaments to play, challenge(10, 10)
// leaves none.
ChallengeSerieDataPtr challenge(quint64 total, quint64 played) {
    auto data = std::make_shared<ChallengeSerieData>();
    data->setNbTotalTournament(total);
    data->setNbTournamentPlayed(played);
    return data;
}

// The end is given as seconds after the reference instant, so a row can sit exactly on a time
// limit. The id is what the test later reads back to see which entry was chosen.
FederalTournamentPtr federal(const char* id, qint64 status, bool registered, qint64 endInSeconds,
                             qint64 nbDeals) {
    return std::make_shared<FederalTournament>(FederalTournament::fromDictionary(
        QJsonObject{{"tourID", id},
                    {"status", status},
                    {"isPlayerRegistered", registered},
                    {"dateEnd", kNow.addSecs(endInSeconds).toMSecsSinceEpoch()},
                    {"nbDeals", nbDeals}}));
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs them by name: renaming a slot
// without its _data partner leaves it without rows. Slots with no partner run once.
class TestDealRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. Expected titles such as "Next Deal" are English literals,
    // so the language must be set before a rule builds its text.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // In each row the expected tokens joined together give the input back: nothing is dropped and
    // no empty text token appears before, between or after tags.
    void tokenize_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<Tokens>("expected");
        QTest::newRow("suit after a digit")
            << "Lead 4{S} then" << Tokens{text("Lead 4"), tag("{S}"), text(" then")};
        QTest::newRow("contract then text") << "{4S} made" << Tokens{tag("{4S}"), text(" made")};
        QTest::newRow("adjacent tags") << "{N}{H}x" << Tokens{tag("{N}"), tag("{H}"), text("x")};
        QTest::newRow("final tag is drawn") << "by {3N}" << Tokens{text("by "), tag("{3N}")};
        // Without a closing brace the text is not split at the opening one: the result is a single
        // token, not "a " followed by "{S b".
        QTest::newRow("unclosed brace stays text") << "a {S b" << Tokens{text("a {S b")};
        QTest::newRow("unclosed after a tag") << "{C} {x" << Tokens{tag("{C}"), text(" {x")};
        // Tokenizing does not check the name: a closed pair of braces makes a tag whatever it
        // holds.
        QTest::newRow("unknown tag") << "{zz}" << Tokens{tag("{zz}")};
        // Empty input gives an empty list, not a list with one empty token.
        QTest::newRow("empty") << "" << Tokens{};
    }
    void tokenize() {
        QFETCH(QString, input);
        QFETCH(Tokens, expected);
        QCOMPARE(DealTextTokens::tokenize(input), expected);
    }

    void noTrumpImageName_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("image");
        // The language doubles as the row name, so a failure names it. Qt Test stores a streamed
        // const char* as a QString, which is why it fits the column.
        for (const char* l : {"fr", "nl", "it"})
            QTest::newRow(l) << l << "BID_SA";
        QTest::newRow("es") << "es"
                            << "BID_ST";
        QTest::newRow("pl") << "pl"
                            << "BID_BA";
        QTest::newRow("da") << "da"
                            << "BID_UT";
        // "?" is no language code and gets the same image as English, which pins the fallback.
        for (const char* l : {"de", "en", "sv", "?"})
            QTest::newRow(l) << l << "BID_NT";
    }
    void noTrumpImageName() {
        QFETCH(QString, language);
        QFETCH(QString, image);
        QCOMPARE(DealTextTokens::noTrumpImageName(language), image);
    }

    // Values must be streamed in the order the columns are added and with their exact types, hence
    // the qint64(...) around plain numbers. The first seven columns are input, the last four are
    // expected output.
    void playButton_data() {
        QTest::addColumn<TournamentPtr>("t");
        // Given by hand and not computed from the tournament, so a new row has to keep it in step
        // with the state: true for "played" and "closed", false for "running".
        QTest::addColumn<bool>("closedOrPlayed");
        QTest::addColumn<bool>("fromArchive");
        QTest::addColumn<qint64>("nbDealPlayed");
        QTest::addColumn<bool>("hasEmail");
        QTest::addColumn<qint64>("authorTotal");     // -1: no author
        QTest::addColumn<qint64>("challengePlayed"); // of 10 in the session's record, -1: no record
        QTest::addColumn<QString>("title");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("closeShown");
        QTest::addColumn<bool>("hideSep");

        // In the rows below an empty title goes with Action::none, and each visible button has a
        // title.
        const QString next = QStringLiteral("Next Deal");
        const QString resume = QStringLiteral("Resume");
        const QString nextT = QStringLiteral("Next Tournament");
        // clang-format off
        QTest::newRow("no tournament") << TournamentPtr() << false << false << qint64(0) << true << qint64(-1) << qint64(-1) << QString() << Action::none << false << false;
        QTest::newRow("training") << tournament(1, "running") << false << false << qint64(7) << true << qint64(-1) << qint64(-1) << next << Action::next << true << false;
        // Differs from the row above in two inputs, one deal played and no mail, and their
        // combination turns the button into the way home and hides the close button.
        QTest::newRow("training first deal, no mail") << tournament(1, "running") << false << false << qint64(1) << false << qint64(-1) << qint64(-1) << "Discover the game" << Action::home << false << false;
        QTest::newRow("day running, index unset") << tournament(6, "running") << false << false << qint64(3) << true << qint64(-1) << qint64(-1) << next << Action::next << true << false;
        // An index of 3 instead of -1 changes the title from "Next Deal" to "Resume"; the action
        // stays the same.
        QTest::newRow("day running, index set") << tournament(6, "running", 3) << false << false << qint64(3) << true << qint64(-1) << qint64(-1) << resume << Action::next << true << false;
        QTest::newRow("day finished") << tournament(6, "played") << true << false << qint64(3) << true << qint64(-1) << qint64(-1) << QString() << Action::none << true << false;
        QTest::newRow("private closed") << tournament(15, "closed") << true << false << qint64(3) << true << qint64(-1) << qint64(-1) << QString() << Action::none << true << true;
        // The author has 5 tournaments and 4 are played, so one is left, yet coming from the
        // archive still removes the button.
        QTest::newRow("commented from archive") << tournament(9, "played") << true << true << qint64(3) << true << qint64(5) << qint64(-1) << QString() << Action::none << true << true;
        // 5 in total against the fixed 4 played leaves one to go on to.
        QTest::newRow("commented, more to come") << tournament(9, "played") << true << false << qint64(3) << true << qint64(5) << qint64(-1) << nextT << Action::next << true << false;
        // With 4 of 4 played the button stays visible under the same title, and the difference
        // lies in the action alone. A missing author, in the next row, ends the same way.
        QTest::newRow("commented, author's last") << tournament(9, "played") << true << false << qint64(3) << true << qint64(4) << qint64(-1) << nextT << Action::noMoreCommented << true << false;
        QTest::newRow("commented from the table, no author") << tournament(9, "played") << true << false << qint64(3) << true << qint64(-1) << qint64(-1) << nextT << Action::noMoreCommented << true << false;
        QTest::newRow("elites, more to play") << tournament(10, "played") << true << false << qint64(3) << true << qint64(-1) << qint64(3) << nextT << Action::next << true << false;
        // 10 of 10 played hides the button, whereas an exhausted author above keeps it. With 3 of
        // 10 the button leads on.
        QTest::newRow("elites, all played") << tournament(10, "played") << true << false << qint64(3) << true << qint64(-1) << qint64(10) << QString() << Action::none << true << false;
        // 7 tournaments remain in the record, but the archive takes precedence. Unlike the
        // commented archive row, the separator is not hidden.
        QTest::newRow("elites from archive") << tournament(10, "closed") << true << true << qint64(3) << true << qint64(-1) << qint64(3) << QString() << Action::none << true << false;
        QTest::newRow("federation running") << tournament(11, "running", 2) << false << false << qint64(3) << true << qint64(-1) << qint64(-1) << resume << Action::next << true << false;
        // The instant flag decides here: a finished instant tournament leads to the next instant
        // one, the finished one below to registration.
        QTest::newRow("federation instant over") << tournament(11, "played", -1, true) << true << false << qint64(3) << true << qint64(-1) << qint64(-1) << nextT << Action::nextInstant << true << false;
        QTest::newRow("federation over") << tournament(28, "closed") << true << false << qint64(3) << true << qint64(-1) << qint64(-1) << "Register for the next tournament" << Action::nextFederal << true << false;
        // clang-format on
    }
    void playButton() {
        QFETCH(TournamentPtr, t);
        QFETCH(bool, closedOrPlayed);
        QFETCH(bool, fromArchive);
        QFETCH(qint64, nbDealPlayed);
        QFETCH(bool, hasEmail);
        QFETCH(qint64, authorTotal);
        QFETCH(qint64, challengePlayed);
        QFETCH(QString, title);
        QFETCH(Action, action);
        QFETCH(bool, closeShown);
        QFETCH(bool, hideSep);
        // Not passed to the rule, so it has to be alive while evaluate() runs. It is set to the
        // same instant from which a "closed" tournament's end date is taken.
        ManualClock clock(kNow);

        DealPlayButtonRule::Input in;
        in.tournament = t;
        in.closedOrPlayed = closedOrPlayed;
        in.fromArchive = fromArchive;
        in.nbDealPlayed = nbDealPlayed;
        in.hasEmail = hasEmail;
        // -1 leaves the author unset, which is a different case from an author with nothing left.
        // The played count is fixed at 4, so totals of 5 and 4 mean one left and none left.
        if (authorTotal >= 0) {
            in.author = AuthorComments::fromDictionary(
                QJsonObject{{"nbTournamentTotal", authorTotal}, {"nbTournamentPlayed", 4}});
        }
        if (challengePlayed >= 0)
            in.elites = challenge(10, quint64(challengePlayed));
        const DealPlayButtonRule::Output out = DealPlayButtonRule::evaluate(in);
        QCOMPARE(out.title, title);
        QCOMPARE(out.action, action);
        // Visibility has no column of its own because it must follow from the action: the button
        // shows exactly when there is something to do.
        QCOMPARE(out.playShown, action != Action::none);
        // Without a tournament the close button must be hidden whatever the row says.
        QCOMPARE(out.closeShown, t ? closeShown : false);
        QCOMPARE(out.hideCommentsSeparator, hideSep);
    }

    // The series title carries the locale's ordinal of the next tournament.
    void seriesOrdinal_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "en_US"
                            << "Next Tournament (5th)";
        QTest::newRow("fr") << "fr_FR"
                            << "Next Tournament (5e)";
    }
    // 4 tournaments played make the next one the 5th. The words stay English in the French row
    // because they follow the language set at the start, while the ordinal follows the input's
    // locale.
    void seriesOrdinal() {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        DealPlayButtonRule::Input in;
        in.tournament = tournament(8, "played");
        in.seriesPlayed = 4;
        in.locale = QLocale(locale);
        const auto out = DealPlayButtonRule::evaluate(in);
        QCOMPARE(out.title, title);
        QCOMPARE(out.action, Action::next);
        // With no count there is no ordinal to write, so the title falls back to the plain text
        // without parentheses.
        in.seriesPlayed.reset();
        QCOMPARE(DealPlayButtonRule::evaluate(in).title, QStringLiteral("Next Tournament"));
    }

    // In the first row T1 is the tournament on screen and is passed over although the player is
    // registered in it. C is registered too, but status 4 rules it out before registration counts,
    // which leaves D.
    void registration_data() {
        QTest::addColumn<QList<FederalTournamentPtr>>("list");
        QTest::addColumn<double>("offset");
        // Held as an int because this enum is not declared as a metatype here; the Action alias
        // above names the play button's enum.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("chosen");
        const auto none = int(FederalRegistrationChoice::Action::none);
        const auto back = int(FederalRegistrationChoice::Action::backToFederation);
        const auto reg = int(FederalRegistrationChoice::Action::registerFor);
        // 10 deals need more than 1200 s.
        QTest::newRow("skips shown and statuses 0, 3, 4")
            << QList<FederalTournamentPtr>{federal("T1", 1, true, 9000, 10), federal("A", 0, false, 9000, 10),
                                           federal("B", 3, false, 9000, 10), federal("C", 4, true, 9000, 10),
                                           federal("D", 2, false, 9000, 10)}
            << 0.0 << reg << "D";
        // A has 100 s left, far below the limit, and is still chosen: being registered outweighs
        // the time check, which applies to new registrations.
        QTest::newRow("registered sends back")
            << QList<FederalTournamentPtr>{federal("A", 1, true, 100, 10), federal("B", 1, false, 9000, 10)}
            << 0.0 << back << "A";
        // The limit is strict: exactly 1200 s is refused and 1201 s is accepted.
        QTest::newRow("too little time is skipped")
            << QList<FederalTournamentPtr>{federal("A", 1, false, 1200, 10), federal("B", 1, false, 1201, 10)}
            << 0.0 << reg << "B";
        // The offset is added to the current time: 1500 - 400 leaves 1100 s, below the limit.
        QTest::newRow("server ahead leaves too little")
            << QList<FederalTournamentPtr>{federal("A", 1, false, 1500, 10)} << 400.0 << none << "";
        // A negative offset gives time back: 1000 + 400 makes 1400 s, enough although the raw
        // difference is too small.
        QTest::newRow("server behind leaves enough")
            << QList<FederalTournamentPtr>{federal("A", 1, false, 1000, 10)} << -400.0 << reg << "A";
        QTest::newRow("nothing") << QList<FederalTournamentPtr>{} << 0.0 << none << "";
    }
    void registration() {
        QFETCH(QList<FederalTournamentPtr>, list);
        QFETCH(double, offset);
        QFETCH(int, action);
        QFETCH(QString, chosen);
        // The current time is an argument here, so this test needs no clock object.
        const auto choice = FederalRegistrationChoice::choose(list, QStringLiteral("T1"), kNow, offset);
        QCOMPARE(int(choice.action), action);
        QCOMPARE(choice.tournament ? choice.tournament->tourID().value_or(QString()) : QString(), chosen);
    }

    // Both sides must exceed their bound for the large font: 801x666 gives 45, but 801x665 stays
    // at 28.
    void figureFont_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("points");
        QTest::newRow("800x665") << true << QSize(800, 665) << 28.0;
        QTest::newRow("801x666") << true << QSize(801, 666) << 45.0;
        QTest::newRow("801x665") << true << QSize(801, 665) << 28.0;
        // The size is large enough for 45 points, so this row shows that a missing view overrides
        // it.
        QTest::newRow("no view") << false << QSize(1280, 800) << 28.0;
    }
    void figureFont() {
        QFETCH(bool, exists);
        QFETCH(QSize, size);
        QFETCH(double, points);
        QCOMPARE(DealResultRules::figureFontSize(exists, size), points);
    }

    // The same deal is fetched again only for an unplayed tournament with no current deal.
    void skipRule_data() {
        // The loaded deal is D-1 in each row, so "D-1" asks for the same deal again and "D-2" for
        // another one, which is loaded even in a played tournament.
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("currentIndex");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("load");
        QTest::newRow("played") << "played" << qint64(-1) << "D-1" << false;
        QTest::newRow("index set") << "running" << qint64(3) << "D-1" << false;
        QTest::newRow("index unset") << "running" << qint64(-1) << "D-1" << true;
        QTest::newRow("other deal") << "played" << qint64(-1) << "D-2" << true;
    }
    void skipRule() {
        QFETCH(QString, state);
        QFETCH(qint64, currentIndex);
        QFETCH(QString, requested);
        QFETCH(bool, load);
        DealResultSummary data;
        ResultDealTournament result;
        result.setTournament(tournament(6, state, currentIndex));
        data.setResult(result);
        QCOMPARE(DealResultRules::needsLoad(data, QStringLiteral("D-1"), requested), load);
        // With nothing loaded yet a load is needed even though both ids are equal.
        QVERIFY(DealResultRules::needsLoad(std::nullopt, QStringLiteral("D-1"), QStringLiteral("D-1")));
    }

    // The shown result is the deal's position in the tournament, only within the deal results.
    void locate_data() {
        // Positions count from 1, and -1 means the deal is not in the tournament's list. D-4 with
        // 3 results keeps its position 4 but has no result to show.
        QTest::addColumn<QString>("deal");
        QTest::addColumn<int>("details");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("found");
        QTest::newRow("second") << "D-2" << 4 << 2 << true;
        QTest::newRow("beyond the results") << "D-4" << 3 << 4 << false;
        QTest::newRow("not listed") << "X" << 4 << -1 << false;
    }
    void locate() {
        QFETCH(QString, deal);
        QFETCH(int, details);
        QFETCH(int, index);
        QFETCH(bool, found);
        QJsonArray rows;
        // Row i scores i * 10, so the score tells which row was picked: D-2 must come back with
        // 20.
        for (int i = 1; i <= details; ++i)
            rows.append(QJsonObject{{"dealIDstr", QStringLiteral("D-%1").arg(i)}, {"score", i * 10}});
        const QJsonObject json{
            {"result", QJsonObject{{"listResultDeal", rows},
                                   {"tournament", QJsonObject{{"tourIDstr", "T"},
                                                              {"arrayDealIDstr",
                                                               QJsonArray{"D-1", "D-2", "D-3", "D-4"}}}}}}};
        const auto located = DealResultRules::locate(DealResultSummary::fromDictionary(json), deal);
        QCOMPARE(located.dealIndex, index);
        QCOMPARE(located.dealResult.has_value(), found);
        // The optional is read after its presence has been compared, since a failed QCOMPARE
        // leaves the slot at once.
        if (found)
            QCOMPARE(located.dealResult->score(), qint64(index * 10));
    }

    void hiddenResultsAndTitles() {
        ManualClock clock(kNow);
        // Results of category 11 are hidden while it runs; being instant or having ended lifts
        // that, and category 6 is not affected at all.
        QVERIFY(DealResultRules::resultsHidden(11, *tournament(11, "running")));
        QVERIFY(!DealResultRules::resultsHidden(11, *tournament(11, "running", -1, true)));
        QVERIFY(!DealResultRules::resultsHidden(11, *tournament(11, "closed")));
        QVERIFY(!DealResultRules::resultsHidden(6, *tournament(6, "running")));
        QCOMPARE(DealResultRules::tournamentTitle(*tournament(6, "running")),
                 QStringLiteral("Current tournament"));
        QCOMPARE(DealResultRules::tournamentTitle(*tournament(6, "played")), QStringLiteral("Tournament"));
    }

    void congratulations() {
        ManualClock clock(kNow);
        // This call is the positive case. The next one clears the first flag and the one after
        // drops the instant type, and either change alone is enough to refuse.
        QVERIFY(DealResultRules::congratulate(*tournament(11, "played", -1, true), true, true));
        QVERIFY(!DealResultRules::congratulate(*tournament(11, "played", -1, true), false, true));
        QVERIFY(!DealResultRules::congratulate(*tournament(11, "played"), true, true));
        // The points are the same in both calls and the first argument decides the layout: 20
        // gives a single line, 11 gives one line for each amount.
        QCOMPARE(DealResultRules::congratulationsMessage(20, 3, 7).count(QLatin1Char('\n')), 0);
        const QString two = DealResultRules::congratulationsMessage(11, 3, 7);
        QCOMPARE(two, QStringLiteral("You won 3 points\nYou won 7 points"));
    }
};

// Starts a core application without a GUI, so a test added here cannot use pixmaps, fonts or
// windows. The moc output is included after the class because it needs the full definition.
QTEST_GUILESS_MAIN(TestDealRules)
#include "tst_dealrules.moc"
