#include "engine/LocalBoard.h"
#include "engine/LocalCardPlayer.h"
#include "engine/LocalGame.h"
#include "engine/LocalRobotSurvey.h"

#include <QTest>

using namespace qv;
using namespace qv::local;

namespace {
// West holds `west` ("KQJ43.52.T72.953": spades, hearts, diamonds, clubs); the other cards go to
// North, East and South in turn. South deals.
LocalBoard boardWithWest(const QString& west) {
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    static const int kStrains[4] = {3, 2, 1, 0}; // S, H, D, C in the board's C, D, H, S order
    QString letters(52, u'?');
    const QStringList suits = west.split(u'.');
    for (int i = 0; i < 4; ++i)
        for (QChar rank : suits.at(i))
            letters[kStrains[i] * 13 + kRanks.indexOf(rank)] = u'W';
    int dealt = 0;
    for (QChar& c : letters)
        if (c == u'?')
            c = QStringLiteral("NES").at(dealt++ / 13);
    return LocalBoard(1, u'S', u'L', letters);
}

// Hands by seat N, E, S, W as "AKQ2.432.KQ.AKQ2": spades, hearts, diamonds, clubs. South deals.
LocalBoard playBoardOf(const QStringList& hands) {
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    static const int kStrains[4] = {3, 2, 1, 0};
    QString letters(52, u'?');
    for (qsizetype seat = 0; seat < 4; ++seat) {
        const QStringList suits = hands.at(seat).split(u'.');
        for (int i = 0; i < 4; ++i)
            for (QChar rank : suits.at(i))
                letters[kStrains[i] * 13 + kRanks.indexOf(rank)] = QStringLiteral("NESW").at(seat);
    }
    return LocalBoard(1, u'S', u'L', letters);
}
} // namespace

