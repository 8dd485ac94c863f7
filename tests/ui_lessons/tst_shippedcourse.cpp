/*
 * Drives the bundled lessons through the client's own screens, going from the course home to a
 * chapter list, then to the lesson player or the game table. Both test slots begin with
 * startCourse, which needs the fixture built in init and replaces the shared lesson objects, so
 * progress from one run does not leak into the next. Lesson progress is checked in the shared
 * LinHelper, on the local server and in the chapter list, while the practice deal is checked
 * through the server's game list and its comment service.
 */
#include "CallTestFixture.h"
#include "LessonPlayerFixture.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalLearningRoutes.h"

#include "calls/TournamentService.h"
#include "lessons/LessonEngine.h"
#include "lessons/Lexicon.h"
#include "lessons/LinHelper.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/DealComment.h"
#include "records/Tournament.h"
#include "server/QVPrivileges.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/lessons/LessonRowCell.h"
#include "ui/lessons/QVXLinDealSelectorViewController.h"
#include "ui/lessons/QVXLinHomeViewController.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

// Looks the current controller up on each call, so the polling QTRY_ checks notice a screen change
// that a stored pointer would miss.
QVXViewController* windowScreen() {
    return QVXMainWindowController::wController().currentViewController();
}

} // namespace

// The course shipped with the client, on the local server: chapter 1's first lesson deal from its
// first page to its last, then the chapter's practice deal at the table, played to its end and
// commented by the expert.
class TestShippedCourse : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonPlayerFixture> f;

    // Next, or the right answer to the question asked, until the deal is over.
    static void playToTheEnd(LessonEngine* engine, const QString& tag) {
        // Running out of the 200 steps is not reported, so the caller has to check afterwards that
        // the deal was really finished.
        for (int step = 0; step < 200 && engine->currentSpill() == tag && !engine->isClosed(); ++step) {
            if (const QVBidPtr bid = engine->linAnswerBid()) {
                engine->bidAnswer(*bid);
            } else if (const CardPtr card = engine->linAnswerCard()) {
                // cardAnswer takes a position in linAnswerCards, so the right card is first found
                // there by value and colour. With no match the step passes without an answer.
                for (qsizetype i = 0; i < engine->linAnswerCards().size(); ++i)
                    if (engine->linAnswerCards().at(i)->value() == card->value() &&
                        engine->linAnswerCards().at(i)->color() == card->color()) {
                        engine->cardAnswer(i);
                        break;
                    }
            } else if (const std::optional<qint64> right = engine->linMAnswer()) {
                // The right answer is counted from 1 and the buttons from 0, so answer 1 presses
                // button 0.
                engine->answerButton(*right - 1);
            } else {
                engine->onNext();
            }
            // Runs the event loop briefly, so timers and queued signals raised by this step can be
            // handled before the engine is asked again.
            QTest::qWait(5);
        }
    }

    // The main screen on the shipped course's home, with lesson progress of this test's own.
    bool startCourse(QSize size) {
        if (!f->startOnMain(size))
            return false;
        QVPrivileges::sharedPrivileges().setLinLng(QStringLiteral("EN"));
        LessonScreens::registerScreens();
        // The fixture owns the folder because QTemporaryDir deletes it on destruction, and a local
        // variable would take it away while the helper still has its path.
        f->documents = std::make_unique<QTemporaryDir>();
        LinHelper::Parts parts;
        parts.documentsFolder = f->documents->path();
        LinHelper::installShared(std::make_unique<LinHelper>(parts));
        Lexicon::installShared(std::make_unique<Lexicon>(Lexicon::Parts{}));
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        LessonPlayerFixture::main()->showLinHome();
        return true;
    }

