/*
 * Drives the lesson player through a short chapter with clicks and keys, and checks its text,
 * questions, auction, card play, layout and the practice deal that follows. init() opens the
 * player at its first page. Tests that need another start position or script close it, wait for
 * the pointer to clear, change the stored cursor or the setup and open it again. The break cursor
 * tells which page is reached: the choice question stands at 3, the bid question at 4, the lead at
 * 5 and the last page at 8. Outcomes that arrive through the event loop are awaited with QTRY
 * macros.
 */
#include "Inks.h"
#include "LessonPlayerFixture.h"
#include "SceneClick.h"

#include "lessons/LinHelper.h"
#include "model/QVBid.h"
#include "platform/Localization.h"
#include "records/Tournament.h"
#include "services/LocalLearningRoutes.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/lessons/LessonAnswerPanel.h"
#include "ui/lessons/LessonTable.h"
#include "ui/lessons/LessonTextView.h"
#include "ui/lessons/QVXLessonViewer.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/FocusView.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/TableCenterView.h"

#include <QLabel>
#include <QTextBlock>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// An empty string covers both no popup and a popup of another class, so a test can wait for a
// non-empty title as the sign that a QVXPopupBasic has come up.
QString popupTitle() {
    auto* popup = qobject_cast<QVXPopupBasic*>(LessonPlayerFixture::wc().currentPopup());
    return popup ? popup->titleStr : QString();
}

// Values count from 0 and colours run from clubs at 0 to no trump at 4: (0, 4) is 1NT and (1, 0)
// is 2C. The result is null when the box holds no such call, which clickBid() turns into false.
BidItemX* boxBid(QVXLinPlayerViewController* player, qint64 value, qint64 color) {
    for (BidItemX* view : player->table()->bids())
        if (view->bid()->value() == value && view->bid()->color() == color)
            return view;
    return nullptr;
}

// The text view's position of the first character of a link.
std::optional<QPoint> linkPoint(LessonTextView* view) {
    // Walks the fragments in reading order and stops at the first with an anchor format; a
    // document without a link gives nullopt.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                QTextCursor cursor(view->document());
                // One step into the link the cursor stands after its first letter, so the centre
                // of its rectangle lies inside the link. At the link's very start the point would
                // sit on the border with the text before it.
                cursor.setPosition(it.fragment().position() + 1);
                return view->cursorRect(cursor).center();
            }
    return std::nullopt;
}

} // namespace

class TestLinPlayer : public QObject {
    Q_OBJECT

    LessonPlayerFixture f;
    // Closing the player deletes it, possibly only after events have run, and the pointer then
    // turns null by itself. Tests wait for that before they open another.
    QPointer<QVXLinPlayerViewController> m_player;

    QVXLinPlayerViewController* player() { return m_player; }
    qint64 breaks() { return m_player->engine()->breakCursor(); }
    QString text() { return m_player->textView()->toPlainText(); }

    // The clicks follow each other with no wait between them. Next also passes a multiple choice
    // left unanswered: next(3) from break 1 goes over 2 and 3 to the bid question at 4.
    void next(int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(m_player->nextButton(), Qt::LeftButton);
        // Flights and fades end, and the panel removed by an answer goes.
        QTest::qWait(20);
    }

    // Every card of the four hands lies inside the felt as it is shown.
    bool handsInView() {
        const TapisView* felt = m_player->tapisView();
        // Each card's scene rectangle is mapped to viewport pixels, so the zoom and scroll of the
        // felt count. Hidden cards are passed over, and one visible card partly outside is enough
        // for false.
        const QRect shown = felt->viewport()->rect();
        for (qint64 seat = 0; seat < 4; ++seat)
            for (const CardView* card : m_player->table()->hand(seat)->cards())
                if (card->isVisible() &&
                    !shown.contains(felt->mapFromScene(card->sceneBoundingRect()).boundingRect()))
                    return false;
        return true;
    }

    // A null view, as boxBid() gives for a missing call, makes the result false before click() is
    // reached.
    bool clickBid(BidItemX* view) { return view && click(m_player->tapisView(), view); }

    // The bid question answered: the auction played and the opening lead on the table.
    void answerBid() {
        // From break 1 three steps lead to the bid question at 4. The first click on 1NT selects
        // it and the second confirms it. A failed check in here returns from this helper, not from
        // the test that called it.
        next(3);
        QVERIFY(clickBid(boxBid(player(), 0, 4)));
        QVERIFY(clickBid(boxBid(player(), 0, 4)));
        QTRY_COMPARE(breaks(), 5);
    }

private Q_SLOTS:
    void init() {
        QVERIFY(f.startLessons({1280, 800}));
        m_player = f.open();
        QVERIFY(m_player);
        QTRY_COMPARE(breaks(), 1);
        QVERIFY(!f.wc().activityWindow());
    }
    void cleanup() {
        // Stopping the lessons has to destroy the player too; a pointer still set here would mean
        // that it outlived its test.
        f.stopLessons();
        QVERIFY(!m_player);
    }

