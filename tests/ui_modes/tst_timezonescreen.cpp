#include "ModeScreenFixture.h"

#include "platform/NotificationCenter.h"
#include "session/SessionNotifications.h"
#include "ui/kit/ArchiveListView.h"
#include "ui/kit/CarouselView.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/UINotifications.h"
#include "ui/modes/QVXTimezoneArchiveCell.h"
#include "ui/modes/QVXTimezoneTextCell.h"
#include "ui/modes/QVXTimezoneViewController.h"
#include "ui/modes/ResultFigureLabel.h"
#include "ui/modes/TZCarouselViewX.h"
#include "ui/modes/ZoneBackgroundView.h"
#include "ui/shell/CategorySetup.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVariantAnimation>

using namespace qv;
using namespace qv::test;

class TestTimezoneScreen : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    QVXTimezoneViewController* open() {
        f.playHistory();
        f.main()->showTimezone();
        auto* screen = f.shown<QVXTimezoneViewController>();
        if (!screen)
            return nullptr;
        screen->carousel()->setScrollDuration(30);
        screen->setFadeDuration(20);
        const bool loaded = qv::test::waitFor(
            [&] { return f.core().timezone().has_value() && screen->archives().has_value(); }, 5000);
        settle(screen);
        return loaded ? screen : nullptr;
    }
    // Waits out the carousel and the background fade.
    static void settle(QVXTimezoneViewController* screen) {
        QVERIFY2(qv::test::waitFor([&] { return !screen->carousel()->isScrolling() && !screen->isFading(); },
                                   3000),
                 "still moving");
    }
    static QVXRoundedButton* button(QWidget* s, const char* name) {
        return s->findChild<QVXRoundedButton*>(QLatin1String(name));
    }
    static ArchiveListView* table(QWidget* s) {
        return s->findChild<ArchiveListView*>(QStringLiteral("archivesTableView"));
    }
    static TZCarouselViewX* item(QVXTimezoneViewController* s) {
        return qobject_cast<TZCarouselViewX*>(
            s->carousel()->itemViewAtIndex(s->carousel()->currentItemIndex()));
    }
    static void chooseZone(QVXTimezoneViewController* s, qint64 zone) {
        auto* segments = s->findChild<QVXTintedSegmentedControl*>(QStringLiteral("segmentedControl"));
        QTest::mouseClick(segments->buttonWithIndex(zone), Qt::LeftButton);
        settle(s);
    }
    // The lightest colour drawn behind the caption "Remaining time: ..." with its text taken away.
    static QColor behindCaption(QWidget* window, TZCarouselViewX* shown) {
        const QList<QLabel*> labels{shown->zoneLabel(), shown->countdown()};
        QRect area;
        for (QLabel* label : labels)
            area |= QRect(label->mapTo(window, QPoint(0, 0)), label->size());
        for (QLabel* label : labels)
            label->setVisible(false);
        const QImage drawn = window->grab(area).toImage();
        for (QLabel* label : labels)
            label->setVisible(true);
        QColor lightest = Qt::black;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qGray(drawn.pixel(x, y)) > qGray(lightest.rgb()))
                    lightest = drawn.pixelColor(x, y);
        return lightest;
    }
    static void clickRow(ArchiveListView* t, int row) {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualRect(t->model()->index(row, 0)).center());
    }