private Q_SLOTS:
    void initTestCase() { UIDefs::installApplicationFont(); }
    void init() { f = LessonPlayerFixture::fresh(); }
    // Qt Test also calls this after a failed check, so a lesson abandoned halfway is still stopped
    // while its fixture exists.
    void cleanup() {
        if (f)
            f->stopLessons();
        f.reset();
    }

    // Opening the next chapter from the end of a long list shows that chapter from its first row.
    void nextChapterFromItsTop() {
        const QSize size(800, 600);
        QVERIFY(startCourse(size));
        auto* home = LessonPlayerFixture::shown<QVXLinHomeViewController>();
        QVERIFY(home);
        home->openChapter(0);
        auto* chapter = LessonPlayerFixture::shown<QVXLinDealSelectorViewController>();
        QVERIFY(chapter);
        const qint64 deals = chapter->data().size();
        for (qint64 i = 0; i < deals; ++i)
            LinHelper::sharedInstance().setStatusForLinDeal(LinHelper::kStatusFinished, "KB1", 1, i, deals);
        // The statuses were written after the list was already on screen, so it is told to appear
        // again before its button is read.
        chapter->viewWillAppear();
        QScrollBar* bar = chapter->tableView()->verticalScrollBar();
        // Waits for a real scroll range. With a maximum of 0 the bar could never leave the top,
        // and the final check for 0 would prove nothing.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCOMPARE(chapter->bottomBtn()->title(), QStringLiteral("Go to chapter 2"));
        QTest::mouseClick(chapter->bottomBtn(), Qt::LeftButton);
        // openChapter(0) opened chapter 1, as chapter() counts from 1. The same controller now
        // shows chapter 2, so the chapter and bar pointers stay in use.
        QCOMPARE(chapter->chapter(), 2);
        QCOMPARE(bar->value(), 0);
        f->screenshot(QStringLiteral("lesson_next_chapter_800x600"), size);
    }

    void firstChapter_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void firstChapter() {
        QFETCH(QSize, size);
        QVERIFY(startCourse(size));
        auto* home = LessonPlayerFixture::shown<QVXLinHomeViewController>();
        QVERIFY(home);
        QCOMPARE(home->kapCell(0)->theme()->text(), QStringLiteral("Cards, tricks and trumps"));
        home->openChapter(0);
        auto* chapter = LessonPlayerFixture::shown<QVXLinDealSelectorViewController>();
        QVERIFY(chapter);
        // With 10 entries, index 1 is the lesson deal played first and index 9, size minus one, is
        // the practice deal.
        QCOMPARE(chapter->data().size(), 10);
        const QString first = chapter->chapterTags().at(1);

        chapter->playDeal(1);
        QTRY_COMPARE(windowScreen()->screenClass(), QVXLinPlayerViewController::kScreenClass);
        auto* player = qobject_cast<QVXLinPlayerViewController*>(windowScreen());
        // The engine may arrive later than the screen, so each poll tests it for null before
        // reading its tag.
        QTRY_VERIFY(player->engine() && player->engine()->currentSpill() == first);
        QTest::qWait(600);
        f->screenshot(QStringLiteral("lesson_page_%1").arg(QString::fromLatin1(QTest::currentDataTag())),
                      size);
        playToTheEnd(player->engine(), first);
        QCOMPARE(LinHelper::sharedInstance().getStatusForLinDeal("KB1", 1, 1), LinHelper::kStatusFinished);
        // The local status is checked at once, but the server's copy is given up to five seconds
        // to arrive.
        QTRY_COMPARE_WITH_TIMEOUT(LocalLearningRoutes::status(*f->account, "KB1", 1, 1),
                                  std::optional<qint64>(LinHelper::kStatusFinished), 5000);
        player->onClose();
        QTRY_COMPARE(windowScreen()->screenClass(), QStringLiteral("QVXMainViewController"));
        QCOMPARE(chapter->cell(1)->statusImage(), QStringLiteral("finished"));

        // The practice deal: the table of the lesson book's deal.
        chapter->playDeal(chapter->data().size() - 1);
        QTRY_COMPARE_WITH_TIMEOUT(windowScreen()->screenClass(), QStringLiteral("GameViewControllerX"), 5000);
        auto* table = dynamic_cast<TableStub*>(windowScreen());
        QVERIFY(table && table->setup.tournament && table->setup.gameID);
        QCOMPARE(table->setup.tournament->categoryID(), 22);
        QVERIFY(f->local->gameRoutes().game(*table->setup.gameID));
        QVERIFY(table->setup.lessonDealInfo);
        QCOMPARE(table->setup.lessonDealInfo->value("kursa").toString(), QStringLiteral("KB1"));
        QVERIFY(table->setup.deal && table->setup.deal->dealID());
        const QString dealID = *table->setup.deal->dealID();

        // Before the deal ends there is nothing to comment on.
        const auto comment = [this](const QString& id) {
            // Turns the callback into a plain return value. A timeout or a second answer gives two
            // null pointers, which fails both the early check, which needs an error, and the later
            // one, which needs a comment.
            std::pair<DealCommentPtr, ErrorPtr> answer;
            int answers = 0;
            TournamentService(f->core().coreServer())
                .getLearningDealCommentedWithDealID(id, [&](const DealCommentPtr& c, const ErrorPtr& e) {
                    answer = {c, e};
                    ++answers;
                });
            const bool answered = qv::test::waitFor([&] { return answers > 0; }, 5000);
            return answered && answers == 1 ? answer : std::pair<DealCommentPtr, ErrorPtr>{};
        };
        const auto early = comment(dealID);
        QVERIFY(!early.first && early.second);

        // Played to its end: South opens 1NT as the lesson says, then passes and plays.
        QVERIFY(f->playToTheEnd(*table->setup.gameID, QStringLiteral("1N")));
        // The game was found under this ID before play, so its absence now shows that the server
        // has ended it.
        QVERIFY(!f->local->gameRoutes().game(*table->setup.gameID));
        const auto [commented, error] = comment(dealID);
        QVERIFY2(commented && !error, qPrintable(describe(error)));
        QVERIFY(commented->bidsComment() && !commented->bidsComment()->isEmpty());
        QVERIFY(commented->cardsComment() && !commented->cardsComment()->isEmpty());
        // The expert's line: the book's auction read into the deal, with its contract and result.
        const DealPtr& expert = commented->deal();
        QVERIFY(expert);
        // Four calls are 1NT and the three passes that close the auction. Declarer 2 is South, and
        // 8 tricks are one more than the 7 that 1NT needs.
        QCOMPARE(expert->playedBids().size(), 4);
        QVERIFY(expert->contract());
        QCOMPARE(expert->contract()->toServerString(), QStringLiteral("1N"));
        QCOMPARE(expert->declarant(), 2);
        QCOMPARE(commented->nbTricks(), 8);
        // The player's own result next to it.
        QVERIFY(commented->contractPlayer());
        // The player's tricks depend on how the cards were played, so only the possible range of 0
        // to 13 is checked.
        QVERIFY(commented->declarerPlayer() >= 0);
        QVERIFY(commented->nbTricksPlayer() >= 0 && commented->nbTricksPlayer() <= 13);
    }
};

QTEST_MAIN(TestShippedCourse)
#include "tst_shippedcourse.moc"