    // Pages with a bold run and a glossary link, an added paragraph dimming what was read, and
    // the way back.
    void pagesNextPrevious() {
        QCOMPARE(text(), QStringLiteral("The first page has a trick."));
        QTextCursor cursor(player()->textView()->document());
        // charFormat() describes the character before the cursor, so position 6 reads the i of
        // "first", the bold word.
        cursor.setPosition(6);
        QCOMPARE(cursor.charFormat().font().bold(), true);
        QVERIFY(player()->backButton()->isHidden());
        QVERIFY(!player()->nextButton()->isHidden());
        QCOMPARE(player()->table()->chapterLabel()->toPlainText(), QStringLiteral("Opening bids - Deal A"));

        next();
        QCOMPARE(text(), QStringLiteral("The first page has a trick.And more."));
        // Position 2 reads the h of "The", in the paragraph already read, and size() - 1 further
        // down reads a letter of the added one.
        cursor.setPosition(2);
        QCOMPARE(cursor.charFormat().foreground().color(), LessonTextView::dimmedTextColor());
        QVERIFY(!cursor.charFormat().isAnchor());
        cursor.setPosition(text().size() - 1);
        QCOMPARE(cursor.charFormat().foreground().color(), LessonTextView::textColor());
        QVERIFY(!player()->backButton()->isHidden());

        QTest::mouseClick(player()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(breaks(), 1);
        QCOMPARE(text(), QStringLiteral("The first page has a trick."));
    }

    // The course's suit tokens keep their emoji colours in the text as shown.
    void suitTokenColours_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("red");
        QTest::newRow("hearts") << QStringLiteral("@h") << true;
        QTest::newRow("diamonds") << QStringLiteral("@d") << true;
        QTest::newRow("spades") << QStringLiteral("@s") << false;
        QTest::newRow("clubs") << QStringLiteral("@c") << false;
    }
    void suitTokenColours() {
        QFETCH(QString, token);
        QFETCH(bool, red);
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinPlayerSetup setup = LessonPlayerFixture::chapter();
        // replace() leaves the string untouched when the phrase is not found, so the literal must
        // match the fixture's chapter letter for letter. The bold word and the glossary link leave
        // the page with the rest of the sentence.
        setup.linString.replace(QStringLiteral("The ^*Bfirst^*N page has a trick."),
                                QStringLiteral("Lead the ") + token + QStringLiteral(" now."));
        m_player = f.open(setup);
        QTRY_COMPARE(breaks(), 1);
        QTRY_VERIFY(player()->textView()->isVisible());
        QVERIFY(!text().contains(u'@'));
        // The comparison yields a bool: hearts and diamonds must give more than 10 of red ink,
        // spades and clubs at most 10.
        QCOMPARE(test::inksOf(player()->textView()->viewport()->grab().toImage()).red > 10, red);
    }

    void glossaryLink() {
        const std::optional<QPoint> at = linkPoint(player()->textView());
        QVERIFY(at);
        const QString key = player()->textView()->linkAt(*at);
        QVERIFY(Lexicon::sharedInstance().getWordWithKey(key));
        QTest::mouseClick(player()->textView()->viewport(), Qt::LeftButton, {}, *at);
        QTRY_COMPARE(popupTitle(), QStringLiteral("Trick"));
        f.wc().closePopup();
        // A key without an entry shows nothing.
        player()->linkClicked(QStringLiteral("nothing"));
        QVERIFY(!f.wc().popupShown());
    }

    // A wrong button keeps the question; the right one takes the panel away and goes on.
    void multipleChoice() {
        next(2);
        QCOMPARE(text(), QStringLiteral("Which one?"));
        LessonAnswerPanel* panel = player()->answerPanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->buttons().size(), 3);
        QCOMPARE(panel->buttons().at(1)->title(), QStringLiteral("two"));
        QCOMPARE(panel->geometry().bottom(), player()->rect().bottom());
        // The gap under the text is 50 while the answers are up and 5 once they are gone. It must
        // hold after a resize too, when the panel takes the new width.
        QCOMPARE(player()->textBottomGap(), 50);
        f.window->resize(800, 600);
        QTRY_COMPARE(panel->width(), player()->width());
        QCOMPARE(player()->textBottomGap(), 50);

        QTest::mouseClick(panel->buttons().at(0), Qt::LeftButton);
        QTRY_COMPARE(popupTitle(), LinHelper::stringWrongAnswer(QStringLiteral("EN")));
        // The popup says what to do next, not only that the answer was wrong.
        auto* wrong = qobject_cast<QVXPopupBasic*>(f.wc().currentPopup());
        QVERIFY(wrong && wrong->explLabel());
        QCOMPARE(wrong->explLabel()->text(), L(QStringLiteral("wrongAnswerMessage")));
        f.wc().closePopup();
        // The wrong answer must not move the lesson: the cursor stays at 3, and the same panel
        // takes the next click.
        QCOMPARE(breaks(), 3);

