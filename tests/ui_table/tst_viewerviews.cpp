/*
 * Exercises the trick list and the bid advisor as bare widgets, with no server behind them. The
 * trick tests build a deal and a table from small literals, hand them to the list or to a single
 * cell, and read back slots, frames, arrows and texts. The advisor tests swap the controller's
 * requester for a recorder that stores each request and, in a parallel list, the callback awaiting
 * its answer. A test then plays the server by taking a callback and calling it with a meaning or
 * with nullopt. The recorder is installed before each test function and removed after it.
 */
#include "Screenshot.h"

#include "game/TricksViewerRows.h"
#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/table/CardView.h"
#include "ui/table/CustomArrowView.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/QVXTricksViewerCell.h"
#include "ui/table/QVXTricksViewerClaimCell.h"
#include "ui/table/QVXTricksViewerViewController.h"

#include <QJsonObject>
#include <QLabel>
#include <QTextLayout>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Card i gets 12 - i / 4, i % 4 and player (3 + i) % 4, so player 3 leads each group of four
// whatever the winner letters say. Card 0 is (12, 0, 3) and card 49 is (0, 1, 0). n must stay
// within 52, since the first value reaches 0 at card 48 and would turn negative at card 52.
DealPtr playedDeal(qint64 n, const QString& winners, bool claimed) {
    auto deal = std::make_shared<Deal>();
    QList<CardPtr> cards;
    for (qint64 i = 0; i < n; ++i)
        cards << std::make_shared<Card>(12 - i / 4, i % 4, (3 + i) % 4);
    deal->setPlayedCards(cards);
    deal->setTricksWinner(winners);
    deal->setClaimed(claimed);
    // Without a claim the claimer is -1, because 0 is a real player, North. With one, player 1
    // (East) claims a single trick; tests that need another claimer overwrite both values.
    deal->setPlayerThatClaimed(claimed ? 1 : -1);
    deal->setNumClaimedTrick(claimed ? 1 : 0);
    return deal;
}

// Player 77 sits South and the three other seats have negative ids. The tests pass the same 77 as
// the viewing player, so the two must change together.
TablePtr southTable() {
    const auto seat = [](qint64 id) { return QJsonObject{{"playerID", id}, {"type", 0}}; };
    return Table::fromDictionary({{"tableID", 1},
                                  {"playerNorth", seat(-2)},
                                  {"playerEast", seat(-3)},
                                  {"playerSouth", seat(77)},
                                  {"playerWest", seat(-4)}});
}

// The tests look for these texts again: "2+" in the advisor's first suit label and "12-19" inside
// its explanations. Only the alert flag varies.
RegletteInfo info(bool alert) {
    return RegletteInfo::fromDictionary({{"alert", alert},
                                         {"forcing", "Forcing"},
                                         {"text", "Opening"},
                                         {"clubText", "2+"},
                                         {"diamondText", "3+"},
                                         {"heartText", "0-4"},
                                         {"spadeText", "0-4"},
                                         {"numPointsText", "12-19"}});
}

} // namespace

class TestViewerViews : public QObject {
    Q_OBJECT

    QList<QVXBidAdvisorViewController::Request> requests;
    // Callbacks are kept here instead of being run, which leaves the advisor loading until a test
    // answers. Tests remove entries from this list but not from requests, so after the first
    // answer the indexes of the two no longer match.
    QList<QVXBidAdvisorViewController::Answer> pending;

private Q_SLOTS:
    // Some expectations are literal English, such as "Tricks claimed by East/West: 1", so the
    // language is fixed before any test runs.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }
    void init() {
        requests.clear();
        pending.clear();
        // The requester belongs to the class, not to an advisor, so it is in place before a test
        // creates its controller and serves whichever controller asks.
        QVXBidAdvisorViewController::setRequester(
            [this](const QVXBidAdvisorViewController::Request& r, QVXBidAdvisorViewController::Answer a) {
                requests << r;
                pending << std::move(a);
            });
    }
    // The recorder captures this test object, so it is replaced by an empty requester instead of
    // staying in the class-wide setting.
    void cleanup() { QVXBidAdvisorViewController::setRequester({}); }

