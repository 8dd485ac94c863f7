/*
 * Checks the shipped lesson course and glossary for faults a player would run into. One
 * data-driven test reads each chapter's contents, practice deals, page and description; another
 * plays each lesson deal through LessonEngine with a stage that draws nothing, then holds the
 * result against the chapter's text. The check functions above the class return an empty string
 * when all is well and otherwise the fault, so comparing with QString() prints the reason.
 * Practice deals are judged through the local server's lesson book, not through the engine.
 */
#include "engine/LocalLessonBook.h"
#include "lessons/LessonEngine.h"
#include "lessons/LessonPage.h"
#include "lessons/LessonStage.h"
#include "lessons/Lexicon.h"
#include "lessons/LinCourse.h"
#include "lessons/LinHelper.h"
#include "lessons/LinReader.h"
#include "model/Card.h"
#include "model/Contract.h"
#include "model/Deal.h"
#include "model/Hand.h"
#include "model/QVBid.h"
#include "model/ServerDealState.h"
#include "platform/QVLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>

using namespace qv;

namespace {

const QString kBundle = QStringLiteral(":/lessons/SW.bundle");
constexpr int kChapters = 11;
// The least number of lesson deals a chapter must have; more are allowed.
constexpr int kLessonDeals = 8;

// Gives nullopt for a chapter that cannot be read: chapters() fails on it, while deals_data()
// makes no rows for it.
std::optional<QString> chapterText(int chapter) {
    return LinCourse::readChapter(kBundle, QStringLiteral("KB1"), QStringLiteral("EN"), chapter);
}

// Draws nothing; the lint reads the engine's state instead.
class SilentStage : public LessonStage {
public:
    void resetTable() override {}
    void showChapterLabel(const QString&) override {}
    void dealDealt(const DealPtr&, const std::array<bool, 4>&, bool) override {}
    void cardsMoved(bool) override {}
    void bidPlayed(const QVBidPtr&) override {}
    void startCards() override {}
    void cardPlayed(const CardPtr&, bool) override {}
    void bidsTakenBack(qint64) override {}
    void cardsTakenBack(qint64, bool) override {}
    void currentPlayerChanged(qint64) override {}
    void labelsChanged() override {}
    void facesShown(const std::array<bool, 4>&) override {}
    void cardHighlighted(const Card&, bool) override {}
    void suitHighlighted(qint64, qint64, bool) override {}
    void showText(const QString&, bool) override {}
    void showAddedText(const QString&, const QString&, bool) override {}
    void hideText() override {}
    void showBiddingBox(qint64) override {}
    void hideBiddingBox() override {}
    void showAnswers(const QList<LessonAnswerChoice>&, bool) override {}
    void removeAnswers() override {}
    void setProgress(double) override {}
    void dressNext(bool) override {}
    void setBackHidden(bool) override {}
    void setNextHidden(bool) override {}
    void setLessonButtonHidden(bool) override {}
    void openPage(const QString&) override {}
    void askPracticeDeal(const QString& id, const QJsonObject&) override { practices << id; }
    void wrongAnswer(const QString& title) override { wrong << title; }
    void close() override {}
    void layout() override {}

