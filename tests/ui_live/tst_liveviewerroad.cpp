#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "MainWindowAccess.h"
#include "ManualClock.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"

#include "calls/LiveService.h"
#include "events/EventManager.h"
#include "live/GameState.h"
#include "live/LiveBoardRules.h"
#include "live/LiveViewerCore.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "session/ConnectionWatch.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveBarButton.h"
#include "ui/live/LiveScreens.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVBoardViewController.h"
#include "ui/live/QVXTVCommentatorViewController.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVDealsCell.h"
#include "ui/live/QVXTVDealsViewController.h"
#include "ui/live/QVXTVHandCards.h"
#include "ui/live/QVXVideoPlayerViewController.h"
#include "ui/shell/LiveViewerSetup.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

// The titles of the side bar's tabs that do not read whole.
QStringList cutTitles(QVXTVCoreViewController* viewer) {
    QStringList out;
    for (int tag = 0; tag < 8; ++tag) {
        const LiveBarButton* b = viewer->bar()->button(QVXTVBarBtnTags(tag));
        if (b->isVisible() && b->width() > 0 && !b->text().isEmpty() && b->shownTitle() != b->text())
            out << b->text();
    }
    return out;
}

} // namespace

// The live viewer opened by name on the local server's ongoing two-table match, signed in with the
// event socket: the broadcast's clock moves through an auction and a trick, and the board follows.
class TestLiveViewerRoad : public QObject {
    Q_OBJECT

public:
    // The web view of the live video needs shared contexts and no GPU, set before the application.
    static void initMain() {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

private:
    std::unique_ptr<ManualClock> m_clock;
    // The server's data file, so that a server started again keeps the session.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    QVTVLiveEventPtr m_event;

    local::LocalBroadcast& broadcast() { return f->local->live().broadcast(); }

    QVXTVCoreViewController* openViewer() {
        const QVTVMatchPtr match = m_event->matches().first();
        auto* viewer = qobject_cast<QVXTVCoreViewController*>(ScreenFactory::create(
            QVXTVCoreViewController::kScreenClass, LiveViewerSetup{m_event, match->tables().first(), match}));
        if (viewer)
            wc().showViewController(viewer);
        return viewer;
    }

    // One step of the broadcast's clock, then until the viewer has applied what went out.
    bool stepClock(QVXTVCoreViewController* viewer) {
        m_clock->advance(broadcast().stepSeconds());
        broadcast().publishDue();
        const QString table = viewer->core()->table()->tableID().value_or(QString());
        const qint64 last = broadcast().published(table).last().id;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->coreData().currentStepID() >= last, 15000); }();
        return !QTest::currentTestFailed();
    }

    void shot(QWidget* what, const QString& name) {
        saveScreenshotsAtSizes(f->window.get(), name, 1000, {}, what);
    }

    int loads() const {
        return int(f->local->server().requestsTo("live", "getGameEventsAndSubscribe").size());
    }