    // Rows, claim row, winner frames, arrows, separators and scrolling.
    void trickList() {
        QVXTricksViewerViewController list;
        list.setDeal(playedDeal(50, QStringLiteral("NNEESSWWNNEES"), true));
        list.setTable(southTable());
        list.setPlayerID(77);
        list.reloadData();
        list.resize(320, 600);
        list.show();
        // 50 cards make 12 full tricks and a thirteenth of two cards, hence 13 trick rows. The
        // claim adds one row after them, at index 13, for 14 in all.
        QCOMPARE(list.numRows(), 13);
        QCOMPARE(list.numberOfRows(), 14);
        auto* first = qobject_cast<QVXTricksViewerCell*>(list.cellForRow(0));
        QVERIFY(first);
        QCOMPARE(first->trickNumLabel()->text(), QStringLiteral("1"));
        QVERIFY(first->isFramed(0)); // North won the first trick
        QVERIFY(!first->isFramed(1) && !first->isFramed(2) && !first->isFramed(3));
        // The arrow marks the leader, not the winner: card 0 belongs to player (3 + 0) % 4 = 3,
        // while the frame checked above follows the first winner letter, N.
        QVERIFY(first->arrow(3)->isVisibleTo(first)); // West led
        for (qint64 p : {0, 1, 2})
            QVERIFY(!first->arrow(p)->isVisibleTo(first));
        auto* last = qobject_cast<QVXTricksViewerCell*>(list.cellForRow(12));
        // The thirteenth trick holds cards 48 and 49 only, so two of its four slots show a card.
        QCOMPARE(int(last->slot(3)->isVisible()) + int(last->slot(0)->isVisible()) +
                     int(last->slot(1)->isVisible()) + int(last->slot(2)->isVisible()),
                 2);
        auto* claim = qobject_cast<QVXTricksViewerClaimCell*>(list.cellForRow(13));
        QVERIFY(claim);
        // The label's text carries word joiners (U+2060), which are invisible but count in a
        // comparison, so they are taken out first. Claimer 1 is East, which gives the pair
        // East/West.
        QCOMPARE(claim->label()->text().remove(QChar(0x2060)),
                 QStringLiteral("Tricks claimed by East/West: 1"));
        QVERIFY(!claim->drawSeparator());
        QVERIFY(first->drawSeparator());
        // An index of -1 is kept as -1, while one past the end is brought back to the last row: 20
        // becomes 13, the claim row.
        list.showTrickWithIndex(-1);
        QCOMPARE(list.shownRow(), -1);
        list.showTrickWithIndex(20);
        QCOMPARE(list.shownRow(), 13);
        list.showTrickWithIndex(4);
        QCOMPARE(list.shownRow(), 4);
        int closed = 0;
        list.setCloseBtnHandler([&closed](QVXRoundedButton*) { ++closed; });
        list.onCloseWithSender();
        QCOMPARE(closed, 1);
        list.showTrickWithIndex(0);
        saveScreenshot(&list, QStringLiteral("trick_list"));
    }

    // A cell given a shorter trick after a full one shows no card of the earlier one.
    void reusedCellHidesEmptySlots() {
        const DealPtr deal = playedDeal(50, {}, false);
        const TablePtr table = southTable();
        QVXTricksViewerCell cell;
        cell.resize(300, 168);
        cell.fill(0, TricksViewerRows::row(*deal, *table, 77, false, 0));
        for (qint64 p = 0; p < 4; ++p)
            QVERIFY(cell.slot(p)->isVisible());
        // The same cell is filled again on purpose: row 0 used its four slots, and row 12 has
        // cards for two of them, so the other two must be emptied by fill itself.
        cell.fill(12, TricksViewerRows::row(*deal, *table, 77, false, 12));
        // Cards 48 and 49: West and North.
        QVERIFY(cell.slot(3)->isVisible() && cell.slot(0)->isVisible());
        QVERIFY(!cell.slot(1)->isVisible());
        QVERIFY(!cell.slot(2)->isVisible());
        QCOMPARE(cell.trickNumLabel()->text(), QStringLiteral("13"));
        QVERIFY(!cell.isFramed(0)); // no winner letters
    }

    void claimKeepsThePairTogether_data() {
        QTest::addColumn<qint64>("claimer");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("pair");
        // The side bar's width in windows of 800 and 1280, and narrower.
        for (const int width : {220, 256, 300, 340}) {
            // Claimers 2 and 3 cover both pair names. With four widths this gives eight runs of
            // the test.
            QTest::addRow("South, %d", width) << qint64(2) << width << QStringLiteral("North/South");
            QTest::addRow("West, %d", width) << qint64(3) << width << QStringLiteral("East/West");
        }
    }