    QStringList practices;
    // Titles of the wrong answers the engine reported. deals() answers from the engine's own key,
    // so one entry here means that key and the engine's judgement disagree.
    QStringList wrong;
};

// The commands of one deal: from its "qx" to the next.
QList<LinCommand> dealCommands(const QList<LinCommand>& all, const QString& tag) {
    QList<LinCommand> found;
    bool inside = false;
    for (const LinCommand& command : all) {
        // Each "qx" decides anew whether the commands after it belong to the deal, and is itself
        // left out. For tag B, a "qx" of A gives false, that of B true and that of C false again.
        // An unknown tag gives an empty list.
        if (command.cmd == QLatin1String("qx"))
            inside = LinReader::dealTag(command.value) == tag;
        else if (inside)
            found << command;
    }
    return found;
}

// Counts one letter for each call and ignores the level digits: "1Cp1NTpp" gives C, P, N, P, P, so
// 5, as T is not in the set. Upper-casing first lets a small p count as a pass.
qint64 bidCount(const QString& value) {
    qint64 count = 0;
    for (const QChar c : value.toUpper())
        if (QStringLiteral("CDHSNPXR").contains(c))
            ++count;
    return count;
}

// Replays the played cards over the dealt hands: every card held and following suit when it can.
QString checkPlay(const DealPtr& dealt, const QList<CardPtr>& played) {
    std::array<QList<std::pair<qint64, qint64>>, 4> hands;
    for (int seat = 0; seat < 4; ++seat)
        for (const CardPtr& card : dealt->players().at(seat)->cards())
            hands[size_t(seat)] << std::pair{card->value(), card->color()};
    // A card leaves its hand once it has been checked, so a card played twice is reported as not
    // held the second time.
    for (qsizetype i = 0; i < played.size(); ++i) {
        const CardPtr& card = played.at(i);
        auto& hand = hands[size_t(card->player())];
        if (!hand.contains(std::pair{card->value(), card->color()}))
            return QStringLiteral("card %1 not held").arg(i);
        // The card that led this trick: for card 6, 6 - 6 % 4 is 4, the first card of the second
        // trick.
        const CardPtr& led = played.at(i - i % 4);
        if (card->color() != led->color())
            for (const auto& held : hand)
                if (held.second == led->color())
                    return QStringLiteral("card %1 does not follow suit").arg(i);
        hand.removeOne(std::pair{card->value(), card->color()});
    }
    return {};
}

// Every trick after the first is led by the winner of the one before: the highest card of the
// suit led, or the highest trump. The first lead, after an auction, is the declarer's left-hand
// opponent's.
QString checkLeads(const std::optional<Contract>& contract, const QList<CardPtr>& played) {
    // Bids and cards number the suits differently, hence the conversion. No trump is bid colour 4
    // and falls outside the range, and -1 then matches no card, so only the suit led can win.
    const qint64 trump = contract && contract->color() >= 0 && contract->color() <= 3
                             ? QVBid::bidColorToCardColor(contract->color())
                             : -1;
    // Seats run 0 to 3 clockwise from North, so the left-hand opponent is the next number, and
    // declarer 3 wraps to 0. A deal without a contract has no declarer to check against.
    if (contract && !played.isEmpty() && played.first()->player() != (contract->declarant() + 1) % 4)
        return QStringLiteral("the opening lead is not the declarer's left-hand opponent's");
    // A trick is checked only when a card follows it. With 52 cards the last round is first = 44,
    // which looks at card 48; the thirteenth trick has no next lead.
    for (qsizetype first = 0; first + 4 < played.size(); first += 4) {
        const CardPtr* winner = &played[first];
        for (qsizetype i = first + 1; i < first + 4; ++i) {
            const Card& c = *played.at(i);
            const Card& w = **winner;
            // Against the winner so far, a card of the same suit wins by rank and a card of
            // another suit only as a trump. A discard matches neither case, and once a trump is
            // winning only a higher trump beats it.
            const bool beats = c.color() == w.color() ? c.value() > w.value() : c.color() == trump;
            if (beats)
                winner = &played[i];
        }
        if (played.at(first + 4)->player() != (*winner)->player())
            return QStringLiteral("trick %1 is led by another than the winner of the one before")
                .arg(first / 4 + 2);
    }
    return {};
}

// A 1NT opening is the course's: 15 to 17 points and a balanced hand.
QString checkNoTrumpOpening(const DealPtr& dealt, const QList<QVBidPtr>& calls) {
    for (const QVBidPtr& call : calls) {
        // Calls from kPass up are not bids, so passes before the opening are skipped. The first
        // real bid ends the function in every case, so a later 1NT is not judged.
        if (call->value() >= QVBid::kPass)
            continue;
        // Levels count from 0 and colour 4 is no trump, so value 0 with colour 4 is 1NT. Another
        // opening has nothing to check here.
        if (call->value() != 0 || call->color() != 4)
            return {};
        qint64 points = 0;
        std::array<int, 4> lengths{};
        for (const CardPtr& card : dealt->players().at(call->player())->cards()) {
            // Card values run from 0 for a two to 12 for an ace, so subtracting 8 gives jack 1,
            // queen 2, king 3 and ace 4. The ten gives 0, and lower cards are held at 0.
            points += std::max<qint64>(0, card->value() - 8);
            ++lengths[size_t(card->color())];
        }
        const auto doubletons = std::count(lengths.begin(), lengths.end(), 2);
        // With 13 cards, no suit under two cards and at most one doubleton, only 4-3-3-3, 4-4-3-2
        // and 5-3-3-2 remain. A 5-4-2-2 hand has two doubletons and fails.
        const bool balanced = *std::min_element(lengths.begin(), lengths.end()) >= 2 && doubletons <= 1;
        if (points < 15 || points > 17 || !balanced)
            return QStringLiteral("1NT opened with %1 points%2")
                .arg(points)
                .arg(balanced ? "" : ", unbalanced");
        return {};
    }
    return {};
}

// Whether the calls make a legal auction from the dealer: each in turn, each bid higher than the last
// one, a double only of an opponent's undoubled bid, a redouble only of an opponent's double.
QString auctionFault(const QList<QVBidPtr>& calls, QChar dealer) {
    qint64 seat = QStringLiteral("NESW").indexOf(dealer);
    // Starts below 0, the rank of the lowest bid, so any first bid is high enough.
    qint64 highest = -1;
    qint64 lastBidder = -1;
    qint64 doubled = 0; // 0 none, 1 doubled, 2 redoubled
    qint64 lastDoubler = -1;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QVBid& bid = *calls.at(i);
        if (bid.player() != seat)
            return QStringLiteral("call %1 out of turn").arg(i);
        // Partners sit two seats apart, so an odd distance means an opponent. The remainder can be
        // -1 as well as 1, hence the test against 0. Before the first bid there is nobody to
        // double, which the first condition covers.
        const bool opponent = lastBidder >= 0 && (lastBidder - seat) % 2 != 0;
        if (bid.value() == QVBid::kDouble) {
            if (!opponent || doubled != 0)
                return QStringLiteral("call %1 doubles wrongly").arg(i);
            doubled = 1;
            lastDoubler = seat;
        } else if (bid.value() == QVBid::kRedouble) {
            // A redouble answers the double rather than the bid, so the side is measured from the
            // seat that doubled. A state of 1 means lastDoubler has been set.
            if (doubled != 1 || (lastDoubler - seat) % 2 == 0)
                return QStringLiteral("call %1 redoubles wrongly").arg(i);
            doubled = 2;
        } else if (bid.value() < QVBid::kPass) {
            // Five denominations a level make one rising scale: 1NT is 0 * 5 + 4 = 4 and the
            // lowest bid at the two level is 5. An equal rank is refused too.
            const qint64 rank = bid.value() * 5 + bid.color();
            if (rank <= highest)
                return QStringLiteral("call %1 is insufficient").arg(i);
            highest = rank;
            lastBidder = seat;
            // A new bid clears the double or redouble of the one before, so it can be doubled in
            // its turn.
            doubled = 0;
        }
        seat = (seat + 1) % 4;
    }
    // Says nothing of whether the auction has ended; expertAuction asks that separately.
    return {};
}

