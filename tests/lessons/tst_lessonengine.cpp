/*
 * Runs short lessons written in LIN text through a LessonEngine and checks three things: the deal
 * it holds, the calls it makes on its stage and the progress it stores. A recording stage stands
 * in for the screen and turns most calls into lines of text, which the tests compare in order.
 * Most tests build an engine through makeEngine, start it and then drive it with next, previous or
 * an answer. The stage and the progress store belong to the test object, so engines built within
 * one test share them, and init() renews both before each test or data row.
 */
#include "lessons/LessonEngine.h"
#include "lessons/LinHelper.h"
#include "model/Hand.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// A full deal in the order South, West, North, East, with the leading 1 making South the dealer.
// The fourth hand is left blank, so East gets the 13 cards the others lack: spades T984, hearts
// 432, diamonds 5432, clubs 32. Many expected rows depend on who holds what, so changing a card
// here changes them too.
const QString kDeal = QStringLiteral("1SAK2HAKQJDAKQCAKQ,SQJ3HT98DJT9CJT98,S765H765D876C7654,");

// Rank first, then suit: value 12 with color 0 gives "AS", value 0 with color 3 gives "2D". Card
// suits are numbered S, H, C, D, which is not the order used for bids.
QString cardText(const Card& card) {
    return QString(QStringLiteral("23456789TJQKA").at(card.value())) +
           QStringLiteral("SHCD").at(card.color());
}

// Pass, double and redouble share one special color and are told apart by value, so they must be
// handled before the suit lookup below, which has only five letters.
QString bidText(const QVBid& bid) {
    if (bid.color() == QVBid::kSpecialColor)
        return bid.value() == QVBid::kPass ? "P" : bid.value() == QVBid::kDouble ? "X" : "R";
    // Bid values start at 0 and suits run C, D, H, S, N, so value 0 with color 4 is written "1N".
    return QString::number(bid.value() + 1) + QStringLiteral("CDHSN").at(bid.color());
}

// Seats count clockwise from North as 0. Any other number gives "-" instead of indexing outside
// the four letters.
QString seatLetter(qint64 seat) {
    return seat >= 0 && seat < 4 ? QString(QStringLiteral("NESW").at(seat)) : QStringLiteral("-");
}

