/*
 * Walks the lesson course as a player would: from the mode chooser to the course home, a chapter's
 * deal selector, the introduction, the lesson player or a practice table, and back. Navigation has
 * two levels: pages inside the main screen, reached through LessonPlayerFixture::shown(), and the
 * window controller's current screen, named by windowClass(). Progress lives in the shared
 * LinHelper, which the tests both read and write to put a page into a given state. Except in the
 * window-level test, startOn() has to come before a page is opened; init() gives every data row a
 * new fixture.
 */
#include "LessonPlayerFixture.h"

#include "lessons/LinCourse.h"
#include "platform/Localization.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "records/Tournament.h"
#include "server/QVPrivileges.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/lessons/LessonCourseHeader.h"
#include "ui/lessons/LessonRowCell.h"
#include "ui/lessons/QVXLessonViewer.h"
#include "ui/lessons/QVXLinDealSelectorViewController.h"
#include "ui/lessons/QVXLinHomeViewController.h"
#include "ui/modes/ModeScreens.h"
#include "ui/modes/QVXGameModeBackground.h"
#include "ui/modes/QVXGameModeCell.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/shell/GameModeSetup.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QLabel>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

LinHelper& course() {
    return LinHelper::sharedInstance();
}

// Names the screen that fills the window, or gives an empty string when there is none. While
// lesson pages change inside the main screen this stays QVXMainViewController, so it cannot tell
// one of them from another.
QString windowClass() {
    QVXViewController* current = QVXMainWindowController::wController().currentViewController();
    return current ? current->screenClass() : QString();
}

} // namespace

// The course home and a chapter's deal selector on the local server, in the main screen as the
// mode chooser opens them, over the fixture course (chapter 1: an introduction, two lesson deals
// and a practice deal; chapter 2: one lesson deal, no introduction).
class TestLinCourseHome : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonPlayerFixture> f;

    // Brings up the main screen and the course in the given language, and returns false when the
    // main screen does not start or the window is not exposed in time. The test macros return
    // without a value, so helpers that have a result report failure through it and leave the
    // QVERIFY to the caller.
    bool startOn(const QString& language, QSize size = {1280, 800}) {
        if (!f->startOnMain(size))
            return false;
        // The sign-in sets the language from the system's; the test's stands in for it.
        QVPrivileges::sharedPrivileges().setLinLng(language);
        f->installCourse();
        ModeScreens::registerScreens();
        // The home screen's first-use bubble would take the clicks.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        return QTest::qWaitForWindowExposed(f->window.get());
    }

    // A click as the user gives it: through the window, so that whatever covers the spot takes it.
    void click(QWidget* target, QPoint at = {}) {
        // The point is in the target's coordinates. QPoint(0, 0) counts as null, so it means the
        // centre just as the default does, and the very corner cannot be asked for.
        QVERIFY(target && target->isVisible());
        if (at.isNull())
            at = target->rect().center();
        // The event goes to the window's handle, so the point is mapped to window coordinates:
        // QPoint(40, 20) in a cell whose corner lies at 300, 200 is sent to 340, 220.
        QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {}, target->mapTo(f->window.get(), at));
    }
    void clickRow(QTableWidget* table, int row) {
        QVERIFY(table);
        // A row outside the visible part would map to a point where the table is not showing it,
        // so it is scrolled in first.
        table->scrollToItem(table->item(row, 0));
        QWidget* cell = table->cellWidget(row, 0);
        QVERIFY(cell);
        // After scrolling the cell may still have no size; the click point is taken from its
        // height, hence the wait.
        QTRY_VERIFY(cell->isVisible() && cell->height() > 0);
        click(cell, QPoint(40, cell->height() / 2));
    }

    // Opens the chooser in the main screen and clicks the card whose title is the translated
    // learnBridge text. Returns null when the chooser has no such card, which the caller's QVERIFY
    // reports.
    QVXLinHomeViewController* openHomeFromChooser() {
        auto* page = qobject_cast<QVXGameModeViewController*>(
            ScreenFactory::create(QVXGameModeViewController::kScreenClass, GameModeSetup{1}));
        LessonPlayerFixture::main()->showViewController(page);
        QVXGameModeCell* lessons = nullptr;
        for (QVXGameModeCell* cell : page->cells())
            if (cell->titleTxt()->text() == L(QStringLiteral("learnBridge")))
                lessons = cell;
        if (!lessons)
            return nullptr;
        // Sent straight to the card's background, unlike click(), so a widget lying over the card
        // would not take it.
        QTest::mouseClick(lessons->background(), Qt::LeftButton, {}, QPoint(60, 60));
        return LessonPlayerFixture::shown<QVXLinHomeViewController>();
    }

    // Rows count from 0 and chapters from 1: row 0 opens chapter 1.
    QVXLinDealSelectorViewController* openChapter(QVXLinHomeViewController* home, int row) {
        clickRow(home->kapTableView(), row);
        return LessonPlayerFixture::shown<QVXLinDealSelectorViewController>();
    }