// The expert's auction of a practice deal read back as the client reads a commented deal: a legal
// auction that is over, its contract and declarer those of the book.
QString expertAuction(const local::LocalLessonBook::Entry& entry) {
    // The entry must have a board, as the result of board() is used unchecked here and in
    // expertSeats; chapters() verifies it before calling either.
    ServerDealState state;
    state.setDealer(entry.dealer);
    state.setDistribution(local::LocalLessonBook::board(entry)->distribution());
    state.setPlayedBids(local::LocalLessonBook::bidList(entry));
    const DealPtr deal = Deal::fromServerDealState(state, true);
    // The calls are checked for legality first, so that the contract and declarer are worked out
    // only from a sound auction.
    if (const QString fault = auctionFault(deal->playedBids(), entry.dealer); !fault.isEmpty())
        return fault;
    if (!deal->bidsFinished())
        return QStringLiteral("auction not over");
    const std::optional<Contract> contract = deal->getContractFromBids();
    if (!contract || contract->toServerString() != entry.contract)
        return QStringLiteral("contract %1").arg(contract ? contract->toServerString() : QString());
    if (QStringLiteral("NESW").at(contract->declarant()) != entry.declarer)
        return QStringLiteral("declarer");
    return {};
}

// What a practice deal's lead-in says of the seats, the player being South: who opens and who
// plays the contract ("N", "S" or "EW"), empty where it says nothing of it.
std::pair<QString, QString> leadInSeats(const QString& leadIn) {
    // The order of these tests matters: "opponents open" also contains the word "open" and would
    // be taken for South if that came first. The word boundaries keep "opens" and "opening" from
    // matching the last pattern.
    QString opener;
    if (leadIn.contains(QStringLiteral("partner opens")) ||
        leadIn.contains(QStringLiteral("partner's opening")))
        opener = QStringLiteral("N");
    else if (leadIn.contains(QStringLiteral("opponents open")))
        opener = QStringLiteral("EW");
    else if (leadIn.contains(QRegularExpression(QStringLiteral("\\bopen\\b"))))
        opener = QStringLiteral("S");
    QString declarer;
    // Tested first because the pattern below also matches "play the contract" inside this phrase.
    if (leadIn.contains(QStringLiteral("opponents play the contract")))
        declarer = QStringLiteral("EW");
    else if (leadIn.contains(
                 QRegularExpression(QStringLiteral("play the contract|make your contract|you are South"))))
        declarer = QStringLiteral("S");
    return {opener, declarer};
}