        QTest::mouseClick(panel->buttons().at(1), Qt::LeftButton);
        QTRY_COMPARE(breaks(), 4);
        QVERIFY(!player()->answerPanel());
        QCOMPARE(player()->textBottomGap(), 5);
        QCOMPARE(text(), QStringLiteral("What do you bid?"));
    }

    // Back onto a page that asks a question: the question is asked again, not the page under it.
    void previousOntoQuestion_data() {
        QTest::addColumn<bool>("bid");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QString>("question");
        QTest::newRow("choices") << false << qint64(3) << QStringLiteral("Which one?");
        QTest::newRow("bid") << true << qint64(4) << QStringLiteral("What do you bid?");
    }
    void previousOntoQuestion() {
        QFETCH(bool, bid);
        QFETCH(qint64, page);
        QFETCH(QString, question);
        // Each row ends one break past its question: next(3) passes the choice at 3 and stops at
        // 4, while the bid at 4 is answered to reach 5. Back then has exactly one page to undo.
        if (bid)
            answerBid();
        else
            next(3);
        QTRY_COMPARE(breaks(), page + 1);
        QTest::mouseClick(player()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(breaks(), page);
        QVERIFY(player()->textView()->isVisible());
        QCOMPARE(text(), question);
        if (!bid) {
            QVERIFY(player()->answerPanel() && player()->answerPanel()->isVisible());
            // The panel that comes back must work as well as show: its second button, the right
            // one, leads on again.
            QTest::mouseClick(player()->answerPanel()->buttons().at(1), Qt::LeftButton);
            QTRY_COMPARE(breaks(), page + 1);
        }
    }

    // The keys 1, 2, 3 choose the answers, but not through the popup of a wrong one: the right key
    // pressed over it leaves the question and the popup as they are.
    void answerKeys() {
        next(2);
        QVERIFY(player()->answerPanel());
        // The keys are sent to the window and not to a button, so the window must be active for
        // them to find their target.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTest::keyClick(f.window.get(), Qt::Key_1);
        QTRY_COMPARE(popupTitle(), LinHelper::stringWrongAnswer(QStringLiteral("EN")));
        // A key runs its button at once: what it would start is queued by the time it returns.
        QTest::keyClick(f.window.get(), Qt::Key_2);
        // Running the queued events gives a step forward the chance to happen, so the check of
        // break 3 would catch it; without this the check could pass too early.
        QCoreApplication::processEvents();
        QCOMPARE(breaks(), 3);
        QVERIFY(player()->answerPanel());
        QCOMPARE(popupTitle(), LinHelper::stringWrongAnswer(QStringLiteral("EN")));
        f.wc().closePopup();
        QTest::keyClick(f.window.get(), Qt::Key_2);
        QTRY_COMPARE(breaks(), 4);
        QCOMPARE(text(), QStringLiteral("What do you bid?"));
    }

    // A wrong bid by two clicks, a moved selection, then the right bid.
    void bidQuestion() {
        next(3);
        // Value 1 with color 0 is 2C, the wrong answer; value 0 with color 4 is 1NT, the right
        // one.
        BidItemX* twoClubs = boxBid(player(), 1, 0);
        BidItemX* oneNT = boxBid(player(), 0, 4);
        QVERIFY(twoClubs && twoClubs->isVisible());
        QVERIFY(clickBid(twoClubs));
        // One click marks the call and changes its tag; the second click on the same call gives
        // the answer.
        QCOMPARE(player()->table()->selectedBid(), twoClubs);
        QCOMPARE(twoClubs->data(0).toInt(), LessonTable::kSelectedBidTag);
        QVERIFY(clickBid(twoClubs));
        QTRY_COMPARE(popupTitle(), LinHelper::stringWrongAnswer(QStringLiteral("EN")));
        f.wc().closePopup();
        // The wrong answer has to clear the selection; with the mark left behind, a single click
        // on that call would count as its second.
        QVERIFY(!player()->table()->selectedBid());
        QCOMPARE(breaks(), 4);

        QVERIFY(clickBid(oneNT));
        QVERIFY(clickBid(twoClubs));
        QCOMPARE(player()->table()->selectedBid(), twoClubs);
        // Choosing another call moves the mark: 1NT gets back its own tag 628 and the size of its
        // neighbour 1S. Its two later clicks then select and confirm afresh.
        QCOMPARE(oneNT->data(0).toInt(), 628);
        QTRY_COMPARE(oneNT->size(), boxBid(player(), 0, 3)->size());
        QVERIFY(clickBid(oneNT));
        QVERIFY(clickBid(oneNT));
        QTRY_COMPARE(breaks(), 5);
        // The right answer 1NT is followed by three passes, so four calls are on the felt.
        QCOMPARE(player()->table()->playedBidsView().size(), 4);
        // The calls made are drawn at the size of the box's, not from the felt's first placeholder.
        for (BidItemX* made : player()->table()->playedBidsView())
            QVERIFY2(made->size().width() >= 0.75 * player()->table()->getBidSize(),
                     qPrintable(QString::number(made->size().width())));
        QVERIFY(!player()->textView()->isHidden());
        QCOMPARE(text(), QStringLiteral("The lead"));
    }

    // Each call of the box shows whole: no row lies over the next one's names; each is as large on
    // screen as is read and hit.
    void boxRowsApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("tile");
        QTest::newRow("1280x800") << QSize(1280, 800) << QSize(30, 18);
        QTest::newRow("800x600") << QSize(800, 600) << QSize(22, 14);
    }
    void boxRowsApart() {
        QFETCH(QSize, size);
        QFETCH(QSize, tile);
        f.window->resize(size);
        m_player->close();
        QTRY_VERIFY(!m_player);
        // The stored cursor goes back to -1 while no player is open, because opening resumes from
        // it: the new player then starts at break 1, whatever the one before had reached.
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, "KB1", 1, 0);
        m_player = f.open();
        QTRY_COMPARE(breaks(), 1);
        next(3);
        QList<BidItemX*> shown;
        for (BidItemX* view : player()->table()->bids())
            if (view->isVisible())
                shown << view;
        // The 35 bids from 1C to 7NT plus pass, double and redouble.
        QCOMPARE(shown.size(), 38);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QGraphicsView* view = shown.at(i)->scene()->views().constFirst();
            // The least sizes are meant in screen pixels, so the scene rectangle goes through the
            // view's transform first.
            const QRect onScreen = view->mapFromScene(shown.at(i)->sceneBoundingRect()).boundingRect();
            QVERIFY2(onScreen.width() >= tile.width() && onScreen.height() >= tile.height(),
                     qPrintable(QStringLiteral("%1 is %2x%3 on screen")
                                    .arg(shown.at(i)->data(0).toInt())
                                    .arg(onScreen.width())
                                    .arg(onScreen.height())));
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                // Each pair is looked at once, 703 pairs for 38 calls. The first rectangle is
                // drawn in by half a unit on each side, so neighbours that share an edge, such as
                // one ending at x 40 and one starting there, do not count as overlapping.
                const QRectF a = shown.at(i)->sceneBoundingRect();
                const QRectF b = shown.at(j)->sceneBoundingRect();
                QVERIFY2(!a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 over %6 at %7,%8")
                                        .arg(shown.at(i)->data(0).toInt())
                                        .arg(a.x())
                                        .arg(a.y())
                                        .arg(a.width())
                                        .arg(a.height())
                                        .arg(shown.at(j)->data(0).toInt())
                                        .arg(b.x())
                                        .arg(b.y())));
            }
        // A call chosen and let go again takes back its own place.
        BidItemX* oneNT = boxBid(player(), 0, 4);
        // The resting frame is kept before the first click. Choosing 2C lets 1NT go, and its frame
        // must come back with no shift left over.
        const QRectF before = oneNT->frame();
        QVERIFY(clickBid(oneNT));
        QVERIFY(clickBid(boxBid(player(), 1, 0)));
        QTRY_COMPARE(oneNT->frame(), before);
    }

    // The calls round the centre, those flown in from the box as those laid out again, stand apart
    // in their rows.
    void callRowsApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void callRowsApart() {
        QFETCH(QSize, size);
        f.window->resize(size);
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, "KB1", 1, 0);
        LinPlayerSetup setup = LessonPlayerFixture::chapter();
        // The answer and the auction change together, so that 1C is both the right call for the
        // question and the first call of the auction that is played.
        setup.linString.replace(QStringLiteral("^^1N|"), QStringLiteral("^^1C|"));
        // This auction has 14 calls: 1C, 1D, 1H, 1S, 2NT and 3NT with a pass after each, then two
        // more passes. The added pg ends the page there, before the lead, since the calls leave
        // the felt when the play begins.
        setup.linString.replace(QStringLiteral("mb|1NPPP|"), QStringLiteral("mb|1CP1DP1HP1SP2NP3NPPP|pg||"));
        m_player = f.open(setup);
        QTRY_COMPARE(breaks(), 1);
        next(3);
        QVERIFY(clickBid(boxBid(player(), 0, 0)));
        QVERIFY(clickBid(boxBid(player(), 0, 0)));
        QTRY_COMPARE(breaks(), 5);
        const QList<BidItemX*>& calls = player()->table()->playedBidsView();
        QCOMPARE(calls.size(), 14);
        // Gives the first overlapping pair as text, or an empty string when there is none.
        // Comparing that with QString() puts the pair and its rectangles into the failure message.
        const auto apart = [&calls]() -> QString {
            for (qsizetype i = 0; i < calls.size(); ++i)
                for (qsizetype j = i + 1; j < calls.size(); ++j) {
                    const QRectF a = calls.at(i)->sceneBoundingRect();
                    const QRectF b = calls.at(j)->sceneBoundingRect();
                    if (a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b))
                        return QStringLiteral("call %1 at %2,%3 %4x%5 over call %6 at %7,%8 %9x%10")
                            .arg(i)
                            .arg(a.x())
                            .arg(a.y())
                            .arg(a.width())
                            .arg(a.height())
                            .arg(j)
                            .arg(b.x())
                            .arg(b.y())
                            .arg(b.width())
                            .arg(b.height());
                }
            return {};
        };
        // Once the flights and the rows' moves have ended.
        QTRY_VERIFY(std::all_of(calls.begin(), calls.end(), [](const BidItemX* call) {
            // A call is at rest when it has no animation object left among its children.
            return call->findChildren<QAbstractAnimation*>().isEmpty();
        }));
        QCOMPARE(apart(), QString());
    }

    // The lead turns the dummy face up; the fifth card collects the first trick won by South, who
    // leads; a highlighted suit dims the rest of its hand.
    void cardPlay() {
        answerBid();
        LessonTable* table = player()->table();
        QCOMPARE(table->playedCards().size(), 1);
        QVERIFY(!table->tableCenterView()->childItems().isEmpty());
        // South plays 1NT and West leads, so North at seat 0 is dummy and shows his cards, while
        // East at seat 1 stays face down.
        QVERIFY(table->hand(0)->cards().first()->frontVisible());
        QVERIFY(!table->hand(1)->cards().first()->frontVisible());
        // The bids leave the felt with the auction.
        QTRY_VERIFY(!table->playedBidsView().first()->isVisible());

        next();
        // This page adds the spade 7, 8 and ace to the lead. South's ace wins, so the highlight
        // stands at seat 2, and his card is the fourth, with the first tag plus 3.
        QCOMPARE(table->playedCards().size(), 4);
        QCOMPARE(table->tableCenterView()->higlightedPosition(), 2);
        QCOMPARE(table->playedCards().at(3)->tag(), LessonTable::kFirstPlayedCardTag + 3);

        next();
        QCOMPARE(table->playedCards().size(), 1);
        QCOMPARE(table->playedCards().first()->card()->player(), 2);
        // Both flags collect exceptions: one spade under the overlay sets the first, one card of
        // another suit without it sets the second. Both must stay false for the spades to be lit
        // and the rest dimmed.
        bool spadeDimmed = false;
        bool otherLit = false;
        for (CardView* view : table->hand(0)->cards()) {
            if (view->card()->color() == 0)
                spadeDimmed = spadeDimmed || view->overlayVisible();
            else
                otherLit = otherLit || !view->overlayVisible();
        }
        QVERIFY(!spadeDimmed);
        QVERIFY(!otherLit);
    }

    void introductionPage() {
        QVERIFY(!player()->lessonButton()->isHidden());
        QTest::mouseClick(player()->lessonButton(), Qt::LeftButton);
        // The QPointer turns null when the viewer is deleted, which is what the end of the test
        // waits for.
        QPointer<QVXLessonViewer> viewer = player()->lessonViewer();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->geometry(), player()->rect());
        QCOMPARE(viewer->elements().size(), 4);
        // Opened by the button, the page has a close button and no bottom button; the page that
        // the lesson itself opens has them the other way round.
        QVERIFY(!viewer->bottomButton());
        QVERIFY(viewer->closeButton());
        QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!viewer);
    }

    // Nothing else leaves the page the lesson opens: its button closes it.
    void lessonPageClosedByItsButton() {
        answerBid();
        // answerBid() stops at break 5, and three more steps reach break 8, where the lesson opens
        // its page.
        next(3);
        QPointer<QVXLessonViewer> viewer = player()->lessonViewer();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(!viewer->closeButton());
        QVERIFY(viewer->bottomButton());
        QTest::mouseClick(viewer->bottomButton(), Qt::LeftButton);
        QTRY_VERIFY(!viewer);
        QCOMPARE(text(), QStringLiteral("A page"));
    }

    // The stored position brings the lesson back where Next had taken it; the progress reached
    // the server.
    void resumeAtStoredCursor() {
        answerBid();
        next(1);
        // The frames are compared later, so the cards must have landed before they are recorded.
        for (CardView* view : player()->table()->playedCards())
            QTRY_VERIFY(!view->isAnimating());
        const QString shown = text();
        const qint64 at = breaks();
        // The frames are copied out as values, since the card views are gone once the player has
        // closed.
        const QList<QRectF> trick = [&] {
            QList<QRectF> frames;
            for (CardView* view : player()->table()->playedCards())
                frames << view->frame();
            return frames;
        }();
        // The progress reaches the server in its own time, so this waits up to 5 seconds for deal
        // 0 of chapter 1 to have status 1 there.
        QTRY_COMPARE_WITH_TIMEOUT(LocalLearningRoutes::status(*f.account, "KB1", 1, 0),
                                  std::optional<qint64>(1), 5000);

        m_player->close();
        QTRY_VERIFY(!m_player);
        m_player = f.open();
        QTRY_COMPARE(breaks(), at);
        QCOMPARE(text(), shown);
        QCOMPARE(player()->table()->playedCards().size(), trick.size());
        // The moves land on the exact frame; a lay-out rounds it.
        for (qsizetype i = 0; i < trick.size(); ++i) {
            // Centre and width may differ by less than one unit, which allows for that rounding; a
            // card in another place would be further off.
            const QRectF frame = player()->table()->playedCards().at(i)->frame();
            QVERIFY(qAbs(frame.center().x() - trick.at(i).center().x()) < 1);
            QVERIFY(qAbs(frame.center().y() - trick.at(i).center().y()) < 1);
            QVERIFY(qAbs(frame.width() - trick.at(i).width()) < 1);
        }
        for (CardView* view : player()->table()->hand(2)->cards())
            QVERIFY(view->isVisible());
    }

    // Next after the last lesson deal starts the practice deal at a learning table carrying the
    // lesson's position. The lesson deal is finished; the practice deal and the chapter only once
    // the table has played it, so a start that fails leaves them open.
    void practiceDeal_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("table opens") << false;
        QTest::newRow("start fails") << true;
    }
    void practiceDeal() {
        QFETCH(bool, fails);
        m_player->close();
        QTRY_VERIFY(!m_player);
        // Back at the last page of the lesson deal.
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(8, "KB1", 1, 0);
        m_player = f.open();
        QTRY_COMPARE(breaks(), 8);
        // The failing answer is queued before the click, so that it is there when the player asks
        // for the learning tournament.
        if (fails)
            f.local->server().enqueueAnswer(
                "tournament", "playLearningTournament",
                ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                          QStringLiteral("no")));
        QTest::mouseClick(m_player->nextButton(), Qt::LeftButton);
        if (fails) {
            QTRY_VERIFY(!popupTitle().isEmpty());
            QVERIFY(!dynamic_cast<TableStub*>(f.wc().currentViewController()));
        } else {
            QTRY_VERIFY(dynamic_cast<TableStub*>(f.wc().currentViewController()));
            const GameTableSetup setup = static_cast<TableStub*>(f.wc().currentViewController())->setup;
            QVERIFY(setup.tournament);
            QCOMPARE(setup.tournament->categoryID(), 22);
            QVERIFY(setup.lessonDealInfo);
            // The table is told which lesson deal it belongs to: dealIndex 1 is the second of the
            // 2 deals in the chapter, as the lesson itself was deal 0.
            QCOMPARE(setup.lessonDealInfo->value("kursa").toString(), QStringLiteral("KB1"));
            QCOMPARE(setup.lessonDealInfo->value("dealIndex").toInteger(), 1);
            QCOMPARE(setup.lessonDealInfo->value("numDealInChapter").toInteger(), 2);
        }
        // Checked for both rows: the activity window must go whether the start worked or failed.
        QTRY_VERIFY(!f.wc().activityWindow());
        const LinHelper& course = LinHelper::sharedInstance();
        QCOMPARE(course.getStatusForLinDeal("KB1", 1, 0), LinHelper::kStatusFinished);
        QCOMPARE(course.getStatusForLinDeal("KB1", 1, 1), LinHelper::kStatusStarted);
        QVERIFY(course.getStatusForLinChapter("KB1", 1) != LinHelper::kStatusFinished);
    }

    // The practice table comes up with Quit under the pointer that clicked Next Deal: the second
    // click of a double click there leaves the table alone, a click of its own quits.
    void doubleClickOnNextDealKeepsThePracticeTable_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void doubleClickOnNextDealKeepsThePracticeTable() {
        QFETCH(QSize, size);
        // The real game table takes the place of the fixture's stub here, because the test needs
        // its side bar and its Quit button.
        GameViewControllerX::registerScreen([] { return TableServices(QVCore::sharedCore()); });
        f.shell.setGameTableMaker([](const GameTableSetup& setup) {
            return GameViewControllerX::fromSetup(setup, TableServices(QVCore::sharedCore()));
        });
        f.window->resize(size);
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(8, "KB1", 1, 0);
        m_player = f.open();
        QTRY_COMPARE(breaks(), 8);
        // The page the lesson opened there is read.
        QPointer<QVXLessonViewer> page = player()->lessonViewer();
        QVERIFY(page && page->bottomButton());
        QTest::mouseClick(page->bottomButton(), Qt::LeftButton);
        QTRY_VERIFY(!page);
        // On the arrow's round.
        QVXRoundedButton* next = m_player->nextButton();
        // The point is kept in window coordinates, as the same spot is clicked again after the
        // screen has changed. A quarter of the way down keeps it off the title in the button's
        // lower part.
        const QPoint at = next->mapTo(f.window.get(), QPoint(next->width() / 2, next->height() / 4));
        // The clicks go to the window and not to a widget, so Qt itself picks the widget under the
        // pointer, as with a real mouse. Sent to the Next button, they could not reach Quit.
        QWindow* pointer = f.window->windowHandle();

        QTest::mouseClick(pointer, Qt::LeftButton, {}, at);
        // Quit lets the table go, and the click's own event processing may already delete it.
        QPointer<GameViewControllerX> table;
        // The assignment is part of the condition: it is tried again until the current controller
        // is a GameViewControllerX.
        QTRY_VERIFY((table = qobject_cast<GameViewControllerX*>(f.wc().currentViewController())));
        QTRY_VERIFY(table->sideBar() && table->sideBar()->closeBtn());
        QVXRoundedButton* quit = table->sideBar()->closeBtn();
        // The test means something only if Quit really lies where Next Deal was, so this is
        // checked first.
        QTRY_VERIFY(f.window->childAt(at) == quit);
        // The second click follows the first within the double-click time.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        QTest::mouseClick(pointer, Qt::LeftButton, {}, at);
        QVERIFY(!table->state().closed);
        QCOMPARE(f.wc().currentViewController(), table);
        QVERIFY(!quit->isHighlighted());

        QTest::mouseClick(pointer, Qt::LeftButton, {}, at);
        // A null pointer means that the table has been deleted already, which counts as closed.
        QVERIFY(!table || table->state().closed);
        QTRY_COMPARE(f.wc().currentViewController(), f.wc().mainViewController());
        QTRY_VERIFY(!table);
    }

    // East's turn after three calls of his: the column of his calls reaches the marker on the
    // trait, which stays whole over it.
    void markerOverTheCalls_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void markerOverTheCalls() {
        QFETCH(QSize, size);
        f.window->resize(size);
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, "KB1", 1, 0);
        LinPlayerSetup setup = LessonPlayerFixture::chapter();
        // With the bid question taken out nothing has to be answered, and three steps of Next are
        // enough to bring the auction.
        setup.linString.replace(QStringLiteral("lb|*bWhat do you bid?^^1N|"), QString());
        // 15 calls with South as dealer at seat 2: the next turn is (2 + 15) % 4 = 1, East. He has
        // made the 4th, 8th and 12th call, which gives the column of three.
        setup.linString.replace(QStringLiteral("mb|1NPPP|"), QStringLiteral("mb|1CP1DP1HP1SP2NP3NP4CP4D|"));
        m_player = f.open(setup);
        QTRY_COMPARE(breaks(), 1);
        next(3);
        LessonTable* table = player()->table();
        QTRY_COMPARE(table->deal()->playedBids().size(), 15);
        QTRY_COMPARE(table->tableCenterView()->higlightedPosition(), 1);
        const FocusView* marker = table->tableCenterView()->currentPlayerIndicator();
        QTRY_COMPARE(marker->opacity(), 1.0);
        // Finds one of East's calls whose rectangle meets the marker's, or null. It serves first
        // as a wait and then as the source of the point to examine.
        const auto reaching = [&]() -> const BidItemX* {
            for (const BidItemX* call : table->playedBidsView())
                if (call->bid()->player() == 1 &&
                    call->sceneBoundingRect().intersects(marker->sceneBoundingRect()))
                    return call;
            return nullptr;
        };
        // Once the calls have flown to their places.
        QTRY_VERIFY(reaching());
        const QPointF at = reaching()->sceneBoundingRect().intersected(marker->sceneBoundingRect()).center();
        // The list comes topmost first, so its first item is the one drawn over the others at the
        // centre of the overlap. Items are matched by their bounding rectangles, not by their
        // exact shapes.
        const QList<QGraphicsItem*> under =
            player()->tapisView()->scene()->items(at, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
        QVERIFY(!under.isEmpty());
        QCOMPARE(under.first(), static_cast<const QGraphicsItem*>(marker));
    }

    // The last page of a deal offers the next deal: the title reads whole, on one line.
    void nextDealTitle() {
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(8, "KB1", 1, 0);
        m_player = f.open();
        QTRY_COMPARE(breaks(), 8);
        QVXRoundedButton* next = m_player->nextButton();
        QCOMPARE(next->title(), L(QStringLiteral("Next Deal")));
        // The title's ink, under the image, spans the phrase; wrapped, it would span a word.
        const QImage shot = next->grab().toImage();
        // The bounds start crossed, so the first ink pixel sets both. With no ink at all, right -
        // left stays negative and the check fails.
        int left = shot.width(), right = -1;
        // The scan starts two thirds of the way down, to leave out the image above the title.
        for (int y = shot.height() * 2 / 3; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // A pixel counts as title ink when its blue exceeds its red by more than 60, which
                // leaves out greys, whose channels are equal.
                if (c.blue() - c.red() > 60) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        QVERIFY2(right - left >= 0.9 * next->fontMetrics().horizontalAdvance(next->title()),
                 qPrintable(QStringLiteral("%1 to %2").arg(left).arg(right)));
    }

    // The felt and the panel at a common and the smallest window: the chapter's title clear of
    // South's calls, the declarer's name whole once the play has begun, the answer buttons whole.
    void itemsKeepApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void itemsKeepApart() {
        QFETCH(QSize, size);
        f.window->resize(size);
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, "KB1", 1, 0);
        // Six answers, wider together than the window.
        LinPlayerSetup setup = LessonPlayerFixture::chapter();
        // Only the labels change: the second answer stays the right one, as the click on
        // buttons().at(1) below expects.
        QStringList answers;
        for (int i = 1; i <= 6; ++i)
            answers << QStringLiteral("The answer number %1").arg(i);
        setup.linString.replace(QStringLiteral("one~two~three"), answers.join(u'~'));
        // South opens 1C and speaks four times: his row of calls reaches past the middle.
        setup.linString.replace(QStringLiteral("^^1N|"), QStringLiteral("^^1C|"));
        setup.linString.replace(QStringLiteral("mb|1NPPP|"), QStringLiteral("mb|1CP1DP1HP1SP2NP3NPPP|pg||"));
        m_player = f.open(setup);
        QTRY_COMPARE(breaks(), 1);
        next(2);
        LessonAnswerPanel* panel = player()->answerPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(panel->buttons().size(), 6);
        QCoreApplication::processEvents();
        // Whole from top to bottom, inside the window and the panel's visible part, above its
        // sideways bar; the row may scroll sideways.
        const QRect shown = player()->rect();
        // The panel scrolls, so its viewport is the part that shows. Viewport and buttons are both
        // put into the player's coordinates to be compared.
        const QRect port(panel->viewport()->mapTo(player(), QPoint(0, 0)), panel->viewport()->size());
        for (QVXRoundedButton* button : panel->buttons()) {
            const QRect at(button->mapTo(player(), QPoint(0, 0)), button->size());
            QVERIFY2(at.bottom() <= shown.bottom() && at.top() >= port.top() && at.bottom() <= port.bottom(),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 of %6x%7")
                                    .arg(button->title())
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(at.width())
                                    .arg(at.height())
                                    .arg(shown.width())
                                    .arg(shown.height())));
        }
        // The arrows and their titles whole above the answers.
        for (QVXRoundedButton* arrow : {player()->backButton(), player()->nextButton()}) {
            // QRect::bottom() is the last row inside the rectangle, so an arrow that ends right
            // above the panel passes the strict comparison.
            const QRect at(arrow->mapTo(player(), QPoint(0, 0)), arrow->size());
            QVERIFY2(at.top() >= 0 && at.bottom() < panel->mapTo(player(), QPoint(0, 0)).y(),
                     qPrintable(QStringLiteral("%1 from %2 to %3, the answers from %4")
                                    .arg(arrow->title())
                                    .arg(at.top())
                                    .arg(at.bottom())
                                    .arg(panel->mapTo(player(), QPoint(0, 0)).y())));
        }
        QTest::mouseClick(panel->buttons().at(1), Qt::LeftButton);
        QTRY_COMPARE(breaks(), 4);
        QVERIFY(clickBid(boxBid(player(), 0, 0)));
        QVERIFY(clickBid(boxBid(player(), 0, 0)));
        QTRY_COMPARE(breaks(), 5);
        // The calls flown from the box to their rows round the centre.
        QTRY_VERIFY(std::all_of(
            player()->table()->playedBidsView().begin(), player()->table()->playedBidsView().end(),
            [this](const BidItemX* call) {
                // The centre is drawn in by 30 on each side, so a call that overlaps its edge by
                // less still counts as arrived.
                return !call->sceneBoundingRect().intersects(
                    player()->table()->toScene(player()->table()->tableRect()).adjusted(30, 30, -30, -30));
            }));
        QCOMPARE(player()->table()->playedBidsView().size(), 14);
        f.screenshot(QStringLiteral("lesson-long-auction-%1x%2").arg(size.width()).arg(size.height()), size);

        // The title's ink, centred in its band, against each call on the felt.
        const QGraphicsTextItem* title = player()->table()->chapterLabel();
        const qreal margin = title->document()->documentMargin();
        // The item is larger than its letters, so the document margin comes off above and below,
        // and the ideal width gives the length of the line. With a margin of 4 and an ideal width
        // of 208 the ink is 200 wide, 100 to each side of the middle.
        const QRectF band = title->sceneBoundingRect().adjusted(0, margin, 0, -margin);
        const qreal ink = title->document()->idealWidth() - 2 * margin;
        const QRectF text(band.center().x() - ink / 2, band.top(), ink, band.height());
        for (const CardView* card : player()->table()->hand(0)->cards())
            QVERIFY2(!card->sceneBoundingRect().adjusted(1, 1, -1, -1).intersects(text),
                     qPrintable(QStringLiteral("North's card at %1 over the title at %2")
                                    .arg(card->sceneBoundingRect().bottom())
                                    .arg(text.top())));
        for (const BidItemX* call : player()->table()->playedBidsView())
            if (call->isVisible())
                QVERIFY2(!call->sceneBoundingRect().adjusted(1, 1, -1, -1).intersects(text),
                         qPrintable(QStringLiteral("call at %1,%2 over the title at %3,%4")
                                        .arg(call->sceneBoundingRect().x())
                                        .arg(call->sceneBoundingRect().y())
                                        .arg(text.x())
                                        .arg(text.y())));

        // The added page break has kept the lead back until here; this step begins the play.
        next();
        QTRY_VERIFY(!m_player->table()->deal()->playedCards().isEmpty());
        QTest::qWait(20);
        const TableCenterView* centre = player()->table()->tableCenterView();
        QVERIFY(centre);
        for (const QGraphicsItem* item : centre->playerViews()) {
            const auto* label = dynamic_cast<const CenterTextItem*>(item);
            if (!label || !label->isVisible() || label->opacity() == 0)
                continue;
            // The width that the text needs in the label's own font is set against the frame; a
            // narrower frame could not show the name whole.
            const qreal needed = QFontMetricsF(label->font()).horizontalAdvance(label->text());
            QVERIFY2(label->frame().width() >= needed,
                     qPrintable(QStringLiteral("%1 in %2").arg(label->text()).arg(label->frame().width())));
        }
    }

    // A card question in the play, its answers under the text: the names round the table centre
    // and the contract's picture clear of the trick's cards.
    void cardQuestionKeepsTableWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void cardQuestionKeepsTableWhole() {
        QFETCH(QSize, size);
        f.window->resize(size);
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, "KB1", 1, 0);
        LinPlayerSetup setup = LessonPlayerFixture::chapter();
        // The trick is cut in two: the 7 and 8 of spades, then a question with SA as its answer
        // among S2, SK and SA, then the ace on a page after it. The lead, North's card and East's
        // card make the 3 cards awaited below.
        setup.linString.replace(QStringLiteral("pc|S7S8SA|pg||"),
                                QStringLiteral("pc|S7S8|lb|*cWhich spade?^^SA^S2SKSA|pg||pc|SA|pg||"));
        m_player = f.open(setup);
        QTRY_COMPARE(breaks(), 1);
        answerBid();
        // The answers come up while North's and East's cards fly to the trick.
        next();
        LessonAnswerPanel* panel = player()->answerPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        QTRY_COMPARE(player()->table()->playedCards().size(), 3);
        const TableCenterView* centre = player()->table()->tableCenterView();
        QVERIFY(centre);
        // Cards and pictures settle where they go.
        QTRY_VERIFY(std::all_of(player()->table()->playedCards().begin(),
                                player()->table()->playedCards().end(),
                                [](const CardView* card) { return !card->isAnimating(); }));
        // Holds what a name could lie under: the trick's cards and the visible centre items that
        // are not text.
        QList<QRectF> over;
        for (const CardView* card : player()->table()->playedCards())
            over << card->sceneBoundingRect();
        for (const QGraphicsItem* item : centre->playerViews())
            if (item && item->isVisible() && item->opacity() > 0 &&
                !dynamic_cast<const CenterTextItem*>(item))
                over << item->sceneBoundingRect();
        int names = 0;
        for (const QGraphicsItem* item : centre->playerViews()) {
            const auto* label = dynamic_cast<const CenterTextItem*>(item);
            if (!label || !label->isVisible() || label->opacity() == 0 || label->text().isEmpty())
                continue;
            ++names;
            const QRectF name = label->sceneBoundingRect();
            for (const QRectF& other : over)
                QVERIFY2(!other.adjusted(1, 1, -1, -1).intersects(name),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 under %6,%7 %8x%9")
                                        .arg(label->text())
                                        .arg(name.x())
                                        .arg(name.y())
                                        .arg(name.width())
                                        .arg(name.height())
                                        .arg(other.x())
                                        .arg(other.y())
                                        .arg(other.width())
                                        .arg(other.height())));
        }
        // The count shows that names were in fact compared; with no visible label the loop above
        // would have nothing to fail on.
        QCOMPARE(names, 3);
        f.screenshot(QStringLiteral("lesson-card-question-%1x%2").arg(size.width()).arg(size.height()), size);
    }

    // North's cards whole under the felt's top edge and South's over its bottom, a few pixels
    // clear, from the first page to the play.
    void handsClearOfTheFeltEdges_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1024x740") << QSize(1024, 740);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void handsClearOfTheFeltEdges() {
        QFETCH(QSize, size);
        f.window->resize(size);
        m_player->close();
        QTRY_VERIFY(!m_player);
        LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, "KB1", 1, 0);
        m_player = f.open();
        QTRY_COMPARE(breaks(), 1);
        // Gives the free pixels above North's first card and below South's. QRect::bottom() is the
        // last row inside, hence the - 1: in a viewport 600 high the last row is 599, and a card
        // ending at 597 leaves 2.
        const auto gaps = [this] {
            const TapisView* felt = m_player->tapisView();
            const QRect north =
                felt->mapFromScene(m_player->table()->hand(0)->cards().first()->sceneBoundingRect())
                    .boundingRect();
            const QRect south =
                felt->mapFromScene(m_player->table()->hand(2)->cards().first()->sceneBoundingRect())
                    .boundingRect();
            return std::pair(north.top(), felt->viewport()->height() - 1 - south.bottom());
        };
        // Measured anew at each call, so that QTRY sees the cards move; a card over the edge gives
        // a negative gap and fails.
        const auto clear = [&gaps] { return gaps().first >= 2 && gaps().second >= 2; };
        QTRY_VERIFY2(clear(), qPrintable(QStringLiteral("first page: %1 over North, %2 under South")
                                             .arg(gaps().first)
                                             .arg(gaps().second)));
        answerBid();
        QTRY_VERIFY2(
            clear(),
            qPrintable(
                QStringLiteral("play: %1 over North, %2 under South").arg(gaps().first).arg(gaps().second)));
    }

    void screenshots() {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            // The size becomes part of each picture's name, as in "lesson-text-800x600", so the
            // two rounds keep their pictures apart.
            const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            m_player->close();
            QTRY_VERIFY(!m_player);
            // The first round leaves the lesson in the play, so the cursor has to be put back for
            // the second size to start at the first page.
            LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, "KB1", 1, 0);
            m_player = f.open();
            QTRY_COMPARE(breaks(), 1);
            f.screenshot("lesson-text" + suffix, size);
            QTRY_VERIFY2(handsInView(), qPrintable(suffix));
            next(2);
            f.screenshot("lesson-question" + suffix, size);
            QTest::mouseClick(player()->answerPanel()->buttons().at(1), Qt::LeftButton);
            QTRY_COMPARE(breaks(), 4);
            f.screenshot("lesson-auction" + suffix, size);
            QTRY_VERIFY2(handsInView(), qPrintable(suffix));
            QVERIFY(clickBid(boxBid(player(), 0, 4)));
            QVERIFY(clickBid(boxBid(player(), 0, 4)));
            QTRY_COMPARE(breaks(), 5);
            next();
            // A longer pause than the one in next(), which gives the cards more time to reach the
            // trick before the picture is taken.
            QTest::qWait(900);
            f.screenshot("lesson-play" + suffix, size);
            QTRY_VERIFY2(handsInView(), qPrintable(suffix));
            QTest::mouseClick(player()->lessonButton(), Qt::LeftButton);
            f.screenshot("lesson-introduction" + suffix, size);
            QTest::mouseClick(player()->lessonViewer()->closeButton(), Qt::LeftButton);
        }
    }
};

// Supplies main() with the application object that widgets need, and runs the slots with init()
// and cleanup() around each data row as well as each plain test.
QTEST_MAIN(TestLinPlayer)
#include "tst_linplayer.moc"