    // The claim row wraps at spaces only: a pair's name is never split at its slash.
    void claimKeepsThePairTogether() {
        QFETCH(qint64, claimer);
        QFETCH(int, width);
        QFETCH(QString, pair);
        // 36 cards make nine full tricks, so the claim row sits at index numRows() = 9. The
        // claimer and the number of tricks set by the helper are replaced just below.
        const DealPtr deal = playedDeal(36, {}, true);
        deal->setPlayerThatClaimed(claimer);
        deal->setNumClaimedTrick(4);
        QVXTricksViewerViewController list;
        list.setDeal(deal);
        list.setTable(southTable());
        list.setPlayerID(77);
        list.reloadData();
        list.resize(width, 600);
        list.show();
        // The label gets its final width only once the window is laid out, and the line breaks
        // measured below depend on that width.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto* claim = qobject_cast<QVXTricksViewerClaimCell*>(list.cellForRow(list.numRows()));
        QVERIFY(claim);
        QLabel* label = claim->label();
        QTRY_VERIFY(label->width() > 0);
        // The label's own lines, as its text document breaks them at its width.
        QTextLayout layout(label->text(), label->font());
        // The option's default mode wraps at word boundaries, and the word joiners in the text
        // forbid a break where they stand.
        layout.setTextOption(QTextOption(Qt::AlignCenter));
        layout.beginLayout();
        QStringList lines;
        // createLine() returns an invalid line when the text is used up. The limit of 20 ends the
        // loop even if the breaking goes wrong.
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 20;
             line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            // Joiners are removed after the breaking, not before, since they decide where it may
            // happen; the expected pair name has none.
            lines << label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
        }
        layout.endLayout();
        QVERIFY2(
            std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(pair); }),
            qPrintable(lines.join(QStringLiteral(" | "))));
        // The label must be tall enough for its text wrapped at its present width, or the last
        // line would be cut off.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }

    // A known auction text makes no request; an unknown one asks once and fills the cache.
    void advisorCache() {
        QObject owner;
        AdvisorCache cache;
        cache.insert(QStringLiteral("1C"), info(false));
        QVXBidAdvisorViewController advisor;
        advisor.setup();
        // This overload takes a deal, "D1", and the player 77; the shorter one used by the tests
        // below takes a game id. The text is already cached, so the meaning shows without a
        // request.
        advisor.loadSequence(QStringLiteral("1C"), std::make_shared<QVBid>(0, 0, 0, false),
                             QStringLiteral("D1"), 77, 1, 0, &cache, &owner, false, 0);
        QVERIFY(requests.isEmpty());
        QVERIFY(!advisor.isLoading());
        QCOMPARE(advisor.suitLabel(0)->text(), QStringLiteral("2+"));
        QVERIFY(advisor.playBidButton()->isHidden());

        advisor.loadSequence(QStringLiteral("1CPA"), std::make_shared<QVBid>(7, 5, 1, false),
                             QStringLiteral("D1"), 77, 1, 1, &cache, &owner, false, 0);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().dealID, QStringLiteral("D1"));
        QCOMPARE(requests.first().bids, QStringLiteral("1CPA"));
        QVERIFY(requests.first().gameID.isEmpty());
        QVERIFY(advisor.isLoading());
        // While the answer is awaited the label is back to "-", so the "2+" of the previous bid is
        // not taken for the meaning of the new one.
        QCOMPARE(advisor.suitLabel(0)->text(), QStringLiteral("-"));
        // takeFirst() removes the callback before it is called, and the answer is handled within
        // the call, so the checks below need no waiting.
        pending.takeFirst()(info(true));
        QVERIFY(!advisor.isLoading());
        QVERIFY(cache.contains(QStringLiteral("1CPA")));
        // An alerted meaning: the alert colour and title.
        QCOMPARE(advisor.topBg()->palette().color(QPalette::Window), QVColors::alertColor());
        QCOMPARE(advisor.titleLabel()->text(), L(QStringLiteral("Alert")));
        QVERIFY(advisor.explanations()->text().contains(QStringLiteral("12-19")));
        saveScreenshot(&advisor, QStringLiteral("bid_advisor_alert"));
    }

    // A failed request: the spinner stops, the texts stay "-" and the next load asks again.
    void advisorFailure() {
        QObject owner;
        AdvisorCache cache;
        QVXBidAdvisorViewController advisor;
        advisor.setup();
        advisor.loadSequence(QStringLiteral("1CN-PAE"), std::make_shared<QVBid>(7, 5, 1, false),
                             QStringLiteral("G1"), 1, &cache, &owner, false, 0);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().gameID, QStringLiteral("G1"));
        // nullopt stands for a failed request. Nothing is cached for it, which is why the
        // identical load below has to ask again.
        pending.takeFirst()(std::nullopt);
        QVERIFY(!advisor.isLoading());
        QVERIFY(cache.isEmpty());
        QCOMPARE(advisor.explanations()->text(), QStringLiteral("-"));
        advisor.loadSequence(QStringLiteral("1CN-PAE"), std::make_shared<QVBid>(7, 5, 1, false),
                             QStringLiteral("G1"), 1, &cache, &owner, false, 0);
        QCOMPARE(requests.size(), 2);
    }

    // The delayed load asks for the bid shown when it runs; an answer for a bid left fills the cache only.
    void advisorDelayedLoad() {
        QObject owner;
        AdvisorCache cache;
        QVXBidAdvisorViewController advisor;
        advisor.setup();
        // With a delay of 0.05 nothing is asked at once. The load below moves on to another bid
        // before the delay is over.
        advisor.loadSequence(QStringLiteral("1CN"), std::make_shared<QVBid>(0, 0, 0, false),
                             QStringLiteral("G1"), 0, &cache, &owner, false, 0.05f);
        QVERIFY(requests.isEmpty());
        advisor.loadSequence(QStringLiteral("1CN-PAE"), std::make_shared<QVBid>(7, 5, 1, false),
                             QStringLiteral("G1"), 1, &cache, &owner, false, 0);
        QCOMPARE(requests.size(), 1);
        // The second request comes from the delayed load. It carries "1CN-PAE", the bid on screen
        // by then, and not the "1CN" it was started with.
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 2, 2000);
        QCOMPARE(requests.at(1).bids, QStringLiteral("1CN-PAE"));
        advisor.loadSequence(QStringLiteral("1CN-PAE-1HS"), std::make_shared<QVBid>(0, 2, 2, false),
                             QStringLiteral("G1"), 2, &cache, &owner, false, 0);
        // The first callback in the list is the one for "1CN-PAE", which the advisor has just
        // left. Its answer is cached under that text, while the screen keeps "1CN-PAE-1HS" and its
        // "-".
        pending.takeFirst()(info(false));
        QVERIFY(cache.contains(QStringLiteral("1CN-PAE")));
        QCOMPARE(advisor.bidSequence(), QStringLiteral("1CN-PAE-1HS"));
        QCOMPARE(advisor.suitLabel(0)->text(), QStringLiteral("-"));
    }

    // A bid of the bidding box offers Play with the bid in the title; Play runs the handler.
    void advisorPlayButton() {
        QObject owner;
        AdvisorCache cache;
        cache.insert(QStringLiteral("3HS"), info(false));
        QVXBidAdvisorViewController advisor;
        advisor.setup();
        int played = 0;
        advisor.setPlayHandler([&played] { ++played; });
        // kNotFound in place of a bid index marks a bid that is not in the auction yet, which is
        // what brings up the Play button.
        advisor.loadSequence(QStringLiteral("3HS"), std::make_shared<QVBid>(2, 2, 2, false),
                             QStringLiteral("G1"), QVXBidAdvisorViewController::kNotFound, &cache, &owner,
                             false, 0);
        QVERIFY(!advisor.playBidButton()->isHidden());
        // U+FE0E after the heart asks for its plain text form instead of an emoji.
        QVERIFY(advisor.playBidButton()->title().contains(QStringLiteral("3\u2665\uFE0E")));
        advisor.onPlayBid();
        QCOMPARE(played, 1);
        advisor.resize(advisor.sizeHint());
        saveScreenshot(&advisor, QStringLiteral("bid_advisor_play"));
        // The flag is set before a further load of the same bid, and it outweighs kNotFound: the
        // button that was offered above is now hidden.
        advisor.setDisallowPlayButton(true);
        advisor.loadSequence(QStringLiteral("3HS"), std::make_shared<QVBid>(2, 2, 2, false),
                             QStringLiteral("G1"), QVXBidAdvisorViewController::kNotFound, &cache, &owner,
                             false, 0);
        QVERIFY(advisor.playBidButton()->isHidden());
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here.
QTEST_MAIN(TestViewerViews)
#include "tst_viewerviews.moc"
