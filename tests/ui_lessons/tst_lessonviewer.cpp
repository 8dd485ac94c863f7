/*
 * Shows a QVXLessonViewer from a LessonViewerSetup and checks what a reader of the page gets: the
 * elements made from the key=value lines of the content, their sizes, the title and the buttons.
 * The helper show() takes a viewer through loading, sizing, showing and viewDidAppear(). The two
 * tests that place a viewer inside a main widget go through those steps by hand, since they need a
 * back button beside it. Where the layout may still be settling, QTRY macros wait for it.
 */
#include "ui/kit/QVXRoundedButton.h"
#include "ui/lessons/LessonPageText.h"
#include "ui/lessons/LessonPictureRow.h"
#include "ui/lessons/QVXLessonViewer.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QScrollArea>
#include <QtTest>

using namespace qv;

class TestLessonViewer : public QObject {
    Q_OBJECT

    static std::unique_ptr<QVXLessonViewer> show(LessonViewerSetup setup, QSize size = {1000, 700}) {
        // The view is loaded before it is sized and shown, and viewDidAppear() is called by hand
        // because no controller presents the viewer here.
        auto viewer = std::make_unique<QVXLessonViewer>(std::move(setup));
        viewer->loadViewIfNeeded();
        viewer->resize(size);
        viewer->show();
        viewer->viewDidAppear();
        return viewer;
    }

private Q_SLOTS:
    // The back button's rule asks the window controller for its main screen.
    void cleanupTestCase() { QVXMainWindowController::resetShared(); }