// A file that can't be opened gives an empty string, so a missing fixture shows up as a lesson
// with no commands rather than as a read error.
QString readFixture(const QString& name) {
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes down what the lesson shows, one line per call.
class RecordingStage : public LessonStage {
public:
    QStringList events;
    // The hidden flags, the progress and the layout count keep only their latest value and add no
    // line to the events, so they never disturb a comparison of event lists.
    bool backHidden = false;
    bool nextHidden = false;
    // Stays empty until the engine sets it, which keeps "never told" apart from "told to show".
    std::optional<bool> lessonButtonHidden;
    // Starts at -1 because 0.0 is a real value, shown on the first of several pages.
    double progress = -1;
    int layouts = 0;

    // Matches plain leading text and keeps the order of the calls. "answers" therefore leaves out
    // "cardAnswers:" lines, while "card" would also pick up "cardsBack:" and "cardAnswers:".
    QStringList with(const QString& prefix) const {
        QStringList found;
        for (const QString& e : events)
            if (e.startsWith(prefix))
                found << e;
        return found;
    }

    void resetTable() override { events << "reset"; }
    void showChapterLabel(const QString& text) override { events << "label:" + text; }
    void dealDealt(const DealPtr&, const std::array<bool, 4>&, bool) override { events << "deal"; }
    void cardsMoved(bool) override { events << "moved"; }
    void bidPlayed(const QVBidPtr& bid) override { events << "bid:" + bidText(*bid); }
    void startCards() override { events << "startCards"; }
    void cardPlayed(const CardPtr& card, bool animated) override {
        events << "card:" + cardText(*card) + (animated ? "" : " still");
    }
    void bidsTakenBack(qint64 count) override { events << "bidsBack:" + QString::number(count); }
    void cardsTakenBack(qint64 count, bool) override { events << "cardsBack:" + QString::number(count); }
    // Leaves no trace here; tests read the player to act from the engine instead.
    void currentPlayerChanged(qint64) override {}
    void labelsChanged() override { events << "labels"; }
    // Writes one digit per seat in the order N, E, S, W, so North and South face up gives
    // "faces:1010".
    void facesShown(const std::array<bool, 4>& up) override {
        QString f;
        for (bool b : up)
            f += b ? '1' : '0';
        events << "faces:" + f;
    }
    void cardHighlighted(const Card& card, bool on) override {
        events << "hc:" + cardText(card) + (on ? "+" : "-");
    }
    void suitHighlighted(qint64 suit, qint64 seat, bool on) override {
        events << "hs:" + QString::number(suit) + "@" + seatLetter(seat) + (on ? "+" : "-");
    }
    // Only text shown without links gets a suffix. This lets a test tell a page being replayed
    // from the same page shown for use.
    void showText(const QString& text, bool links) override {
        events << "text:" + text + (links ? "" : " nolinks");
    }
    void showAddedText(const QString& read, const QString& added, bool) override {
        events << "added:" + read + "|" + added;
    }
    void hideText() override { events << "hideText"; }
    void showBiddingBox(qint64 seat) override { events << "box:" + seatLetter(seat); }
    void hideBiddingBox() override {}
    void showAnswers(const QList<LessonAnswerChoice>& choices, bool cards) override {
        QStringList titles;
        for (const LessonAnswerChoice& c : choices)
            titles << c.key + "=" + c.title;
        events << QString(cards ? "cardAnswers:" : "answers:") + titles.join(",");
    }
    void removeAnswers() override { events << "removeAnswers"; }
    void setProgress(double p) override { progress = p; }
    void dressNext(bool nextDeal) override { events << QString(nextDeal ? "next:Next Deal" : "next:next"); }
    void setBackHidden(bool hidden) override { backHidden = hidden; }
    void setNextHidden(bool hidden) override { nextHidden = hidden; }
    void setLessonButtonHidden(bool hidden) override { lessonButtonHidden = hidden; }
    void openPage(const QString& file) override { events << "page:" + file; }
    // The info is written as compact JSON, and QJsonObject keeps its keys sorted, so the expected
    // string can be compared letter by letter.
    void askPracticeDeal(const QString& id, const QJsonObject& info) override {
        events << "practice:" + id + " " +
                      QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
    }
    void wrongAnswer(const QString& title) override { events << "wrong:" + title; }
    void close() override { events << "close"; }
    void layout() override { ++layouts; }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestLessonEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt by init(). Engines are made with a reference to this object, so they must be made
    // after init() and are kept local to a test.
    std::unique_ptr<LinHelper> m_progress;
    QList<qint64> m_reportedStatuses;
    RecordingStage m_stage;

    // Every engine is chapter 3 of "KB1", so the progress checks can use fixed keys. The tags give
    // each deal its index in the store: with {"A", "B"}, B is deal 1. The random source returns
    // one constant, which makes the order of generated answers predictable.
    std::unique_ptr<LessonEngine> makeEngine(const QString& lin, const QString& startDeal,
                                             const QStringList& tags, qint64 randomValue = 0) {
        LessonEngine::Setup setup;
        setup.linString = lin;
        setup.filename = "Chapter 3";
        setup.startDeal = startDeal;
        setup.kursa = "KB1";
        setup.lang = "EN";
        setup.chapterInteger = 3;
        setup.chapterTags = tags;
        return std::make_unique<LessonEngine>(m_stage, *m_progress, setup,
                                              [randomValue] { return randomValue; });
    }
    // One deal "T": the snippet runs after the deal is dealt, up to the first page break.
    std::unique_ptr<LessonEngine> runSnippet(const QString& snippet, qint64 randomValue = 0) {
        // The snippet makes up the first page and "end" the second. A test that answers the
        // snippet's question, or skips it, thus expects the break cursor to go from 1 to 2.
        auto engine =
            makeEngine("qx|T|md|" + kDeal + "|" + snippet + "|pg||nt|end|pg||", "T", {"T"}, randomValue);
        // Each run starts from the deal's first page.
        m_progress->setCursorForLinChapterWithCursor(-1, "KB1", 3, 0);
        engine->start();
        return engine;
    }
    std::unique_ptr<LessonEngine> chapters(const QString& start = "A") {
        return makeEngine(readFixture("chapters.lin"), start, {"A", "B"});
    }

    // Looks only at cards still in hand, so a card already played gives "-", just like one that
    // was never dealt.
    static QString holder(const DealPtr& deal, const QString& card) {
        for (qint64 seat = 0; seat < 4; ++seat)
            for (const CardPtr& c : deal->players()[seat]->cards())
                if (cardText(*c) == card)
                    return seatLetter(seat);
        return "-";
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Emptying the folder keeps
    // progress stored by one row from moving the start of the next.
    void init() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        LinHelper::Parts parts;
        parts.bundleFolder = m_dir.path();
        parts.documentsFolder = m_dir.path();
        parts.language = [] { return std::optional<QString>("EN"); };
        parts.report = [this](qint64 status, const QString&, qint64, qint64) {
            m_reportedStatuses << status;
        };
        m_progress = std::make_unique<LinHelper>(parts);
        m_progress->setupForPlayer(5);
        // Cleared only after the player is set up, so a test that expects no reports at all counts
        // just those made while its lesson runs.
        m_reportedStatuses.clear();
        m_stage = RecordingStage();
    }

    // What the deal holds after the snippet.
    void dealChanges_data() {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("bids");
        QTest::addColumn<QString>("played");
        QTest::addColumn<QString>("state");
        const auto row = [](const char* name, const char* snippet, const char* bids, const char* played,
                            const char* state) {
            QTest::newRow(name) << QString(snippet) << QString(bids) << QString(played) << QString(state);
        };
        // South deals; with PPP1NPPP East declares and South leads.
        row("mb 1C2H", "mb|1C2H", "1C 2H", "", "toAct N");
        row("mb P", "mb|P", "P", "", "toAct W");
        row("mb 1?C", "mb|1?C", "1C", "", "toAct W");
        // South declares here, so the turn passes to West, who leads.
        row("mb 1NPPP", "mb|1NPPP", "1N P P P", "", "1N by S, toAct W");
        row("md 0,,,SA", "md|0,,,SA", "", "", "AS at E");
        row("md 0SQ", "md|0SQ", "", "", "QS at S");
        row("sv B", "sv|B", "", "", "vul A");
        row("sv X", "sv|B|sv|X", "", "", "vul A");
        row("pc S2,S3", "mb|PPP1NPPP|pc|S2,S3", "P P P 1N P P P", "2S 3S", "1N by E, toAct N");
        // A suit letter with no rank plays the lowest card of that suit: West holds the hearts
        // T98, so the 8 follows South's ace.
        row("pc SAH", "mb|PPP1NPPP|pc|SAH", "P P P 1N P P P", "AS 8H", "1N by E, toAct N");
        row("pc 2S blank", "mb|PPP1NPPP|pc|2S ", "P P P 1N P P P", "2S", "1N by E, toAct W");
        // The queen of spades is West's while South is on lead, so nothing is played and the turn
        // stays with South.
        row("pc not held", "mb|PPP1NPPP|pc|SQ", "P P P 1N P P P", "", "1N by E, toAct S");
        // An empty count takes back one bid, and a count above the bids made takes back all of
        // them.
        row("ub empty", "mb|1C2H|ub|", "1C", "", "toAct W");
        row("ub above bids made", "mb|1C2H|ub|5", "", "", "toAct S");
        // Zero takes back one card, so two of the three remain and North is to act again. Nine
        // takes back all three and returns the lead to South.
        row("up 0", "mb|PPP1NPPP|pc|S2S3S5|up|0", "P P P 1N P P P", "2S 3S", "1N by E, toAct N");
        row("up 9 after three", "mb|PPP1NPPP|pc|S2S3S5|up|9", "P P P 1N P P P", "", "1N by E, toAct S");
    }
    void dealChanges() {
        QFETCH(QString, snippet);
        QFETCH(QString, bids);
        QFETCH(QString, played);
        QFETCH(QString, state);
        auto engine = runSnippet(snippet);
        const DealPtr deal = engine->deal();
        QStringList made;
        for (const QVBidPtr& bid : deal->playedBids())
            made << bidText(*bid);
        QCOMPARE(made.join(' '), bids);
        QStringList cards;
        for (const CardPtr& card : deal->playedCards())
            cards << cardText(*card);
        QCOMPARE(cards.join(' '), played);
        QStringList facts;
        // The contract is turned back into a bid so that bidText() can write it. Without a
        // contract only the player to act is listed.
        if (deal->contract())
            facts << bidText(QVBid(deal->contract()->value(), deal->contract()->color(), -1, false)) +
                         " by " + seatLetter(deal->declarant());
        facts << "toAct " + seatLetter(engine->currentPlayer());
        // These two forms replace the usual facts, so rows about a card or the vulnerability don't
        // also check the turn.
        if (state.contains(" at "))
            facts = QStringList{state.left(2) + " at " + holder(deal, state.left(2))};
        if (state.startsWith("vul"))
            facts = QStringList{QString("vul ") + deal->vulnerability()};
        QCOMPARE(facts.join(", "), state);
        QCOMPARE(deal->currentPlayer(), engine->currentPlayer());
        // Whatever the snippet moved, played or took back, the cards played and the cards held
        // must still add up to a full pack, with none lost or doubled.
        QCOMPARE(qint64(deal->playedCards().size() +
                        [&] {
                            qint64 held = 0;
                            for (const HandPtr& hand : deal->players())
                                held += hand->cards().size();
                            return held;
                        }()),
                 qint64(52));
    }

    // What the stage is told by the snippet (events with the prefix).
    void stageEvents_data() {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("sk NS") << "sk|NS"
                               << "faces" << QStringList{"faces:1010"};
        QTest::newRow("sk empty") << "sk|"
                                  << "faces" << QStringList{"faces:1111"};
        QTest::newRow("sk 0") << "sk|0"
                              << "faces" << QStringList{"faces:0000"};
        QTest::newRow("sv X refreshes labels") << "sv|X"
                                               << "labels" << QStringList{"labels"};
        QTest::newRow("1NPPP then pc: no new contract") << "mb|1NPPP|pc|SA"
                                                        << "startCards" << QStringList();
        // East declares, so West is dummy. After South's lead the fourth digit, West's, turns to 1
        // while South stays face up.
        QTest::newRow("dummy face up after the lead") << "sk|S|mb|PPP1NPPP|pc|SA"
                                                      << "faces" << QStringList{"faces:0010", "faces:0011"};
        QTest::newRow("at table of contents") << "nt|Old|at|^E@2x^*GT,y^*N"
                                              << "added" << QStringList();
        QTest::newRow("at ^d{ dims the page") << "nt|Old|at|^d{x"
                                              << "added" << QStringList{"added:Old|"};
        QTest::newRow("at adds cleaned text") << "nt|Old|at| @h"
                                              << "added" << QStringList{"added:Old|\u2665\uFE0F"};
        QTest::newRow("hs one character") << "hs|S"
                                          << "hs" << QStringList();
        QTest::newRow("hs SS") << "hs|SS"
                               << "hs" << QStringList{"hs:0@S+"};
        // Letters are read in pairs of seat and suit: "NHSS" is North's hearts, then South's
        // spades. A single letter forms no pair and lights nothing.
        QTest::newRow("hs NHSS, ls") << "hs|NHSS|ls|WD"
                                     << "hs" << QStringList{"hs:1@N+", "hs:0@S+", "hs:3@W-"};
        // Suit before rank and rank before suit both name the same two cards.
        QTest::newRow("hc SAK and ASKS") << "hc|SAK|lc|ASKS"
                                         << "hc" << QStringList{"hc:AS+", "hc:KS+", "hc:AS-", "hc:KS-"};
        QTest::newRow("ub above bids made") << "mb|1C|ub|3"
                                            << "bidsBack" << QStringList{"bidsBack:1"};
        QTest::newRow("ah") << "ah|Intro"
                            << "label" << QStringList{"label:Chapter 3 - Intro"};
        QTest::newRow("of") << "of|page.html"
                            << "page" << QStringList{"page:page.html"};
        QTest::newRow("pd asked once, lesson runs on")
            << "pd|12|nt|after"
            << "practice"
            << QStringList{
                   R"(practice:KB1-3-12 {"chapter":3,"dealIndex":0,"kursa":"KB1","lang":"EN","numDealInChapter":1})"};
        // Ace, king and queen make 4 + 3 + 2 = 9 points. The random value 2 puts two lower numbers
        // before it, so the five choices run from 7 to 11.
        QTest::newRow("points question") << "lb|*pHow many?^^^SAKHQ"
                                         << "answers" << QStringList{"answers:1=7,2=8,3=9,4=10,5=11"};
        QTest::newRow("card question")
            << "lb|*cWhich?^^SA^SAKHQ"
            << "cardAnswers" << QStringList{"cardAnswers:1=A\u2660\uFE0F,2=K\u2660\uFE0F,3=Q\u2665\uFE0F"};
        QTest::newRow("short question value") << "lb|*m"
                                              << "text" << QStringList{"text:"};
    }
    void stageEvents() {
        QFETCH(QString, snippet);
        QFETCH(QString, prefix);
        QFETCH(QStringList, events);
        // The 2 matters only to the points question, whose expected choices depend on it.
        auto engine = runSnippet(snippet, 2);
        QCOMPARE(m_stage.with(prefix), events);
    }

    void pageBreaksAndDeals() {
        auto engine = chapters();
        engine->start();
        // Break cursors count page breaks through the whole chapter, not per deal, which is why
        // deal B opens at 3 further down.
        QCOMPARE(engine->breakCursor(), 1);
        QCOMPARE(m_stage.progress, 0.0);
        QVERIFY(m_stage.backHidden);
        QCOMPARE(m_progress->getCursorForLinDeal("KB1", 3, 0), 1);
        // Status 1 means begun and 2 finished. A finished deal has its cursor set back to -1, as
        // the checks after the deal change show.
        QCOMPARE(m_progress->getStatusForLinDeal("KB1", 3, 0), 1);

        engine->onNext();
        QCOMPARE(engine->breakCursor(), 2);
        QCOMPARE(m_stage.progress, 1.0);
        QCOMPARE(m_stage.with("next"), QStringList{"next:Next Deal"});
        QVERIFY(!m_stage.backHidden);

        // The next deal's "qx" finishes A and restarts the lesson at B.
        engine->onNext();
        QCOMPARE(engine->startDeal(), "B");
        QCOMPARE(engine->currentSpill(), "B");
        QCOMPARE(engine->breakCursor(), 3);
        QCOMPARE(m_stage.with("next"), (QStringList{"next:Next Deal", "next:next"}));
        QCOMPARE(m_progress->getStatusForLinDeal("KB1", 3, 0), 2);
        QCOMPARE(m_progress->getCursorForLinDeal("KB1", 3, 0), -1);
        QCOMPARE(m_progress->getCursorForLinDeal("KB1", 3, 1), 3);
        QCOMPARE(m_stage.with("answers"), QStringList{"answers:1=one,2=two,3=three"});

        // Buttons count from 0 but linMAnswer() from 1, so a stored 3 is button 2. A wrong answer
        // leaves the question open.
        engine->answerButton(1);
        QCOMPARE(m_stage.with("wrong"), QStringList{"wrong:Wrong answer"});
        QCOMPARE(engine->linMAnswer(), 3);
        // The right answer runs on to the last page break: the lesson ends at once.
        engine->answerButton(2);
        QVERIFY(engine->isClosed());
        QCOMPARE(m_stage.events.last(), "close");
        QCOMPARE(m_progress->getStatusForLinChapter("KB1", 3), 2);
        QCOMPARE(m_progress->getStatusForLinDeal("KB1", 3, 1), 2);
        QCOMPARE(m_progress->getCursorForLinDeal("KB1", 3, 1), -1);
        QVERIFY(!m_reportedStatuses.isEmpty());
        QCOMPARE(m_reportedStatuses.last(), 2);
    }

    void loadChapterPositions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("cursor");
        QTest::addColumn<qint64>("breakCursor");
        QTest::addColumn<qint64>("numStep");
        QTest::newRow("A") << "A" << qint64(0) << qint64(0) << qint64(2);
        QTest::newRow("B") << "B" << qint64(8) << qint64(2) << qint64(2);
        // An unknown name runs past all 13 commands and 4 page breaks, and a step count of -1
        // marks that no such deal was found.
        QTest::newRow("unknown") << "Z" << qint64(13) << qint64(4) << qint64(-1);
    }
    void loadChapterPositions() {
        QFETCH(QString, name);
        auto engine = chapters();
        engine->loadLin();
        engine->loadChapter(name);
        QTEST(engine->cursor(), "cursor");
        QTEST(engine->breakCursor(), "breakCursor");
        QTEST(engine->numStep(), "numStep");
        QCOMPARE(engine->linCmds().size(), 13);
        QCOMPARE(engine->linCmds()[8].cmd, "qx");
    }

    void finishedDealStaysFinished() {
        // Starting a deal normally records status 1; a deal already at 2 must not fall back to it.
        m_progress->setStatusForLinDeal(2, "KB1", 3, 1, 2);
        auto engine = chapters("B");
        engine->start();
        QCOMPARE(m_progress->getStatusForLinDeal("KB1", 3, 1), 2);
    }

    void nextGivesUpTheQuestion_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("bid") << "lb|*bYour bid?^^1N" << QStringList{"hideText"};
        QTest::newRow("card") << "lb|*cYour card?^^SA^SAK" << QStringList{"removeAnswers", "hideText"};
        QTest::newRow("multiple") << "lb|*mPick^a~b^1" << QStringList{"removeAnswers"};
        QTest::newRow("yes or no") << "lb|*yRight?^^y" << QStringList{"removeAnswers"};
    }
    void nextGivesUpTheQuestion() {
        QFETCH(QString, question);
        QFETCH(QStringList, events);
        auto engine = runSnippet(question);
        QVERIFY(engine->linAnswerBid() || engine->linAnswerCard() || engine->linMAnswer());
        m_stage.events.clear();
        engine->onNext();
        QVERIFY(!engine->linAnswerBid() && !engine->linAnswerCard() && !engine->linMAnswer());
        // Compares only the first events, because the next page adds its own after the question is
        // cleared away.
        QCOMPARE(m_stage.events.mid(0, events.size()), events);
        QCOMPARE(engine->breakCursor(), 2);
    }

    void answers() {
        // The right card is given in lower case and still matches the king, at index 1. Index 0 is
        // a wrong card and 7 lies beyond the list; both count as wrong answers and keep the
        // question open.
        auto engine = runSnippet("lb|*cWhich?^^sk^SAKQ");
        engine->cardAnswer(0);
        engine->cardAnswer(7);
        QCOMPARE(m_stage.with("wrong").size(), 2);
        engine->cardAnswer(1);
        QVERIFY(!engine->linAnswerCard());
        QCOMPARE(engine->breakCursor(), 2);

        engine = runSnippet("lb|*bYour bid?^^x");
        QCOMPARE(m_stage.with("box"), QStringList{"box:S"});
        engine->bidAnswer(QVBid(QVBid::kPass, QVBid::kSpecialColor, 2, false));
        QVERIFY(engine->linAnswerBid());
        engine->bidAnswer(QVBid(QVBid::kDouble, QVBid::kSpecialColor, 2, false));
        QVERIFY(!engine->linAnswerBid());

        // 9 points: a random 2 puts the right count on the third button.
        engine = runSnippet("lb|*pPoints?^^^SAKHQ", 2);
        QCOMPARE(engine->linAnswerTexts(), (QStringList{"7", "8", "9", "10", "11"}));
        engine->answerButton(3);
        QVERIFY(engine->linMAnswer());
        engine->answerButton(2);
        QVERIFY(!engine->linMAnswer());
        QCOMPARE(engine->breakCursor(), 2);
    }

    void previousReplaysToThePageBefore() {
        // The extra page break at the end keeps page three from being the last one, where pressing
        // next would close the lesson.
        const QString lin = "qx|T|md|" + kDeal + "|nt|one|pg||mb|1C|nt|two|pg||mb|1H|at| three|pg||pg||";
        auto engine = makeEngine(lin, "T", {"T"});
        engine->start();
        engine->onNext();
        engine->onNext();
        QCOMPARE(engine->breakCursor(), 3);
        m_stage.events.clear();
        engine->onPrevious();
        QCOMPARE(engine->breakCursor(), 2);
        QCOMPARE(engine->displayTxt(), "two");
        // Only page two's 1C remains; the 1H made on page three is gone.
        QCOMPARE(engine->deal()->playedBids().size(), 1);
        // Replayed without links or animation, then the page is shown once more with its links.
        QVERIFY(m_stage.events.contains("text:two nolinks"));
        QCOMPARE(m_stage.events.last(), "text:two");
        QVERIFY(!engine->disableLinAnimations());
        // Going back is no end of the deal: it stays begun, kept at the page shown, and resumes there.
        QCOMPARE(m_progress->getStatusForLinDeal("KB1", 3, 0), 1);
        QCOMPARE(m_progress->getCursorForLinDeal("KB1", 3, 0), 2);
        auto resumed = makeEngine(lin, "T", {"T"});
        resumed->start();
        QCOMPARE(resumed->breakCursor(), 2);
        QCOMPARE(resumed->displayTxt(), "two");
    }

    void replayEqualsPressingNext() {
        const QString lin = readFixture("chapters.lin");
        auto pressed = makeEngine(lin, "A", {"A", "B"});
        pressed->start();
        pressed->onNext();
        QCOMPARE(m_progress->getCursorForLinDeal("KB1", 3, 0), 2);
        // Starts from the cursor 2 that the first engine stored, so it must run to that page by
        // itself. Both engines write to one stage, so their states are compared and not the
        // events.
        auto replayed = makeEngine(lin, "A", {"A", "B"});
        replayed->start();
        QCOMPARE(replayed->breakCursor(), pressed->breakCursor());
        QCOMPARE(replayed->cursor(), pressed->cursor());
        QCOMPARE(replayed->displayTxt(), pressed->displayTxt());
        QCOMPARE(replayed->deal()->playedBids().size(), pressed->deal()->playedBids().size());
        QCOMPARE(replayed->currentPlayer(), pressed->currentPlayer());
    }

    void storedCursorNeverMetStopsOnTheLastPage() {
        // The lesson has only 4 page breaks, so a stored 40 is never reached. The replay must then
        // stop at the last page without closing the lesson or marking the chapter.
        m_progress->setCursorForLinChapterWithCursor(40, "KB1", 3, 1);
        auto engine = chapters("B");
        engine->start();
        QVERIFY(!engine->isClosed());
        QCOMPARE(m_progress->getStatusForLinChapter("KB1", 3), 0);
        QCOMPARE(engine->breakCursor(), 4);
        QVERIFY(m_stage.layouts > 0);
    }

    void unknownStartOrEmptyLessonClosesUnrecorded_data() {
        QTest::addColumn<QString>("lin");
        QTest::addColumn<QString>("start");
        QTest::newRow("unknown start tag") << readFixture("chapters.lin") << "Z";
        QTest::newRow("empty lesson") << ""
                                      << "A";
    }
    void unknownStartOrEmptyLessonClosesUnrecorded() {
        QFETCH(QString, lin);
        QFETCH(QString, start);
        auto engine = makeEngine(lin, start, {"A", "B"});
        engine->start();
        QVERIFY(engine->isClosed());
        QCOMPARE(m_stage.with("close").size(), 1);
        QCOMPARE(m_progress->getStatusForLinChapter("KB1", 3), 0);
        QVERIFY(m_reportedStatuses.isEmpty());
    }

    void onePageDealShowsComplete() {
        auto engine = makeEngine("qx|T|nt|only|pg||qx|U|pg||", "T", {"T", "U"});
        engine->start();
        // With a single page, the first page is also the last, so progress is full rather than
        // 0.0.
        QCOMPARE(m_stage.progress, 1.0);
        QCOMPARE(m_stage.with("next"), QStringList{"next:Next Deal"});
    }

    void pageIsOnePass() {
        // Joins 200 text commands with no page break between them. They must all run before the
        // first stop and cause one layout, not one per command.
        auto engine = runSnippet(QStringList(200, "nt|x").join('|'));
        QCOMPARE(engine->breakCursor(), 1);
        QCOMPARE(m_stage.layouts, 1);
    }
};

// Provides a main() without a GUI application, which is enough because the stage draws nothing.
// The include below it is needed since a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestLessonEngine)
#include "tst_lessonengine.moc"