class TestRobotPlay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingLeads_data() {
        QTest::addColumn<QString>("west");
        QTest::addColumn<QString>("auction"); // from South, the dealer
        QTest::addColumn<QString>("lead");
        const QString noTrump = QStringLiteral("1N PA 3N PA PA PA");
        const QString spades = QStringLiteral("1S PA 3S PA 4S PA PA PA");
        QTest::newRow("top of a sequence") << "KQJ43.52.T72.953" << noTrump << "KS";
        QTest::newRow("fourth best") << "Q9743.K52.T7.953" << noTrump << "4S";
        QTest::newRow("no unsupported ace at no trump") << "A9743.K52.T7.953" << noTrump << "4S";
        QTest::newRow("partner's suit") << "83.Q652.KJ4.9753"
                                        << "1H PA PA 1S 2H PA PA PA"
                                        << "8S";
        QTest::newRow("ace and king") << "52.AK73.9642.T53" << spades << "AH";
        QTest::newRow("not away from an ace") << "52.A973.Q642.T53" << spades << "TC";
        QTest::newRow("a singleton for a ruff") << "52.9.Q8642.KT532" << spades << "9H";
        QTest::newRow("never a trump") << "QJ52.KT93.A42.K3" << spades << "3H";
    }
    void openingLeads() {
        QFETCH(QString, west);
        QFETCH(QString, auction);
        QFETCH(QString, lead);
        LocalGame game(boardWithWest(west), {11, 12, 13, 14});
        const QStringList calls = auction.split(u' ');
        for (qsizetype i = 0; i < calls.size(); ++i)
            QCOMPARE(game.playBid((2 + i) % 4, calls.at(i)).refusal, LocalGame::Refusal::None);
        QCOMPARE(game.phase(), LocalGame::Phase::Play);
        QCOMPARE(game.currentPlayer(), 3);
        const CardPtr card = LocalCardPlayer::chooseCard(game.deal());
        QVERIFY(card);
        QCOMPARE(card->toString(), lead);
    }

    // South declares 3NT; the cards played so far, then the card the declaring side must choose.
    void declarerPlay_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<QString>("played");
        QTest::addColumn<QString>("card");
        // West's hearts set up while East holds the diamond ace: only a hold-up cuts them off.
        const QStringList holdUp{"KQ4.42.KQJT3.864", "T752.T85.A96.JT3", "A63.A73.852.AK52",
                                 "J98.KQJ96.74.Q97"};
        QTest::newRow("hold-up, first round") << holdUp << "KH 2H 5H"
                                              << "3H";
        QTest::newRow("hold-up, second round") << holdUp << "KH 2H 5H 3H QH 4H 8H"
                                               << "7H";
        QTest::newRow("hold-up over, the ace") << holdUp << "KH 2H 5H 3H QH 4H 8H 7H JH 4C TH"
                                               << "AH";
        // With the diamond ace South has nine tricks on top: nothing to hold up for.
        const QStringList enough{"KQ4.42.KQJT3.864", "T752.T85.986.JT3", "A63.A73.A52.AK52",
                                 "J98.KQJ96.74.Q97"};
        QTest::newRow("tricks enough, the ace at once") << enough << "KH 2H 5H"
                                                        << "AH";
        // Dummy's doubleton honours are played before South's long suit, or they block it.
        const QStringList blocked{"AKQ2.432.KQ.AKQ2", "876.876.753.9876", "543.A5.A8642.543",
                                  "JT9.KQJT9.JT9.JT"};
        QTest::newRow("unblock: low to the short honours") << blocked << "KH 2H 6H AH"
                                                           << "2D";
    }
    void declarerPlay() {
        QFETCH(QStringList, hands);
        QFETCH(QString, played);
        QFETCH(QString, card);
        LocalGame game(playBoardOf(hands), {11, 12, 13, 14});
        const QStringList calls = QStringLiteral("1N PA 3N PA PA PA").split(u' ');
        for (qsizetype i = 0; i < calls.size(); ++i)
            QCOMPARE(game.playBid((2 + i) % 4, calls.at(i)).refusal, LocalGame::Refusal::None);
        for (const QString& c : played.split(u' '))
            QCOMPARE(game.playCard(game.controllerOf(game.currentPlayer()), c).refusal,
                     LocalGame::Refusal::None);
        QVERIFY(Deal::isInSameTeam(game.currentPlayer(), 2));
        const CardPtr chosen = LocalCardPlayer::chooseCard(game.deal());
        QVERIFY(chosen);
        QCOMPARE(chosen->toString(), card);
    }

    // The declaring side's late play searched over the deals it cannot see, against the usual play
    // on the same boards: every card legal, fewer tricks given away against the exact result.
    void latePlaySearchOverSeededBoards() {
        constexpr quint64 kSeed = 6;
        constexpr qint64 kBoards = 60;
        const auto survey = [](bool search, QString& fault) {
            LocalRobotSurvey::Options options;
            options.exact = true;
            options.move = [search, &fault](LocalGame& game) {
                game.setLatePlaySearch(search);
                if (game.phase() == LocalGame::Phase::Play && fault.isEmpty()) {
                    const CardPtr card = LocalCardPlayer::chooseCard(game.deal(), search);
                    if (!card || !game.deal().cardAllowedToBePlayed(card->color(), card->value(),
                                                                    game.currentPlayer()))
                        fault = QStringLiteral("board %1").arg(game.board().number());
                }
                return game.playRobot();
            };
            return LocalRobotSurvey::play(kSeed, 1, kBoards, options);
        };
        QString fault;
        const LocalRobotSurvey::Figures usual = survey(false, fault);
        const LocalRobotSurvey::Figures searched = survey(true, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        qInfo("declarer's tricks given away a deal: %.2f usual, %.2f searched (%lld of %lld settled); made "
              "%lld, %lld",
              usual.declarerShortfall(), searched.declarerShortfall(), searched.solvedDeals,
              searched.contracts, usual.made, searched.made);
        QVERIFY(searched.solvedDeals >= searched.contracts * 9 / 10);
        QVERIFY(searched.declarerShortfall() <= 0.8);
        QVERIFY(searched.declarerShortfall() < usual.declarerShortfall() - 0.2);
        QVERIFY(searched.made >= usual.made);
    }
};

QTEST_GUILESS_MAIN(TestRobotPlay)
#include "tst_robotplay.moc"