private Q_SLOTS:
    void initTestCase() { UIDefs::installApplicationFont(); }
    void init() {
        // The tracker is shared by the whole run; events left from an earlier test would be found
        // by road().
        UsageTracker::shared().clear();
        f = LessonPlayerFixture::fresh();
    }
    void cleanup() {
        if (f)
            f->stopLessons();
        f.reset();
    }

    // The course home's title shares the centre line of the main screen's back button beside it.
    void titleOnTheMainBackButtonsLine_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void titleOnTheMainBackButtonsLine() {
        QFETCH(QSize, size);
        QVERIFY(startOn(QStringLiteral("EN"), size));
        QVXLinHomeViewController* home = openHomeFromChooser();
        QVERIFY(home);
        QWidget* back = LessonPlayerFixture::main()->backButton();
        QTRY_VERIFY(back->isVisible());
        const QLabel* title = home->header()->titleLabel();
        // Twice the centre, so that odd heights need no rounding: a title at y 10 and 37 high
        // gives 57, where the centre is 28.5. mapTo() brings the title into the coordinates of the
        // button's parent, in which back->y() is measured.
        const auto doubledCentre = [back, title] {
            return title->mapTo(back->parentWidget(), QPoint(0, 0)).y() * 2 + title->height();
        };
        QTRY_COMPARE(doubledCentre(), back->y() * 2 + back->height());
    }

    // The road a player takes: chooser, home, chapter 1, its introduction (which finishes itself and
    // leads on to the first lesson deal), that deal left half way, and the marks it leaves.
    void road_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void road() {
        QFETCH(QSize, size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(startOn(QStringLiteral("EN"), size));
        // Read before the home opens, so that the true found further down can only come from this
        // visit.
        QVERIFY(!UserDefaults::standard().boolForKey(QStringLiteral("NEW_LIN")));

        QVXLinHomeViewController* home = openHomeFromChooser();
        QVERIFY(home);
        QCOMPARE(home->kapDatas().size(), 11);
        QCOMPARE(home->kapDatas().first(), QStringLiteral("Chapter 1"));
        // With one book there is nothing to choose between, so neither the book column nor its
        // separator exists.
        QVERIFY(!home->kursaView() && !home->verticalSeparator());
        QVERIFY(home->backButton()->isHidden());
        QCOMPARE(home->header()->label()->text(), LinHelper::stringInitiationDescr(QStringLiteral("EN")));
        // The page bears the name of the card that opened it.
        QCOMPARE(home->header()->titleLabel()->text(), L(QStringLiteral("learnBridge")));
        // The table's width settles with the layout. kOneBookWidth is an upper limit that a window
        // 800 wide may not reach, while at 1280 it must be met exactly.
        QTRY_VERIFY(home->kapTableView()->width() <= QVXLinHomeViewController::kOneBookWidth);
        if (size.width() >= 1280)
            QCOMPARE(home->kapTableView()->width(), QVXLinHomeViewController::kOneBookWidth);
        const QRect table = home->kapTableView()->geometry();
        // One pixel of slack, as halving an odd width drops a half and QRect::center() rounds too.
        QVERIFY(qAbs(table.center().x() - home->width() / 2) <= 1);
        QCOMPARE(home->kapCell(0)->theme()->text(),
                 QStringLiteral("Counting points • Opening one of a suit"));
        QVERIFY(UserDefaults::standard().boolForKey(QStringLiteral("NEW_LIN")));
        // The last Lin event wins; if none was sent, the attributes stay empty and the comparisons
        // below fail.
        UsageTracker::Event visit;
        for (const UsageTracker::Event& event : UsageTracker::shared().events())
            if (event.name == QLatin1String("Lin"))
                visit = event;
        QCOMPARE(visit.attributes.value("screen").toString(), QStringLiteral("menu"));
        QCOMPARE(visit.attributes.value("lang").toString(), QStringLiteral("EN"));
        f->screenshot(QStringLiteral("lincourse_home_%1").arg(tag), size);

        QVXLinDealSelectorViewController* selector = openChapter(home, 0);
        QVERIFY(selector);
        QCOMPARE(selector->kursa(), QStringLiteral("KB1"));
        QCOMPARE(selector->chapter(), 1);
        QCOMPARE(selector->totalNumChapter(), 11);
        QCOMPARE(selector->data(),
                 QStringList({"Introduction", "First deal", "Second deal", "Play it yourself"}));
        // Runs parallel to data(): 1 for the introduction, 0 for the two lesson deals, 2 for the
        // practice deal.
        QCOMPARE(selector->dealTypes(), QList<qint64>({1, 0, 0, 2}));
        QCOMPARE(selector->header()->label()->text(),
                 QStringLiteral("Chapter 1: Counting points • Opening one of a suit"));
        QCOMPARE(selector->bottomBtn()->title(), QStringLiteral("Play: Introduction"));
        QVERIFY(selector->bottomBar()->isVisible());
        f->screenshot(QStringLiteral("lincourse_chapter_%1").arg(tag), size);

        // The introduction is read on opening: the viewer's button already offers the next deal.
        clickRow(selector->tableView(), 0);
        auto* viewer = LessonPlayerFixture::shown<QVXLessonViewer>();
        QVERIFY(viewer);
        QCOMPARE(course().getStatusForLinDeal("KB1", 1, 0), LinHelper::kStatusFinished);
        QCOMPARE(viewer->setup().btnTitle, QStringLiteral("Play: First deal"));
        QVERIFY(viewer->setup().content.has_value());
        QVERIFY(viewer->bottomButton());
        click(viewer->bottomButton());
        // The player replaces the main screen as the window's current one, so it is fetched from
        // the window controller and not through shown().
        QTRY_COMPARE(windowClass(), QVXLinPlayerViewController::kScreenClass);
        auto* player = qobject_cast<QVXLinPlayerViewController*>(
            QVXMainWindowController::wController().currentViewController());
        // A is the tag at index 1, after the introduction. The practice deal has a tag in the same
        // list, so tags and selector rows share their index.
        QCOMPARE(player->setup().startDeal, QStringLiteral("A"));
        QCOMPARE(player->setup().chapterTags, QStringList({"Introduction", "A", "B", "PracticeDeal1"}));
        QCOMPARE(player->setup().lessonDatas.value("file").toString(), QStringLiteral("intro.txt"));
        // The finished introduction is one of four items, so the chapter counts as started.
        QCOMPARE(course().getStatusForLinChapter("KB1", 1), LinHelper::kStatusStarted);

        // Left half way: the deal shows begun and the button resumes it.
        player->onClose();
        QTRY_COMPARE(windowClass(), QStringLiteral("QVXMainViewController"));
        // The very same selector is expected back, not a new one: it outlived the player's time on
        // the window, so its marks and button have to be brought up to date when it shows again.
        QCOMPARE(LessonPlayerFixture::shown<QVXLinDealSelectorViewController>(), selector);
        QCOMPARE(selector->cell(0)->statusImage(), QStringLiteral("finished"));
        QCOMPARE(selector->cell(1)->statusImage(), QStringLiteral("not-finished"));
        QCOMPARE(selector->cell(2)->statusImage(), QString());
        QCOMPARE(selector->bottomBtn()->title(), QStringLiteral("Resume: First deal"));

        LessonPlayerFixture::main()->showPrevious();
        QCOMPARE(LessonPlayerFixture::shown<QVXLinHomeViewController>(), home);
        QCOMPARE(home->kapCell(0)->statusImage(), QStringLiteral("not-finished"));
    }

    // A stored position asks first; restarting forgets it before the player opens.
    void resumeOrRestart_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("resume") << false;
        QTest::newRow("restart") << true;
    }
    void resumeOrRestart() {
        QFETCH(bool, restart);
        QVERIFY(startOn(QStringLiteral("EN")));
        // Position 2 in deal 2 of chapter 1. Deals count from 0 with the introduction as 0, so
        // this is the deal tagged B, in row 2 of the selector.
        course().setCursorForLinChapterWithCursor(2, "KB1", 1, 2);
        QVXLinHomeViewController* home = openHomeFromChooser();
        QVERIFY(home);
        QVXLinDealSelectorViewController* selector = openChapter(home, 0);
        QVERIFY(selector);
        clickRow(selector->tableView(), 2);
        QVXMainWindowController& window = QVXMainWindowController::wController();
        QTRY_VERIFY(window.popupShown());
        auto* popup = qobject_cast<QVXPopupBasic*>(window.currentPopup());
        QVERIFY(popup);
        // The question is put while the main screen is still up; the player opens after an answer.
        QCOMPARE(windowClass(), QStringLiteral("QVXMainViewController"));
        const QString wanted =
            L(restart ? QStringLiteral("restartDeal") : QStringLiteral("resumeInitiation"));
        QVXRoundedButton* button = nullptr;
        for (QVXRoundedButton* b : popup->btnStaticArray())
            if (b->title() == wanted)
                button = b;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(windowClass(), QVXLinPlayerViewController::kScreenClass);
        QTRY_VERIFY(!window.popupShown());
        auto* player = qobject_cast<QVXLinPlayerViewController*>(window.currentViewController());
        QCOMPARE(player->setup().startDeal, QStringLiteral("B"));
        // Resumed, the player stays at the stored position; restarted, it begins the deal again.
        if (restart)
            QVERIFY(course().getCursorForLinDeal("KB1", 1, 2) != 2);
        else
            QCOMPARE(course().getCursorForLinDeal("KB1", 1, 2), 2);
    }

    // A practice deal asks the server for its table (category 22) and hands the table its place in
    // the course; the deal shows begun once the table is open.
    void practiceDeal() {
        QVERIFY(startOn(QStringLiteral("EN")));
        QVXLinHomeViewController* home = openHomeFromChooser();
        QVERIFY(home);
        QVXLinDealSelectorViewController* selector = openChapter(home, 0);
        QVERIFY(selector);
        clickRow(selector->tableView(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(windowClass(), QStringLiteral("GameViewControllerX"), 5000);
        // The table is a TableStub, whose setup member shows what the course handed over.
        auto* table =
            dynamic_cast<TableStub*>(QVXMainWindowController::wController().currentViewController());
        QVERIFY(table && table->setup.tournament);
        QCOMPARE(table->setup.tournament->categoryID(), 22);
        // A missing info becomes an empty object, whose values read as empty strings and 0, so the
        // comparisons fail instead of the access.
        const QJsonObject info = table->setup.lessonDealInfo.value_or(QJsonObject());
        QCOMPARE(info.value("kursa").toString(), QStringLiteral("KB1"));
        QCOMPARE(info.value("lang").toString(), QStringLiteral("EN"));
        QCOMPARE(info.value("chapter").toInteger(), 1);
        // The deal index is the row, counted from 0, whereas the chapter above counts from 1.
        QCOMPARE(info.value("dealIndex").toInteger(), 3);
        QCOMPARE(info.value("numDealInChapter").toInteger(), 4);
        const auto asked = f->local->server().requestsTo("tournament", "playLearningTournament");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().json().value("chapterID").toString(), QStringLiteral("KB1-1-1"));
        QCOMPARE(course().getStatusForLinDeal("KB1", 1, 3), LinHelper::kStatusStarted);
        // No hold may be left on the window controller once the table is open.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
    }

    // Back from a chapter, the same row opens it again; "Go to chapter" leaves nothing of the
    // previous chapter's introduction behind.
    void sameRowAndNextChapter() {
        QVERIFY(startOn(QStringLiteral("EN")));
        QVXLinHomeViewController* home = openHomeFromChooser();
        QVERIFY(home);
        // A table reports no selection change for a row that is already selected, so the second
        // round would fail if opening depended on one.
        for (int round = 0; round < 2; ++round) {
            QVXLinDealSelectorViewController* selector = openChapter(home, 0);
            QVERIFY2(selector, qPrintable(QString::number(round)));
            LessonPlayerFixture::main()->showPrevious();
            QCOMPARE(LessonPlayerFixture::shown<QVXLinHomeViewController>(), home);
        }
        QVXLinDealSelectorViewController* selector = openChapter(home, 0);
        QVERIFY(selector);
        // Gives the later check for an empty lessonDatas() its meaning: chapter 1 does have an
        // introduction to leave behind.
        QVERIFY(!selector->lessonDatas().isEmpty());
        // The four deals are finished behind the page's back, so viewWillAppear() is called to
        // make it read the progress again.
        for (qint64 i = 0; i < 4; ++i)
            course().setStatusForLinDeal(LinHelper::kStatusFinished, "KB1", 1, i, 4);
        selector->viewWillAppear();
        QCOMPARE(selector->bottomBtn()->title(), QStringLiteral("Go to chapter 2"));
        // The selector changes chapter in place: the same object holds chapter 2 afterwards.
        click(selector->bottomBtn());
        QCOMPARE(selector->chapter(), 2);
        QCOMPARE(selector->data(), QStringList({"Third deal"}));
        QVERIFY(selector->lessonDatas().isEmpty());
        QCOMPARE(selector->bottomBtn()->title(), QStringLiteral("Play: Third deal"));
        // A deal row opens on every click, the same one twice as well.
        for (int round = 0; round < 2; ++round) {
            clickRow(selector->tableView(), 0);
            // The deal left half way asks where to start.
            if (round == 1) {
                auto* popup =
                    qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
                QVERIFY(popup);
                QVERIFY(!popup->btnStaticArray().isEmpty());
                for (QVXRoundedButton* b : popup->btnStaticArray())
                    if (b->title() == L(QStringLiteral("resumeInitiation")))
                        QTest::mouseClick(b, Qt::LeftButton);
            }
            QTRY_COMPARE(windowClass(), QVXLinPlayerViewController::kScreenClass);
            auto* player = qobject_cast<QVXLinPlayerViewController*>(
                QVXMainWindowController::wController().currentViewController());
            QVERIFY(player->setup().lessonDatas.isEmpty());
            QCOMPARE(player->setup().startDeal, QStringLiteral("C"));
            // Closing leaves the deal begun, which is why the second round meets the popup.
            player->onClose();
            QTRY_COMPARE(windowClass(), QStringLiteral("QVXMainViewController"));
        }
    }

    // Layouts by course language: one book without its column, four books with theirs.
    void books_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("chapters");
        QTest::newRow("EN") << "EN" << QList<int>{11};
        QTest::newRow("SW") << "SW" << QList<int>{12, 12, 10, 10};
    }
    void books() {
        QFETCH(QString, language);
        QFETCH(QList<int>, chapters);
        QVERIFY(startOn(language));
        LessonPlayerFixture::main()->showLinHome();
        auto* home = LessonPlayerFixture::shown<QVXLinHomeViewController>();
        QVERIFY(home);
        QCOMPARE(home->bookCodes().size(), chapters.size());
        QCOMPARE(home->kursaView() != nullptr, chapters.size() > 1);
        QCOMPARE(home->verticalSeparator() != nullptr, chapters.size() > 1);
        QCOMPARE(home->header()->label()->text(), chapters.size() > 1
                                                      ? LinHelper::stringGameMode2(language)
                                                      : LinHelper::stringInitiationDescr(language));
        // Goes from the last book to the first. With a single book there is no column to click,
        // and book 0 must be the selected one from the start.
        for (int book = chapters.size() - 1; book >= 0; --book) {
            if (home->kursaTableView() && home->kursaView())
                clickRow(home->kursaTableView(), book);
            QCOMPARE(home->idxSelectedKursa(), book);
            QCOMPARE(home->kapTableView()->rowCount(), chapters.at(book));
            for (int row = 0; row < chapters.size() && home->kursaView(); ++row)
                QCOMPARE(home->kursaCell(row)->chosen(), row == book);
        }
        if (chapters.size() > 1) {
            // The loop has ended on book 0, so the fourth is selected again. Row 9 is then chapter
            // 10, the last of that book.
            home->selectKursa(3);
            f->screenshot(QStringLiteral("lincourse_home_four_books"), {1280, 800});
            clickRow(home->kapTableView(), 9);
            auto* selector = LessonPlayerFixture::shown<QVXLinDealSelectorViewController>();
            QVERIFY(selector);
            QCOMPARE(selector->kursa(), QStringLiteral("KB4"));
            QCOMPARE(selector->chapter(), 10);
            QCOMPARE(selector->totalNumChapter(), 10);
            // No chapter file for that language in the bundle: an empty list and no button.
            QCOMPARE(selector->tableView()->rowCount(), 0);
            QVERIFY(!selector->bottomBar()->isVisible());
        }
    }

    // Chapter marks follow the progress, refreshed at every appearance.
    void marks_data() {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("image");
        // The LL suffix makes the values qint64, the type of the column, which Qt Test requires to
        // match.
        QTest::newRow("none") << 0LL << QString();
        QTest::newRow("started") << 1LL << QStringLiteral("not-finished");
        QTest::newRow("finished") << 2LL << QStringLiteral("finished");
    }
    void marks() {
        QFETCH(qint64, status);
        QFETCH(QString, image);
        QVERIFY(startOn(QStringLiteral("EN")));
        LessonPlayerFixture::main()->showLinHome();
        auto* home = LessonPlayerFixture::shown<QVXLinHomeViewController>();
        QVERIFY(home);
        // Chapter 3 is row 2. The open page does not follow the change at once: the mark appears
        // with viewDidAppear(), and the row above it stays unmarked.
        course().setStatusForLinChapter(status, "KB1", 3);
        QCOMPARE(home->kapCell(2)->statusImage(), QString());
        home->viewDidAppear();
        QCOMPARE(home->kapCell(2)->statusImage(), image);
        QCOMPARE(home->kapCell(1)->statusImage(), QString());
    }

    // The first visit sets the flag the lesson cards' new mark reads; a set flag stays.
    void newLinFlag_data() {
        QTest::addColumn<bool>("before");
        QTest::newRow("absent") << false;
        QTest::newRow("already true") << true;
    }
    void newLinFlag() {
        QFETCH(bool, before);
        // Stored after init() has made the fixture and before any page opens, so the home meets
        // the flag already set.
        if (before)
            UserDefaults::standard().setBool(QStringLiteral("NEW_LIN"), true);
        QVERIFY(startOn(QStringLiteral("EN")));
        LessonPlayerFixture::main()->showLinHome();
        QVERIFY(LessonPlayerFixture::shown<QVXLinHomeViewController>());
        QVERIFY(UserDefaults::standard().hasValue(QStringLiteral("NEW_LIN")));
        QVERIFY(UserDefaults::standard().boolForKey(QStringLiteral("NEW_LIN")));
    }

    // Without the main screen (from the intro screen) the home and its chapters sit on the
    // window's stack, and their back buttons lead back along it.
    void windowLevel() {
        // startLessons() brings up no main screen, as the null vController() below confirms.
        // startOn() would bring one up, so it is not used and the language is set here.
        QVERIFY(f->startLessons({1280, 800}));
        QVPrivileges::sharedPrivileges().setLinLng(QStringLiteral("EN"));
        QVXMainWindowController& window = QVXMainWindowController::wController();
        QVERIFY(!QVXMainWindowController::vController());
        window.showViewController(ScreenFactory::create(QVXLinHomeViewController::kScreenClass), true);
        auto* home = qobject_cast<QVXLinHomeViewController*>(window.currentViewController());
        QVERIFY(home);
        // Inside the main screen this button is hidden, as road() checks; here it is the way back.
        QVERIFY(home->backButton()->isVisible());
        clickRow(home->kapTableView(), 1);
        // With no main screen to hold it, the selector is the window's current controller itself.
        auto* selector = qobject_cast<QVXLinDealSelectorViewController*>(window.currentViewController());
        QVERIFY(selector);
        QVERIFY(selector->header()->backButton()->isVisible());
        QCOMPARE(selector->chapter(), 2);
        click(selector->header()->backButton());
        // The home has stayed on the stack and is shown again, rather than a new one.
        QTRY_COMPARE(window.currentViewController(), home);
        click(home->backButton());
        QTRY_COMPARE(windowClass(), QStringLiteral("QVXArchiveViewController"));
    }
};

QTEST_MAIN(TestLinCourseHome)
#include "tst_lincoursehome.moc"