private Q_SLOTS:
    void init() {
        UIDefs::installApplicationFont();
        m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        m_dir = std::make_unique<QTemporaryDir>();
        f->dataPath = m_dir->filePath(QStringLiteral("data.json"));
        QVERIFY(f->installSession());
        broadcast().publishTimer().stop();
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        LiveScreens::registerScreens();
        UserDefaults::standard().setString(
            Config::userDefaultsKey(kLiveVideoEmbedBaseKey),
            QStringLiteral("http://127.0.0.1:%1/embed/").arg(f->local->server().port()));
        f->window->resize(1280, 800);
        f->window->show();
        wc().showMain();

        LiveEventsPtr events;
        LiveService(f->core().coreServer()).qvtvGetLiveEvents([&](const LiveEventsPtr& e, const ErrorPtr&) {
            events = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(events, 15000);
        QVERIFY(!events->ongoingEvents().isEmpty());
        m_event = events->ongoingEvents().first();
        QCOMPARE(m_event->matches().first()->tables().size(), 2);
    }
    void cleanup() {
        QVXPopupManager::resetShared();
        m_event.reset();
        f->stopSession();
        f.reset();
        m_dir.reset();
        m_clock.reset();
    }

    void wholeRoad() {
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        LiveViewerCore* core = viewer->core();
        QVXTVBoardViewController* board = viewer->game();
        QTRY_VERIFY_WITH_TIMEOUT(core->coreData().state()->deal, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        QVERIFY(core->isLive());
        QCOMPARE(board->dealLabel()->text(), QString::number(core->coreData().state()->deal->dealIndex()));

        // The open room has a video: the loopback stand-in's page with the player's parameters.
        QVERIFY(viewer->videoAreaShown());
        QTRY_VERIFY_WITH_TIMEOUT(!f->local->live().embedLoads().isEmpty(), 10000);
        const auto load = f->local->live().embedLoads().last();
        QCOMPARE(load.videoID, QStringLiteral("local-open-room"));
        QCOMPARE(load.query, QStringLiteral("autoplay=1&controls=2&showinfo=0&fs=0&modestbranding=1&rel=0"));
        QCOMPARE(board->otherTableLabel1()->text(), QStringLiteral("Other table"));

        // The next deal's auction, to its contract.
        const qint64 before = core->coreData().state()->deal->dealIndex();
        const auto contracted = [&] {
            const QVTVDealPtr deal = core->coreData().state()->deal;
            return deal && deal->dealIndex() > before && deal->contract();
        };
        for (int i = 0; i < 60 && !contracted(); ++i)
            QVERIFY(stepClock(viewer));
        QVERIFY(contracted());
        QVTVDealPtr deal = core->coreData().state()->deal;
        QCOMPARE(board->deal(), deal);
        QVERIFY(board->contractLabel2()->attributedText().text() != QStringLiteral("Ongoing"));
        QCOMPARE(board->bidSequenceVc()->parentWidget(), board->centerView());
        QCOMPARE(board->bidSequenceVc()->bidViews().size(), deal->playedBids().size());
        for (QVXTVHandBase* hand : board->hands())
            QCOMPARE(hand->contract().has_value(), true);

        // The first trick: the cards meet in the middle, the counts appear, the grid has gone.
        for (int i = 0; i < 20 && deal->tricks().isEmpty(); ++i)
            QVERIFY(stepClock(viewer));
        QCOMPARE(deal->tricks().size(), 1);
        QCOMPARE(board->playedCards().size(), 4);
        QVERIFY(!board->tricksLabel()->attributedText().text().contains(QStringLiteral(": -")));
        QVERIFY(board->bidSequenceVc()->parentWidget() != board->centerView());
        // The other table plays the same deal at the same pace.
        QVERIFY(board->otherTableLabel2()->attributedText().text().endsWith(QStringLiteral("Ongoing")));
        shot(viewer, QStringLiteral("live_viewer_diagram"));

        // Back in the deal leaves live; the live button brings it back.
        QVERIFY(board->btnBack()->isVisible() && board->btnBack()->isEnabled());
        QTest::mouseClick(board->btnBack(), Qt::LeftButton);
        QVERIFY(!core->isLive());
        QVERIFY(board->btnDirect()->isVisible());
        QVERIFY2(board->btnDirect()->width() >= board->btnDirect()->sizeHint().width(),
                 "the live button's title is cut");
        shot(viewer, QStringLiteral("live_viewer_back"));
        QVERIFY(board->btnForward()->isEnabled());
        QTest::mouseClick(board->btnForward(), Qt::LeftButton);
        QTest::mouseClick(board->btnDirect(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(core->isLive(), 2000);
        QVERIFY(!board->btnDirect()->isVisible());

        // The hands as card fans.
        UserDefaults::standard().setString(qvtvDisplayTypeKey, QStringLiteral("cards"));
        viewer->reloadBoard();
        for (QVXTVHandBase* hand : board->hands())
            QVERIFY(qobject_cast<QVXTVHandCards*>(hand));
        QCOMPARE(board->playedCards().size(), 4);
        shot(viewer, QStringLiteral("live_viewer_cards"));
        // The tabs' titles read whole in the smallest window too.
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            f->window->resize(size);
            QTRY_COMPARE(viewer->bar()->width(),
                         int(std::lround(size.width() * QVXTVCoreViewController::kSideBarProportion)));
            QTRY_COMPARE(cutTitles(viewer), QStringList());
        }
        UserDefaults::standard().setString(qvtvDisplayTypeKey, QStringLiteral("diagram"));
        viewer->reloadBoard();

        // The video taken away by a table event: the area collapses.
        const QString tableID = core->table()->tableID().value_or(QString());
        QVERIFY(broadcast().setVideoID(tableID, QString()));
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->videoAreaShown(), 15000);
        QCOMPARE(viewer->videoPlayerContainer()->height(), 0);

        // The table set back to waiting: the hands lie face down.
        QVERIFY(broadcast().setStatus(tableID, QStringLiteral("WAITING")));
        QTRY_COMPARE_WITH_TIMEOUT(core->table()->liveStatus(), QVTVStatus::waiting, 15000);
        viewer->reloadBoard();
        for (QVXTVHandBase* hand : board->hands())
            QVERIFY(!hand->cardsVisible());
        shot(viewer, QStringLiteral("live_viewer_waiting"));

        board->onclose();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer, 15000);
    }

    // The server started again under a followed table: it knows the subscription no more, so once
    // the channel reaches it again the viewer asks for the table anew and follows the new run's
    // steps, also when the server was back too soon for the loss to be told.
    void serverStartedAgain_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("after the loss is told") << true;
        QTest::newRow("back at once") << false;
    }
    void serverStartedAgain() {
        QFETCH(bool, told);
        if (told)
            f->core().connectionWatch().setGrace(std::chrono::milliseconds(200));
        f->core().eventManager()->setReopenDelays(1, 2);
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        LiveViewerCore* core = viewer->core();
        QTRY_VERIFY_WITH_TIMEOUT(core->coreData().state()->deal, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        QVERIFY(core->isLive());
        const QString table = core->table()->tableID().value_or(QString());
        const int before = loads();

        const quint16 port = f->local->server().port();
        // Closed first, so the port stays ours while the client retries.
        f->local->server().close();
        f->local.reset();
        if (told)
            QTRY_VERIFY_WITH_TIMEOUT(f->core().connectionWatch().isLost(), 10000);
        f->local = std::make_unique<LocalServer>();
        QVERIFY(f->local->listen(port));
        QVERIFY(f->local->state().open(f->dataPath));
        broadcast().publishTimer().stop();
        QVERIFY(broadcast().hasTable(table));
        QTRY_VERIFY_WITH_TIMEOUT(loads() > 0, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!f->core().connectionWatch().isLost(), 15000);
        QVERIFY(core->isLive());
        for (int i = 0; i < 3; ++i)
            QVERIFY(stepClock(viewer));
        QCOMPARE(viewer->game()->deal(), core->coreData().state()->deal);
        QVERIFY(before > 0);
    }

    // The deal list beside the comments keeps its designed widths while the bar has room for them;
    // a narrower bar narrows the columns toward their contents, and one too narrow for those takes
    // two lines a row rather than scrolling sideways. Every text of a row reads whole in the list.
    void dealListInTheSideBar_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("designed");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("800x600") << QSize(800, 600) << false << true;
        QTest::newRow("1180x800") << QSize(1180, 800) << false << false;
        QTest::newRow("1280x800") << QSize(1280, 800) << true << false;
    }
    void dealListInTheSideBar() {
        QFETCH(QSize, window);
        QFETCH(bool, designed);
        QFETCH(bool, stacked);
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->coreData().state()->deal, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        f->window->resize(window);
        QTRY_COMPARE(viewer->width(), window.width());
        QTest::mouseClick(viewer->bar()->button(QVXTVBarBtnTags::deals), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QVXTVDealsViewController*>(viewer->bar()->currentViewController()));
        auto* deals = qobject_cast<QVXTVDealsViewController*>(viewer->bar()->currentViewController());
        QTRY_VERIFY_WITH_TIMEOUT(deals->tableview()->rowCount() > 0, 15000);
        QTRY_COMPARE(deals->isStacked(), stacked);
        QTRY_COMPARE(deals->tableview()->horizontalScrollBar()->maximum(), 0);
        const QHeaderView* header = deals->header();
        QCOMPARE(header->sectionSize(1) >= 132, designed);
        QVERIFY(header->sectionSize(1) >= deals->cell(0, 1)->minimumSizeHint().width());
        QCOMPARE(header->isSectionHidden(4), stacked);
        const QWidget* viewport = deals->tableview()->viewport();
        for (int row = 0; row < deals->tableview()->rowCount(); ++row) {
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const QVXTVDealsCell* cell = deals->cell(row, column);
                QVERIFY(cell);
                QVERIFY(cell->x() >= 0 && cell->geometry().right() < viewport->width());
                for (const QLabel* label : cell->findChildren<QLabel*>()) {
                    if (!label->isVisible() || label->text().isEmpty())
                        continue;
                    const QRect at(label->mapTo(cell, QPoint()), label->size());
                    QVERIFY2(cell->rect().contains(at), qPrintable(label->text()));
                    QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                             qPrintable(label->text()));
                }
            }
        }
        shot(viewer, QStringLiteral("live_viewer_deal_list"));
    }

    // The comments read at their newest line; a panel opening below them, which takes half of the
    // bar, leaves them at it.
    void commentsKeepTheirNewestLine_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void commentsKeepTheirNewestLine() {
        QFETCH(QSize, window);
        broadcast().setCommentator(true);
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->coreData().state()->deal, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        f->window->resize(window);
        QTRY_COMPARE(viewer->width(), window.width());
        auto* comments =
            qobject_cast<QVXTVCommentatorViewController*>(viewer->bar()->commentsViewController());
        QVERIFY(comments);
        if (!comments->currentChatVC())
            comments->onLangComboBox(0);
        QTRY_VERIFY_WITH_TIMEOUT(comments->currentChatVC() && comments->currentChatVC()->chatroomVC() &&
                                     !comments->currentChatVC()->chatroomVC()->loading(),
                                 15000);
        QVXChatRoomViewController* room = comments->currentChatVC()->chatroomVC();
        const QScrollBar* bar = room->tableView()->verticalScrollBar();
        // The commentator writes more lines than the panel holds alone.
        const qsizetype before = room->messages() ? room->messages()->size() : 0;
        for (int i = 0; i < 10; ++i) {
            room->textView()->setPlainText(QStringLiteral("Line %1").arg(i));
            QTest::mouseClick(room->sendBtn(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(room->messages() && room->messages()->size() == before + i + 1, 15000);
        }
        QTRY_VERIFY(bar->maximum() > 0 && room->isAtBottom());
        const int tall = room->tableView()->height();

        QTest::mouseClick(viewer->bar()->button(QVXTVBarBtnTags::deals), Qt::LeftButton);
        QTRY_VERIFY(room->tableView()->height() < tall * 2 / 3);
        QVERIFY(room->isAtBottom());
    }

    // A panel opened below the comments takes half of the bar, whatever it holds: the comments keep
    // room for their lines in the small window too.
    void panelsShareTheBarEqually_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("tag");
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)})
            for (const QVXTVBarBtnTags tag : {QVXTVBarBtnTags::deals, QVXTVBarBtnTags::ranking,
                                              QVXTVBarBtnTags::results, QVXTVBarBtnTags::settings})
                QTest::addRow("%dx%d tab %d", size.width(), size.height(), int(tag)) << size << int(tag);
    }
    void panelsShareTheBarEqually() {
        QFETCH(QSize, window);
        QFETCH(int, tag);
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->coreData().state()->deal, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        f->window->resize(window);
        QTRY_COMPARE(viewer->width(), window.width());
        QVXTVBarViewController* bar = viewer->bar();
        QTest::mouseClick(bar->button(QVXTVBarBtnTags(tag)), Qt::LeftButton);
        QTRY_VERIFY(bar->currentViewController() && bar->commentsViewController());
        const QWidget* comments = bar->commentsViewController();
        const QWidget* below = bar->currentViewController();
        QTRY_VERIFY2(qAbs(comments->height() - below->height()) <= 1,
                     qPrintable(QStringLiteral("%1 above %2").arg(comments->height()).arg(below->height())));
        QCOMPARE(comments->height() + below->height(), bar->containerView()->height());
    }

    // The broadcast's own lines reach the open comments as its steps go out: the next deal is told
    // there without the tab being opened again.
    void commentsTellTheNextDeal() {
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        LiveViewerCore* core = viewer->core();
        QTRY_VERIFY_WITH_TIMEOUT(core->coreData().state()->deal, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        auto* comments =
            qobject_cast<QVXTVCommentatorViewController*>(viewer->bar()->commentsViewController());
        QVERIFY(comments);
        if (!comments->currentChatVC())
            comments->onLangComboBox(0);
        QTRY_VERIFY_WITH_TIMEOUT(comments->currentChatVC() && comments->currentChatVC()->chatroomVC() &&
                                     !comments->currentChatVC()->chatroomVC()->loading(),
                                 15000);
        QVXChatRoomViewController* room = comments->currentChatVC()->chatroomVC();
        // The broadcast runs on to the next deal.
        const QString table = core->table()->tableID().value_or(QString());
        const qint64 next = core->coreData().state()->deal->dealIndex() + 1;
        const auto dealt = [&] {
            for (const local::LocalBroadcast::Step& step : broadcast().published(table))
                if (step.type == QStringLiteral("DEAL") && step.value.value("dealIndex").toInteger() == next)
                    return true;
            return false;
        };
        for (int i = 0; i < 200 && !dealt(); ++i) {
            m_clock->advance(broadcast().stepSeconds());
            broadcast().publishDue();
        }
        QVERIFY(dealt());
        const auto told = [room, next] {
            if (room->messages())
                for (const ChatMessagePtr& m : std::as_const(*room->messages()))
                    if (m && m->body() == QStringLiteral("Deal %1 is dealt").arg(next))
                        return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(told(), 10000);
        QVERIFY(room->isAtBottom());
    }

    // Closing the comments hands the keyboard to no button of the board, where a Space pressed then
    // would close the viewer.
    void closingTheCommentsKeepsTheViewer() {
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->coreData().state()->deal, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QVERIFY(viewer->bar()->commentsViewController());
        QTest::mouseClick(viewer->bar()->button(QVXTVBarBtnTags::deals), Qt::LeftButton);
        QTest::mouseClick(viewer->bar()->button(QVXTVBarBtnTags::comments), Qt::LeftButton);
        QTRY_VERIFY(!viewer->bar()->commentsViewController());
        QVERIFY(QApplication::focusWidget() != viewer->game()->closeBtn());
    }

    void leavingBeforeTheLoad() {
        const int before = loads();
        QPointer<QVXTVCoreViewController> viewer = openViewer();
        QVERIFY(viewer);
        // Gone before the delayed load: the table is never asked for, nothing subscribed.
        wc().showMain();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer, 15000);
        QTest::qWait(600);
        QCOMPARE(loads(), before);
        QCOMPARE(wc().activityHolds(), 0);
    }
};

QTEST_MAIN(TestLiveViewerRoad)

#include "tst_liveviewerroad.moc"