private Q_SLOTS:
    void init() {
        QVXTimezoneViewController::registerScreen();
        QVERIFY(f.startOnMain());
    }
    void cleanup() { f.stop(); }

    // Before the first answer the buttons name their ranking and cannot be pressed, and the
    // carousel stays out of sight until the screen has appeared. The first answer moves the
    // default selection to the tournament played last; the carousel follows it.
    void firstAppearance() {
        f.core().timezoneSettings()->setSelectedTimezone(0);
        QVXViewController* made = ScreenFactory::create(QVXTimezoneViewController::kScreenClass);
        made->loadViewIfNeeded();
        QCOMPARE(button(made, "playIMPButton")->title(), QStringLiteral("Play (IMP)"));
        QCOMPARE(button(made, "playPairButton")->title(), QStringLiteral("Play (Match points)"));
        QVERIFY(!button(made, "playIMPButton")->isEnabled());
        QVERIFY(!made->findChild<CarouselView*>()->isVisibleTo(made));
        delete made;

        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        QVERIFY(screen->carousel()->isVisible());
        QVERIFY(!f.core().timezoneSettings()->isDefault());
        QTRY_COMPARE_WITH_TIMEOUT(screen->carousel()->currentItemIndex(), qint64(2), 30000);
        QCOMPARE(screen->findChild<QVXTintedSegmentedControl*>()->selectedIndex(), qint64(2));
        QCOMPARE(button(screen, "playIMPButton")->title(), QStringLiteral("See (IMP)"));
        QVERIFY(button(screen, "playIMPButton")->isEnabled());
    }

    // The first answer comes while the carousel still moves (the window was resized while the answer
    // was on its way), and the scroll ends before the screen hears of the answer: the zone the answer
    // chose wins over where the scroll was going.
    void answerWhileTheCarouselMoves() {
        f.core().timezoneSettings()->setSelectedTimezone(0);
        f.local->server().injectFault(QStringLiteral("tournament"), QStringLiteral("getTimezoneTournaments"),
                                      AnswerFault{AnswerFault::Kind::delay, 1, 4000, {}});
        f.playHistory();
        f.main()->showTimezone();
        auto* screen = f.shown<QVXTimezoneViewController>();
        QVERIFY(screen);
        CarouselView* carousel = screen->carousel();
        carousel->setScrollDuration(600000);
        // What the application posts when its window is resized.
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        QTRY_VERIFY_WITH_TIMEOUT(carousel->isScrolling(), 30000);
        QVERIFY(!f.core().timezone().has_value());
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(
            kNotifTimezoneUpdated, &observer, [carousel](const Notification&) {
                // The scroll's last frame, before the screen's own queued answer to the notification.
                auto* scroll = carousel->findChild<QVariantAnimation*>();
                if (scroll && carousel->isScrolling())
                    scroll->setCurrentTime(scroll->duration());
            });
        QTRY_VERIFY_WITH_TIMEOUT(f.core().timezone().has_value(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(carousel->currentItemIndex(), qint64(2), 30000);
        QCOMPARE(f.core().timezoneSettings()->selectedTimezone(), qint64(2));
        QCOMPARE(screen->findChild<QVXTintedSegmentedControl*>()->selectedIndex(), qint64(2));
        QCOMPARE(button(screen, "playIMPButton")->title(), QStringLiteral("See (IMP)"));
    }

    // The user turns to another zone while the first answer is on its way: an answer that leaves the
    // selection as it was, or a resize of the window meanwhile, does not undo the user's choice.
    void choiceWhileTheAnswerComes_data() {
        QTest::addColumn<bool>("resized");
        QTest::newRow("answer") << false;
        QTest::newRow("answer, window resized") << true;
    }
    void choiceWhileTheAnswerComes() {
        QFETCH(bool, resized);
        // The selection was taken from the player's play already: the answer moves nothing.
        f.core().timezoneSettings()->setSelectedTimezone(0);
        f.core().timezoneSettings()->setIsDefault(false);
        f.local->server().injectFault(QStringLiteral("tournament"), QStringLiteral("getTimezoneTournaments"),
                                      AnswerFault{AnswerFault::Kind::delay, 1, 1500, {}});
        f.playHistory();
        f.main()->showTimezone();
        auto* screen = f.shown<QVXTimezoneViewController>();
        QVERIFY(screen);
        CarouselView* carousel = screen->carousel();
        carousel->setScrollDuration(600000);
        QVERIFY(!f.core().timezone().has_value());
        auto* segments = screen->findChild<QVXTintedSegmentedControl*>(QStringLiteral("segmentedControl"));
        QTest::mouseClick(segments->buttonWithIndex(3), Qt::LeftButton);
        QTRY_VERIFY(carousel->isScrolling());
        QTRY_VERIFY_WITH_TIMEOUT(f.core().timezone().has_value(), 30000);
        if (resized)
            NotificationCenter::defaultCenter().post(kWindowDidResize);
        // The screen's own answer to the notification, then the scroll's end.
        QCoreApplication::processEvents();
        auto* scroll = carousel->findChild<QVariantAnimation*>();
        QVERIFY(scroll && carousel->isScrolling());
        scroll->setCurrentTime(scroll->duration());
        QTRY_VERIFY(!carousel->isScrolling());
        QCOMPARE(carousel->currentItemIndex(), qint64(3));
        QCOMPARE(f.core().timezoneSettings()->selectedTimezone(), qint64(3));
        QCOMPARE(segments->selectedIndex(), qint64(3));
    }

    // Each zone's item, buttons and picture; the ring wraps both ways. A new player has played two
    // deals of one zone and all of the next, against the robots' table: a robot in the player's seat
    // plays as the robots' table does, and they share the first place.
    void zones_data() {
        QTest::addColumn<qint64>("zone");
        QTest::addColumn<QString>("impRank");
        QTest::addColumn<QString>("impResult");
        QTest::addColumn<QString>("impDeals");
        QTest::addColumn<QString>("mpResult");
        QTest::addColumn<QString>("impTitle");
        QTest::newRow("west, not entered") << qint64(0) << "0 players"
                                           << "Not played"
                                           << "4 deals"
                                           << "Not played"
                                           << "Play (IMP)";
        QTest::newRow("east, 2 of 4") << qint64(1) << "1 / 2"
                                      << "0 IMP"
                                      << "2 deals / 4"
                                      << "50%"
                                      << "Resume (IMP)";
        QTest::newRow("europe, 4 of 4") << qint64(2) << "1 / 2"
                                        << "0 IMP"
                                        << "4 deals / 4"
                                        << "50%"
                                        << "See (IMP)";
        QTest::newRow("asia, not entered") << qint64(3) << "0 players"
                                           << "Not played"
                                           << "4 deals"
                                           << "Not played"
                                           << "Play (IMP)";
    }
    void zones() {
        QFETCH(qint64, zone);
        QFETCH(QString, impRank);
        QFETCH(QString, impResult);
        QFETCH(QString, impDeals);
        QFETCH(QString, mpResult);
        QFETCH(QString, impTitle);
        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        chooseZone(screen, zone);
        QCOMPARE(f.core().timezoneSettings()->selectedTimezone(), zone);
        QCOMPARE(screen->carousel()->currentItemIndex(), zone);
        TZCarouselViewX* shown = item(screen);
        QVERIFY(shown);
        QCOMPARE(shown->IMPRank()->text(), impRank);
        QCOMPARE(shown->IMPResult()->text(), impResult);
        QCOMPARE(shown->IMPDeals()->text(), impDeals);
        QCOMPARE(shown->MPResult()->text(), mpResult);
        QVERIFY(shown->countdown()->isRunning());
        // "Remaining time: 03:29:57": the label and its count-down one space apart, as one text.
        const QFontMetrics metrics(shown->zoneLabel()->font());
        const int gap = shown->countdown()->x() - shown->zoneLabel()->geometry().right() - 1;
        QVERIFY2(gap <= metrics.horizontalAdvance(u' '), qPrintable(QString::number(gap)));
        QCOMPARE(button(screen, "playIMPButton")->title(), impTitle);
        auto* picture = screen->findChild<ZoneBackgroundView*>();
        QCOMPARE(picture->zone().value_or(-1), zone);
        QTRY_COMPARE_WITH_TIMEOUT(picture->alpha(), 1.0, 30000);
        // The white caption reads over the zone's lit land at both window sizes.
        const QSize before = f.window->size();
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f.window->resize(size);
            QTRY_COMPARE(f.window->size(), size);
            settle(screen);
            QTRY_COMPARE_WITH_TIMEOUT(picture->alpha(), 1.0, 30000);
            const QColor back = behindCaption(f.window.get(), item(screen));
            const double ratio = contrast(Qt::white, back);
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1x%2: white on %3 (%4)")
                                                  .arg(size.width())
                                                  .arg(size.height())
                                                  .arg(back.name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
        f.window->resize(before);
        QTRY_COMPARE(f.window->size(), before);
        settle(screen);
        f.screenshot(QStringLiteral("day_tournaments_zone%1_1280x800").arg(zone), {1280, 800});
        if (zone == 2)
            f.screenshot(QStringLiteral("day_tournaments_zone2_800x600"), {800, 600});

        // Back and forward go round the ring; the zone is taken when the scroll ends.
        const qint64 back = (zone + 3) % 4;
        QTest::mouseClick(button(screen, "backBtn"), Qt::LeftButton);
        QCOMPARE(f.core().timezoneSettings()->selectedTimezone(), zone);
        settle(screen);
        QCOMPARE(f.core().timezoneSettings()->selectedTimezone(), back);
        QCOMPARE(screen->findChild<QVXTintedSegmentedControl*>()->selectedIndex(), back);
        QTest::mouseClick(button(screen, "forwardBtn"), Qt::LeftButton);
        settle(screen);
        QCOMPARE(f.core().timezoneSettings()->selectedTimezone(), zone);
    }

    // The arrows round the carousel lie inside the window at its sizes and each chevron is drawn
    // whole: the forward one, the back one's mirror image, lights as many pixels.
    void arrowsWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void arrowsWhole() {
        QFETCH(QSize, size);
        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        // A loading screen holds the window's size until it is done.
        QTRY_VERIFY_WITH_TIMEOUT(ModeScreenFixture::wc().isResizable(), 5000);
        f.window->resize(size);
        QTRY_COMPARE(f.window->size(), size);
        settle(screen);
        const auto lit = [](QWidget* w) {
            const QImage image = w->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += qGray(image.pixel(x, y)) > 170 ? 1 : 0;
            return n;
        };
        QVXRoundedButton* back = button(screen, "backBtn");
        QVXRoundedButton* forward = button(screen, "forwardBtn");
        for (QVXRoundedButton* arrow : {back, forward})
            QVERIFY(
                f.window->rect().contains(QRect(arrow->mapTo(f.window.get(), QPoint(0, 0)), arrow->size())));
        const int backLit = lit(back);
        const int forwardLit = lit(forward);
        QVERIFY(backLit > 20);
        QVERIFY2(qAbs(forwardLit - backLit) * 10 <= backLit,
                 qPrintable(QStringLiteral("%1 against %2").arg(forwardLit).arg(backLit)));
    }

    // The title and the help button share the centre line of the main screen's back button beside them.
    void titleOnTheMainBackButtonsLine_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void titleOnTheMainBackButtonsLine() {
        QFETCH(QSize, size);
        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(ModeScreenFixture::wc().isResizable(), 5000);
        f.window->resize(size);
        QTRY_COMPARE(f.window->size(), size);
        QWidget* back = f.main()->backButton();
        QTRY_VERIFY(back->isVisible());
        const auto* title = screen->findChild<QLabel*>(QStringLiteral("titleLabel"));
        const QWidget* help = screen->helpButton();
        QVERIFY(title && help);
        const int line = back->y() * 2 + back->height();
        // Doubled, within half a pixel: an odd text height has no whole centre.
        const auto doubled = [back](const QWidget* w, const QRect& r) {
            return w->mapTo(back->parentWidget(), r.topLeft()).y() * 2 + r.height();
        };
        QTRY_VERIFY2(qAbs(doubled(title, title->contentsRect()) - line) <= 1,
                     qPrintable(QString::number(doubled(title, title->contentsRect()))));
        QCOMPARE(doubled(help, help->rect()), line);
    }

    // A zone the player has not entered starts at the table with its tournament's id; a started
    // or finished one opens its result on the last played deal.
    void playButtons_data() {
        QTest::addColumn<qint64>("zone");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("started");    // tournament id sent, or empty
        QTest::addColumn<QString>("resultDeal"); // deal the result opens on, or empty
        QTest::newRow("west IMP starts") << qint64(0) << "playIMPButton"
                                         << "TZ-IMP-0"
                                         << "";
        QTest::newRow("asia pairs starts") << qint64(3) << "playPairButton"
                                           << "TZ-MP-3"
                                           << "";
        QTest::newRow("east resume") << qint64(1) << "playIMPButton"
                                     << ""
                                     << "TZ-IMP-1-D2";
        QTest::newRow("europe see") << qint64(2) << "playPairButton"
                                    << ""
                                    << "TZ-MP-2-D4";
    }
    void playButtons() {
        QFETCH(qint64, zone);
        QFETCH(QString, buttonName);
        QFETCH(QString, started);
        QFETCH(QString, resultDeal);
        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        chooseZone(screen, zone);
        f.local->server().clearRequests();
        QTest::mouseClick(button(screen, buttonName.toLatin1().constData()), Qt::LeftButton);
        if (!started.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 30000);
            const auto requests = f.local->server().requestsTo("tournament", "playTournamentTimezone");
            QCOMPARE(requests.size(), 1);
            QCOMPARE(requests.first().json().value("tournamentIDstr").toString(), started);
            const auto* table = dynamic_cast<TableStub*>(f.wc().currentViewController());
            QVERIFY(table->setup.deal && table->setup.gameID && table->setup.tournament);
            QCOMPARE(table->setup.tournament->ID().value_or(QString()), started);
            return;
        }
        auto* result = f.shown<DealResultStub>();
        QVERIFY(result);
        QCOMPARE(result->category, qint64(6));
        QCOMPARE(result->dealID.value_or(QString()), resultDeal);
        QVERIFY(f.local->server().requestsTo("tournament", "playTournamentTimezone").isEmpty());
    }

    // A zone missing from the answer shows "-" and plays nothing.
    void missingZone() {
        f.store().setZoneCount(3);
        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        chooseZone(screen, 3);
        TZCarouselViewX* shown = item(screen);
        for (QLabel* label : {shown->IMPRank(), shown->IMPResult(), shown->IMPDeals(), shown->MPRank()})
            QCOMPARE(label->text(), QStringLiteral("-"));
        QCOMPARE(button(screen, "playIMPButton")->title(), QStringLiteral("Play (IMP)"));
        f.local->server().clearRequests();
        QTest::mouseClick(button(screen, "playIMPButton"), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(f.local->server().requestsTo("tournament", "playTournamentTimezone").isEmpty());
        QCOMPARE(f.content(), screen);
    }

    // The last day tournaments: none, nine, and ten with the see-more row.
    void archiveList_data() {
        QTest::addColumn<qint64>("zones");
        QTest::addColumn<qint64>("old");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::newRow("none") << qint64(1) << qint64(0) << 1 << 120;
        QTest::newRow("nine") << qint64(4) << qint64(5) << 9 << 44;
        QTest::newRow("ten and more") << qint64(4) << qint64(14) << 11 << 44;
    }
    void archiveList() {
        QFETCH(qint64, zones);
        QFETCH(qint64, old);
        QFETCH(int, rows);
        QFETCH(int, height);
        f.store().setZoneCount(zones);
        f.store().setOldDayArchives(old);
        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        ArchiveListView* t = table(screen);
        QCOMPARE(t->rowCount(), rows);
        QCOMPARE(t->rowHeight(0), height);
        if (rows == 1) {
            auto* text = qobject_cast<QVXTimezoneTextCell*>(t->cell(0));
            QVERIFY(text && text->label()->isVisibleTo(text) && !text->btn()->isVisibleTo(text));
            QCOMPARE(text->label()->palette().color(QPalette::WindowText), QVColors::green());
            QCOMPARE(text->label()->palette().color(text->label()->foregroundRole()), QVColors::green());
            clickRow(t, 0);
            QCOMPARE(t->selectedRow(), -1);
            return;
        }
        // Running tournaments come first, on light green, "In progress".
        auto* running = qobject_cast<QVXTimezoneArchiveCell*>(t->cell(0));
        QCOMPARE(running->rank()->text(), QStringLiteral("In progress"));
        QCOMPARE(running->zone()->text(), QStringLiteral("America East"));
        QVERIFY(running->bandShown());
        // Those of earlier days are ranked among who played them: the player and the robots' table.
        QCOMPARE(qobject_cast<QVXTimezoneArchiveCell*>(t->cell(4))->rank()->text(), QStringLiteral("1 / 2"));
        QCOMPARE(qobject_cast<QVXTimezoneArchiveCell*>(t->cell(4))->result()->text(),
                 QStringLiteral("50.00%"));
        if (rows == 11) {
            auto* more = qobject_cast<QVXTimezoneTextCell*>(t->cell(10));
            QVERIFY(more && more->btn()->isVisibleTo(more) && !more->label()->isVisibleTo(more));
            f.screenshot(QStringLiteral("day_tournaments_list_1280x800"), {1280, 800});
            QTest::mouseClick(more->btn(), Qt::LeftButton);
            auto* archives = f.shown<ArchiveStub>();
            QVERIFY(archives);
            QCOMPARE(archives->screenSetup<CategorySetup>()->categoryID, qint64(6));
            return;
        }
        // A finished archive opens its result on its last deal, from the archives.
        clickRow(t, 5);
        QCOMPARE(t->selectedRow(), 5);
        auto* selected = qobject_cast<QVXTimezoneArchiveCell*>(t->cell(5));
        QCOMPARE(selected->txtColor().value_or(QColor()), QColor(Qt::white));
        QCOMPARE(qobject_cast<QVXTimezoneArchiveCell*>(t->cell(6))->txtColor().value_or(QColor()),
                 QVColors::textOnBackground());
        auto* result = f.shown<DealResultStub>();
        QVERIFY(result);
        QCOMPARE(result->dealID.value_or(QString()), QStringLiteral("TZ-OLD-2-D4"));
        QCOMPARE(result->category, qint64(6));
        QCOMPARE(result->closedOrPlayed.value_or(false), true);
        QCOMPARE(result->fromArchive.value_or(false), true);
    }

    // While the window is resized live the carousel is out of sight and the picture is not faded.
    void liveResize() {
        QVXTimezoneViewController* screen = open();
        QVERIFY(screen);
        NotificationCenter::defaultCenter().post(kWindowWillLiveResize);
        QVERIFY(screen->inLiveResize());
        QVERIFY(!screen->carousel()->isVisible());
        auto* picture = screen->findChild<ZoneBackgroundView*>();
        QTest::mouseClick(button(screen, "forwardBtn"), Qt::LeftButton);
        QTest::qWait(10);
        QCOMPARE(picture->alpha(), 1.0);
        settle(screen);
        NotificationCenter::defaultCenter().post(kWindowDidLiveResize);
        QVERIFY(!screen->inLiveResize());
        QVERIFY(screen->carousel()->isVisible());
        // A scroll outside a live resize fades the picture out, then in.
        screen->carousel()->setScrollDuration(400);
        screen->setFadeDuration(100);
        QTest::mouseClick(button(screen, "forwardBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(picture->alpha() < 1.0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(picture->alpha(), 1.0, 30000);
    }
};

QTEST_MAIN(TestTimezoneScreen)
#include "tst_timezonescreen.moc"