// The seats that open and declare the expert's auction of a practice deal.
std::pair<QChar, QChar> expertSeats(const local::LocalLessonBook::Entry& entry) {
    ServerDealState state;
    state.setDealer(entry.dealer);
    state.setDistribution(local::LocalLessonBook::board(entry)->distribution());
    state.setPlayedBids(local::LocalLessonBook::bidList(entry));
    const DealPtr deal = Deal::fromServerDealState(state, true);
    QChar opener;
    // The opener is the first seat to make a real bid. The declarer comes from the book, which
    // expertAuction has already matched with the auction.
    for (const QVBidPtr& call : deal->playedBids())
        if (call->value() < QVBid::kPass) {
            opener = QStringLiteral("NESW").at(call->player());
            break;
        }
    return {opener, entry.declarer};
}

} // namespace

// The course shipped with the client, read as the lesson screens read it.
class TestCourseContent : public QObject {
    Q_OBJECT

    QTemporaryDir m_documents;

    std::unique_ptr<LinHelper> progress() {
        LinHelper::Parts parts;
        // Progress goes to a temporary folder that lasts as long as the test object and is shared
        // by all lesson rows.
        parts.documentsFolder = m_documents.path();
        parts.language = [] { return std::optional<QString>(QStringLiteral("EN")); };
        parts.report = [](qint64, const QString&, qint64, qint64) {};
        auto helper = std::make_unique<LinHelper>(parts);
        helper->setupForPlayer(1);
        return helper;
    }

private Q_SLOTS:
    void chapters_data() {
        QTest::addColumn<int>("chapter");
        for (int chapter = 1; chapter <= kChapters; ++chapter)
            QTest::newRow(qPrintable(QStringLiteral("kap%1").arg(chapter))) << chapter;
    }