    // What a page makes: its elements in order, the title and the buttons.
    void page_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("title");
        // Four of the six lines make elements: title, text and centered-text count as text, image
        // as pictures. page_title goes to the title label instead, and the unknown key other is
        // passed over.
        QTest::newRow("all keys")
            << "page_title=P\ntitle=T\ntext=a\\nb\ncentered-text=c\nimage=a,b,c\nother=x" << true
            << QStringList{"text", "text", "text", "pictures"} << "P";
        QTest::newRow("later page title wins")
            << "page_title=A\npage_title=B" << false << QStringList() << "B";
        // One of the two lines makes an element, and without a page_title the label keeps the
        // setup's own title, Intro.
        QTest::newRow("key with a blank makes nothing")
            << "text =a\n  title=T" << false << QStringList{"text"} << "Intro";
    }
    void page() {
        QFETCH(QString, content);
        QFETCH(bool, bottom);
        QFETCH(QStringList, kinds);
        QFETCH(QString, title);
        LessonViewerSetup setup;
        setup.content = content;
        setup.title = QStringLiteral("Intro");
        setup.showBottomButton = bottom;
        setup.btnTitle = QStringLiteral("Continue");
        const auto viewer = show(setup);
        QStringList got;
        for (QWidget* element : viewer->elements())
            got << (qobject_cast<LessonPictureRow*>(element) ? "pictures" : "text");
        QCOMPARE(got, kinds);
        QCOMPARE(viewer->titleLabel()->text().text(), title);
        QCOMPARE(bool(viewer->bottomButton()), bottom);
        // The two buttons exclude each other: a page has either the bottom button or the close
        // button.
        QCOMPARE(bool(viewer->closeButton()), !bottom);
        if (bottom)
            QCOMPARE(viewer->bottomButton()->title(), QStringLiteral("Continue"));
    }

    void lineBreakAndPictures() {
        LessonViewerSetup setup;
        // The doubled backslash puts a backslash and an n into the content, which the page must
        // turn into a line break; the plain \n ends the text line and starts the image line.
        setup.content = QStringLiteral("text=one\\ntwo\nimage=s-24-2c,h-24-2c, missing");
        setup.showBottomButton = false;
        const auto viewer = show(setup);
        auto* text = qobject_cast<LessonPageText*>(viewer->elements().at(0));
        QCOMPARE(text->text().text(), QStringLiteral("one\ntwo"));
        auto* row = qobject_cast<LessonPictureRow*>(viewer->elements().at(1));
        QCOMPARE(row->pictures().size(), 3);
        QVERIFY(!row->pictures().at(0).isNull());
        // A picture that cannot be found keeps its place as a null entry, so the placements below
        // still line up with the three names.
        QVERIFY(row->pictures().at(2).isNull());
        const QList<QRectF> places = row->placements();
        QCOMPARE(places.at(1).left() - places.at(0).right(), 20.0);
        QCOMPARE(places.at(0).width(), places.at(2).width());
        QCOMPARE(places.at(2).right(), qreal(row->width()));
    }

    void widths_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("element");
        QTest::newRow("1000 wide") << 1000 << 750;
        // Three quarters of 1000 is 750, but of 2000 it would be 1500: the 1200 expected here is a
        // ceiling on the width.
        QTest::newRow("2000 wide") << 2000 << 1200;
    }
    void widths() {
        QFETCH(int, width);
        QFETCH(int, element);
        LessonViewerSetup setup;
        setup.content = QStringLiteral("text=a");
        setup.showBottomButton = false;
        const auto viewer = show(setup, {width + 40, 600});
        // Fixing the viewport makes the expected width independent of frames and scroll bars; the
        // widths are then recomputed by hand.
        viewer->findChild<QScrollArea*>()->viewport()->setFixedWidth(width);
        viewer->updateContentWidths();
        QCOMPARE(viewer->elements().first()->width(), element);
    }

    // A chapter's introduction where a small window leaves it little room: every paragraph whole,
    // the title clear of the back button, the bottom button's title whole.
    void narrowPageShowsEverything() {
        LessonViewerSetup setup;
        setup.content = QStringLiteral(
            "page_title=Chapter 1: Cards, tricks and trumps\n"
            "text=Bridge is a game for four players in two partnerships. The whole pack is dealt, and "
            "the play is made of thirteen <b>tricks</b>: each player in turn puts down one card, and the "
            "best card takes the trick.\n"
            "title=The eight deals\n"
            "text=Four players, thirteen cards.\\nWho wins a trick.\\nFollowing suit.\\nDiscarding.\\n"
            "The winner leads next.\\nTrumps.\\nA higher trump.\\nThe book and the contract.\n"
            "centered-text=One deal to play on your own against the robots, at the card table.");
        setup.title = QStringLiteral("Intro");
        setup.showBottomButton = true;
        setup.btnTitle = QStringLiteral("Play: Four players, thirteen cards");
        const auto viewer = show(setup, {570, 560});
        for (QWidget* element : viewer->elements()) {
            // This content has no image line, so each element is a text and the cast needs no
            // check.
            auto* text = qobject_cast<LessonPageText*>(element);
            // heightForWidth() gives the height the wrapped text needs at its present width; the
            // check is repeated until the layout has reached it.
            QTRY_VERIFY2(text->height() >= text->heightForWidth(text->width()),
                         qPrintable(text->text().text()));
        }
        const QRect back = viewer->backButton()->geometry();
        const QRect title = viewer->titleLabel()->geometry();
        QVERIFY(viewer->backButton()->isVisible());
        QVERIFY2(!back.intersects(title), "the title runs under the back button");
        QVERIFY(title.height() >= viewer->titleLabel()->heightForWidth(title.width()));
        QVXRoundedButton* button = viewer->bottomButton();
        QVERIFY(button->width() >= button->fontMetrics().horizontalAdvance(button->title()));
    }

    // In the main screen, whose back button lies over the page's top left corner, the page's title
    // starts after that button.
    void titleClearOfTheMainBackButton() {
        QWidget main;
        main.resize(570, 560);
        // The viewer is passed no pointer to this widget; what it can go by is the shared parent,
        // the object name and the geometry.
        auto* back = new QWidget(&main);
        back->setObjectName(QStringLiteral("backButton"));
        back->setGeometry(10, 8, 100, 36);
        LessonViewerSetup setup;
        setup.content = QStringLiteral("text=a");
        setup.title = QStringLiteral("Chapter 1: Cards, tricks and trumps");
        setup.showBottomButton = true;
        // main owns the viewer as its parent, so both go when main leaves the scope.
        auto* viewer = new QVXLessonViewer(setup, &main);
        viewer->loadViewIfNeeded();
        // Its own is hidden in the main screen.
        viewer->backButton()->hide();
        viewer->setGeometry(main.rect());
        // The viewer was created later and would otherwise lie over the button among main's
        // children.
        back->raise();
        main.show();
        viewer->viewDidAppear();
        // The label's rectangle is in the viewer's coordinates and the button's in main's, so the
        // viewer's position is added.
        QTRY_VERIFY(!back->geometry().intersects(viewer->titleLabel()->geometry().translated(viewer->pos())));
    }

    // Beside the main screen's back button the title sits on the button's centre line, wherever the
    // main screen puts the button and whatever its height.
    void titleOnTheMainBackButtonsLine_data() {
        QTest::addColumn<QRect>("back");
        QTest::addColumn<bool>("bottom");
        QTest::newRow("chapter introduction") << QRect(10, 10, 90, 36) << true;
        QTest::newRow("page with a close button") << QRect(10, 10, 90, 36) << false;
        // The centre line to meet is 60 + 18 = 78 here, against 10 + 18 = 28 for the rows above
        // and 10 + 22 = 32 for the taller button.
        QTest::newRow("button lower than the page top") << QRect(10, 60, 90, 36) << true;
        QTest::newRow("taller button") << QRect(10, 10, 90, 44) << true;
    }
    void titleOnTheMainBackButtonsLine() {
        QFETCH(QRect, back);
        QFETCH(bool, bottom);
        QWidget main;
        main.resize(900, 600);
        auto* button = new QWidget(&main);
        button->setObjectName(QStringLiteral("backButton"));
        button->setGeometry(back);
        LessonViewerSetup setup;
        setup.content = QStringLiteral("text=a");
        setup.title = QStringLiteral("Chapter 1: Cards");
        setup.showBottomButton = bottom;
        auto* viewer = new QVXLessonViewer(setup, &main);
        viewer->loadViewIfNeeded();
        viewer->backButton()->hide();
        viewer->setGeometry(main.rect());
        button->raise();
        main.show();
        viewer->viewDidAppear();
        const auto centre = [viewer] {
            const QRect title = viewer->titleLabel()->geometry().translated(viewer->pos());
            return title.top() + title.height() / 2;
        };
        QTRY_COMPARE(centre(), back.top() + back.height() / 2);
    }

    // Buttons: close and bottom run their handlers; none set does nothing.
    void handlers() {
        // Both counters are declared before the viewer, whose handlers hold references to them, so
        // they outlive it.
        int closed = 0;
        int next = 0;
        LessonViewerSetup setup;
        setup.content = QStringLiteral("text=a");
        setup.closeHandler = [&] { ++closed; };
        setup.nextHandler = [&] { ++next; };
        auto viewer = show(setup);
        QVERIFY(!viewer->backButton()->isHidden());
        QTest::mouseClick(viewer->backButton(), Qt::LeftButton);
        QTest::mouseClick(viewer->bottomButton(), Qt::LeftButton);
        QCOMPARE(closed, 1);
        QCOMPARE(next, 1);
        // Without a page: nothing, and no bottom button.
        viewer = show(LessonViewerSetup{});
        QVERIFY(viewer->elements().isEmpty());
        QVERIFY(!viewer->bottomButton());
        // There is no bottom button to click now, so both methods are called directly; with no
        // handler set they must simply return.
        viewer->onClose();
        viewer->onBtn();
    }
};

QTEST_MAIN(TestLessonViewer)
#include "tst_lessonviewer.moc"