    // Contents, tags, practice deals and the introduction page of each chapter; every chapter the
    // home screen lists ships.
    void chapters() {
        QFETCH(int, chapter);
        const std::optional<QString> read = chapterText(chapter);
        QVERIFY(read);
        const QString text = *read;
        LinReader::TableOfContents contents = LinReader::tableOfContents(text);
        QVERIFY(!contents.deals.isEmpty());
        // The first entry is not one of the chapter's items, so it is dropped. All three lists
        // lose it together, since the loop below pairs them by index.
        contents.deals.removeFirst();
        contents.chapters.removeFirst();
        contents.types.removeFirst();
        QCOMPARE(contents.types.count(LinReader::kTypeIntroduction), 1);
        QVERIFY(contents.types.count(LinReader::kTypeOther) >= kLessonDeals);
        QVERIFY(contents.types.count(LinReader::kTypePracticeDeal) >= 1);
        // Tags must be unique within a chapter: dealCommands picks a deal by its tag and would
        // join two deals that share one.
        QCOMPARE(QSet<QString>(contents.chapters.begin(), contents.chapters.end()).size(),
                 contents.chapters.size());

        QStringList qxTags;
        for (const LinCommand& command : LinReader::commands(text))
            if (command.cmd == QLatin1String("qx"))
                qxTags << LinReader::dealTag(command.value);
        for (qsizetype i = 0; i < contents.types.size(); ++i) {
            const QString tag = contents.chapters.at(i);
            // The introduction is a page rather than a deal, so no "qx" is looked for; the page
            // itself is read further down.
            if (contents.types.at(i) == LinReader::kTypeIntroduction)
                continue;
            QVERIFY2(qxTags.contains(tag), qPrintable(tag));
            const bool practice = contents.types.at(i) == LinReader::kTypePracticeDeal;
            const std::optional<QString> value = LinReader::trainingDealIndex(text, tag);
            // A training index must exist for the practice deals and for nothing else, so a lesson
            // deal that carries one fails as well.
            QCOMPARE(value.has_value(), practice);
            // The local server deals every practice deal the course starts.
            if (value) {
                const auto entry = local::LocalLessonBook::find(
                    LinCourse::practiceChapterID(QStringLiteral("KB1"), chapter, *value));
                QVERIFY2(entry && local::LocalLessonBook::board(*entry), qPrintable(*value));
                QVERIFY(!entry->commentsBids.isEmpty() && !entry->commentsCards.isEmpty());
                QCOMPARE(expertAuction(*entry), QString());
                // Its lead-in tells the player the seats the deal gives.
                QString leadIn;
                // The lead-in may be spread over several "nt" commands, so they are joined before
                // phrases are searched for.
                for (const LinCommand& command : dealCommands(LinReader::commands(text), tag))
                    if (command.cmd == QLatin1String("nt"))
                        leadIn += command.value;
                const auto [opener, declarer] = leadInSeats(leadIn);
                const auto [opened, declared] = expertSeats(*entry);
                // The lead-in may name a side, so the deal's single seat has to be among its
                // letters: E passes for "EW". An empty string means the text makes no claim.
                QVERIFY2(opener.isEmpty() || opener.contains(opened), qPrintable(leadIn));
                QVERIFY2(declarer.isEmpty() || declarer.contains(declared), qPrintable(leadIn));
            }
        }

        QVERIFY(LinCourse::isPlainName(contents.lessonFile));
        const std::optional<QString> page =
            LinCourse::readPage(kBundle, QStringLiteral("KB1"), QStringLiteral("EN"), contents.lessonFile);
        QVERIFY2(page, qPrintable(contents.lessonFile));
        // The page may use only these keys and, below, only these pictures, so a misspelt one in
        // the content fails here with its name.
        static const QStringList keys{"page_title", "title", "text", "centered-text", "image"};
        static const QStringList pictures{"s-24-2c", "h-24-2c", "d-24-2c", "c-24-2c"};
        for (const LessonPage::Line& line : LessonPage::parse(*page)) {
            QVERIFY2(keys.contains(line.key), qPrintable(line.key));
            if (line.key == QLatin1String("image"))
                for (const QString& name : LessonPage::imageNames(line.value))
                    QVERIFY2(pictures.contains(name), qPrintable(name));
        }

        // The description file names the chapter's real contents.
        QFile file(kBundle + QStringLiteral("/linChaptersDescr.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A missing level in this path yields an empty object rather than an error, so a chapter
        // without a description is caught by the theme check below.
        const QJsonObject entry = QJsonDocument::fromJson(file.readAll())
                                      .object()["EN"]
                                      .toObject()["KB1"]
                                      .toObject()[QStringLiteral("chapter %1").arg(chapter)]
                                      .toObject();
        QVERIFY(!entry.value("theme").toString().trimmed().isEmpty());
        QStringList items;
        for (const QJsonValue& item : entry.value("items").toArray())
            items << item.toString();
        // Order counts as well as wording: the items must follow the chapter's own contents one by
        // one.
        QCOMPARE(items, contents.deals);
    }

    // Each lesson deal played through the engine from its first page to its last, every question
    // answered right: 52 cards dealt, every bid and card taken, play following suit.
    void deals_data() {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("tag");
        for (int chapter = 1; chapter <= kChapters; ++chapter) {
            const std::optional<QString> text = chapterText(chapter);
            // A chapter that cannot be read is reported by chapters(), so here it only yields no
            // rows. That is also why deals() can use the text unchecked.
            if (!text)
                continue;
            const LinReader::TableOfContents contents = LinReader::tableOfContents(*text);
            for (qsizetype i = 1; i < contents.types.size(); ++i)
                if (contents.types.at(i) == LinReader::kTypeOther)
                    QTest::newRow(
                        qPrintable(QStringLiteral("kap%1 %2").arg(chapter).arg(contents.chapters.at(i))))
                        << chapter << contents.chapters.at(i);
        }
    }
    void deals() {
        QFETCH(int, chapter);
        QFETCH(QString, tag);
        const QString text = *chapterText(chapter);
        const QList<LinCommand> commands = dealCommands(LinReader::commands(text), tag);
        // The numbers of calls and cards the text asks for, counted without the engine, so that
        // the finished deal can be held against them.
        qint64 bids = 0;
        qint64 cards = 0;
        DealPtr dealt;
        for (const LinCommand& command : commands) {
            if (command.cmd == QLatin1String("md")) {
                dealt = Deal::fromLin(command.value);
                QSet<qint64> distinct;
                for (int seat = 0; seat < 4; ++seat) {
                    QCOMPARE(dealt->players().at(seat)->cards().size(), 13);
                    // With values 0 to 12, colour * 13 + value gives each card a number of its
                    // own, so 52 distinct numbers mean a full pack with no card dealt twice.
                    for (const CardPtr& card : dealt->players().at(seat)->cards())
                        distinct << card->color() * 13 + card->value();
                }
                QCOMPARE(distinct.size(), 52);
            } else if (command.cmd == QLatin1String("mb")) {
                bids += bidCount(command.value);
            } else if (command.cmd == QLatin1String("pc")) {
                // A card is written with two characters, so a value of eight characters is a trick
                // of four.
                cards += command.value.size() / 2;
            }
        }
        // Without an "md" command there would be no hands for checkPlay to replay against.
        QVERIFY(dealt);

        // The engine works on this stage and on the progress helper, so both are declared before
        // it and are destroyed after it.
        SilentStage stage;
        auto course = progress();
        LessonEngine::Setup setup;
        setup.linString = text;
        setup.startDeal = tag;
        setup.kursa = QStringLiteral("KB1");
        setup.lang = QStringLiteral("EN");
        setup.chapterInteger = chapter;
        // Leaves out the same first entry that is no item of the chapter.
        setup.chapterTags = LinReader::tableOfContents(text).chapters.mid(1);
        LessonEngine engine(stage, *course, setup, [] { return qint64(2); });
        engine.start();
        DealPtr last;
        // Each bid question's right answer, where in the auction it stands and the seat asked.
        struct BidAnswer {
            qsizetype at;
            QVBidPtr bid;
            qint64 seat;
        };
        QList<BidAnswer> bidAnswers;
        // Each card question's right answer, where in the play it stands and the seat asked.
        struct CardAnswer {
            qsizetype at;
            CardPtr card;
            qint64 seat;
        };
        QList<CardAnswer> cardAnswers;
        // The loop ends when the engine moves on to another tag or closes. The limit of 200 steps
        // stops a lesson that no longer advances from hanging the test.
        for (int step = 0; step < 200 && engine.currentSpill() == tag && !engine.isClosed(); ++step) {
            // Taken before the step, because answering or going on may already move the engine to
            // the next deal.
            last = engine.deal();
            if (const QVBidPtr bid = engine.linAnswerBid()) {
                // The placeholder of the open question is not a call, so it is left out. After
                // three calls and a question this is 3, the index the answered call will have in
                // the finished auction.
                qsizetype made = 0;
                for (const QVBidPtr& b : engine.deal()->playedBids())
                    made += b->value() == QVBid::kQuestion ? 0 : 1;
                // Call and seat are noted before the answer is given, since the answer moves the
                // lesson on and with it the current player.
                bidAnswers << BidAnswer{made, bid, engine.currentPlayer()};
                engine.bidAnswer(*bid);
            } else if (const CardPtr card = engine.linAnswerCard()) {
                // cardAnswer takes a position among the offered cards, so the right card is looked
                // up by value and colour. Staying at -1 means the lesson does not offer its own
                // answer.
                qsizetype index = -1;
                for (qsizetype i = 0; i < engine.linAnswerCards().size(); ++i)
                    if (engine.linAnswerCards().at(i)->value() == card->value() &&
                        engine.linAnswerCards().at(i)->color() == card->color())
                        index = i;
                QVERIFY2(index >= 0, "the right card is offered");
                const HandPtr hand = engine.deal()->players().at(engine.currentPlayer());
                bool held = false;
                for (const CardPtr& c : hand->cards())
                    held = held || (c->value() == card->value() && c->color() == card->color());
                QVERIFY2(held, "the right card is held");
                // The number of cards played so far is the index this card will have once it is
                // played.
                cardAnswers << CardAnswer{engine.deal()->playedCards().size(), card, engine.currentPlayer()};
                engine.cardAnswer(index);
            } else if (const std::optional<qint64> right = engine.linMAnswer()) {
                QVERIFY(*right >= 1 && *right <= engine.linAnswerTexts().size());
                // The lesson's answer counts from 1 and the buttons from 0, so answer 1 presses
                // button 0.
                engine.answerButton(*right - 1);
            } else {
                engine.onNext();
            }
            QVERIFY(stage.wrong.isEmpty());
            // Takes up the deal as the step left it, but only while the engine is still in this
            // lesson; otherwise the deal taken before the step stands.
            if (engine.deal() && engine.currentSpill() == tag)
                last = engine.deal();
        }
        QVERIFY(last);
        QCOMPARE(last->playedBids().size(), bids);
        QCOMPARE(last->playedCards().size(), cards);
        QCOMPARE(checkPlay(dealt, last->playedCards()), QString());
        QCOMPARE(auctionFault(last->playedBids(), dealt->dealer()), QString());
        // A deal without bidding may go without a contract; checkLeads then skips the opening lead
        // and counts no trumps.
        if (bids > 0)
            QVERIFY(last->contract().has_value());
        // A bid question is answered by the call the lesson then makes for that seat.
        for (const BidAnswer& answer : bidAnswers) {
            // The index was noted while the auction was still going on, so it is checked against
            // the finished one before use.
            QVERIFY2(answer.at < last->playedBids().size(), "the answered bid is made");
            const QVBid& made = *last->playedBids().at(answer.at);
            QVERIFY(made.value() == answer.bid->value() && made.color() == answer.bid->color());
            QCOMPARE(made.player(), answer.seat);
        }
        // A card question is answered by the card the lesson then plays for that seat.
        for (const CardAnswer& answer : cardAnswers) {
            QVERIFY2(answer.at < last->playedCards().size(), "the answered card is played");
            const Card& played = *last->playedCards().at(answer.at);
            QVERIFY2(played.value() == answer.card->value() && played.color() == answer.card->color(),
                     "the card played is the answer");
            QCOMPARE(played.player(), answer.seat);
        }
        QCOMPARE(checkLeads(last->contract(), last->playedCards()), QString());
        QCOMPARE(checkNoTrumpOpening(dealt, last->playedBids()), QString());
    }

    // The glossary reads whole: headwords a to z, keys unique, definitions given.
    void glossary() {
        Lexicon::Parts parts;
        parts.language = [] { return std::optional<QString>(QStringLiteral("EN")); };
        Lexicon lexicon(parts);
        lexicon.reloadIfNeeded();
        QVERIFY(lexicon.isLoaded());
        const QList<LexiconWord> words = lexicon.getAllWords();
        QVERIFY(words.size() >= 10);
        QSet<QString> keys;
        for (const LexiconWord& word : words) {
            QVERIFY2(!keys.contains(word.key), qPrintable(word.key));
            keys << word.key;
            // The definition is optional, so it must be present as well as more than white space.
            QVERIFY2(word.definition && !word.definition->trimmed().isEmpty(), qPrintable(word.word));
            // Capital and small first letters both pass. A headword starting with a digit, a sign
            // or an accented letter falls outside a to z and fails.
            QVERIFY(word.word.at(0).toLower() >= QLatin1Char('a') &&
                    word.word.at(0).toLower() <= QLatin1Char('z'));
        }
    }
};

QTEST_GUILESS_MAIN(TestCourseContent)
#include "tst_coursecontent.moc"
