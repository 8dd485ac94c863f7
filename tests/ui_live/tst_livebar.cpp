/*
 * Exercises the live bar on its own, with no server behind it: tab changes, optional buttons,
 * title widths, enabling and the first table load. makeBar() joins a bar to a recording host whose
 * engine is never started, and gives it a factory of counting panels. The tests click tabs or call
 * the bar directly, then compare the panels in the container, the highlighted tabs and the calls
 * the host wrote down. Reading those calls with take() also clears them, so each comparison covers
 * what happened since the one before.
 */
#include "RecordingBarHost.h"
#include "StdoutCapture.h"

#include "live/LiveBarRules.h"
#include "live/LiveViewerCore.h"
#include "platform/NotificationCenter.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LiveBarButton.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVViewController.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QLayout>
#include <QLoggingCategory>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

using Tag = QVXTVBarBtnTags;

// Stands in for the comments, settings and debug panels; counts its reloads.
class CountingPanel : public QVXTVViewController {
public:
    explicit CountingPanel(int tag)
        : tag(tag) {}
    QString screenClass() const override { return QStringLiteral("CountingPanel %1").arg(tag); }
    void reloadQueue() override { ++queueReloads; }
    void windowResized() override { ++resizes; }
    int tag;
    int queueReloads = 0;
    int resizes = 0;
};

} // namespace

// The live bar with its tab buttons and panel container, on a recording host.
class TestLiveBar : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingBarHost> m_host;
    // Declared after the host, which it points to, so that it is destroyed first; cleanup() keeps
    // the same order.
    std::unique_ptr<QVXTVBarViewController> m_bar;

    // Builds a shown bar with no tab open. Match, table, host and factory are all set before the
    // view loads, because loading already decides things such as the debug button.
    QVXTVBarViewController& makeBar(int tables = 2, bool ranking = true,
                                    QVTVStatus status = QVTVStatus::ongoing) {
        m_host = std::make_unique<RecordingBarHost>();
        m_host->engine.setMatch(matchOf(tables, ranking, status));
        // With no tables in the match a fresh one stands in, so the engine's table is not null.
        m_host->engine.setTable(m_host->engine.match()->tables().value(0, std::make_shared<QVTVTable>()));
        m_bar = std::make_unique<QVXTVBarViewController>();
        m_host->theBar = m_bar.get();
        m_bar->setCoreVC(m_host.get());
        // The bar takes over the panel made here and deletes it when it leaves the container.
        m_bar->setPanelFactory([](int tag) { return new CountingPanel(tag); });
        m_bar->resize(360, 600);
        m_bar->show();
        m_bar->loadViewIfNeeded();
        m_bar->viewWillAppear();
        return *m_bar;
    }
    void click(Tag tag) { QTest::mouseClick(m_bar->button(tag), Qt::LeftButton); }
    // The panels in the container, top to bottom.
    QStringList shown() const {
        // Layout items that are not panels, such as spacers, give a null cast and are skipped.
        QStringList out;
        QLayout* layout = m_bar->containerView()->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (auto* panel = qobject_cast<QVXTVViewController*>(layout->itemAt(i)->widget()))
                out << panel->screenClass();
        return out;
    }
    QStringList highlighted() const {
        // A tab counts as highlighted by its background colour. rgb() leaves out the alpha, so a
        // dimmed tab compares like a full one. Tags come out in rising order whatever the click
        // order: comments (3) and then ranking (2) give "2", "3".
        QStringList out;
        // The video tab follows the viewer's player, which is on here.
        for (int tag = 0; tag < 8; ++tag)
            if (tag != int(Tag::video) &&
                m_bar->button(Tag(tag))->backgroundColor().rgb() == QVColors::textOnBackground().rgb())
                out << QString::number(tag);
        return out;
    }

private Q_SLOTS:
    // The trace lines checked here are printed only with their category on.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("quavindel.console.debug=true")); }
    // The window controller is shared between tests, so its debug flag is put back for the next
    // one.
    void cleanup() {
        m_bar.reset();
        m_host.reset();
        QVXMainWindowController::wController().setDebugQVLive(false);
    }

    // Comments stay while the other tabs change below them; each panel is fresh and released when it
    // leaves; the chat container goes only with the comments panel.
    void tabsMoveThePanels() {
        makeBar();
        click(Tag::comments);
        QCOMPARE(shown(), QStringList{"CountingPanel 3"});
        QCOMPARE(highlighted(), QStringList{"3"});
        click(Tag::ranking);
        QCOMPARE(shown(), (QStringList{"CountingPanel 3", "QVXTVRankingViewController"}));
        QCOMPARE(highlighted(), (QStringList{"2", "3"}));
        QCoreApplication::processEvents();
        const QWidget* comments = m_bar->commentsViewController();
        QCOMPARE(comments->width(), m_bar->containerView()->width());
        // The two panels share the height equally; one pixel is allowed because an odd height, say
        // 601, splits into 300 and 301.
        QVERIFY(qAbs(comments->height() - m_bar->currentViewController()->height()) <= 1);
        QVERIFY(comments->geometry().bottom() < m_bar->currentViewController()->geometry().top());

        // A QPointer becomes null when its panel is deleted. The check comes right after the
        // click, so the old panel must be gone by the time the click returns.
        QPointer<QVXTVViewController> ranking = m_bar->currentViewController();
        click(Tag::results);
        QVERIFY(!ranking);
        QCOMPARE(shown(), (QStringList{"CountingPanel 3", "QVXTVResultsViewController"}));
        // Clicking the open tab again closes it when comments remain to fill the container; the
        // tab index then falls back to -1.
        click(Tag::results);
        QCOMPARE(shown(), QStringList{"CountingPanel 3"});
        QCOMPARE(m_bar->currentTabIndex(), -1);
        // Ranking and results came and went without the host being asked for anything.
        QCOMPARE(m_host->take(), QString());

        click(Tag::deals);
        QPointer<QVXTVViewController> openedComments = m_bar->commentsViewController();
        click(Tag::comments);
        QVERIFY(!openedComments);
        QCOMPARE(shown(), QStringList{"QVXTVDealsViewController"});
        // Only closing the comments asks the host to clear the chat, and it does so once.
        QCOMPARE(m_host->take(), QStringLiteral("clear chat"));
        QCOMPARE(highlighted(), QStringList{"0"});
        // The open tab again, without comments: nothing changes.
        QPointer<QVXTVViewController> deals = m_bar->currentViewController();
        click(Tag::deals);
        // Had the panel been rebuilt, the pointer would be null here and the comparison would
        // fail.
        QCOMPARE(m_bar->currentViewController(), deals.data());

        // Video and other table act on the viewer and leave the container.
        m_host->engine.table()->setVideoId(QStringLiteral("v1"));
        // The video tab is disabled until the table has a video id, and a click on it would record
        // nothing.
        m_bar->updateButtons();
        click(Tag::video);
        click(Tag::otherTable);
        QCOMPARE(m_host->take(), QStringLiteral("video | other table"));
        QCOMPARE(shown(), QStringList{"QVXTVDealsViewController"});
        // Tags outside the bar change nothing.
        m_bar->selectTab(-1);
        // Tags run from 0 to 7, so -1 and 8 are the nearest values outside.
        m_bar->selectTab(8);
        QCOMPARE(shown(), QStringList{"QVXTVDealsViewController"});
        QCOMPARE(m_host->take(), QString());

        // The settings panel fits itself each time; the debug list reloads with the viewer's steps.
        m_bar->selectTab(int(Tag::settings));
        // The cast relies on the factory from makeBar(), which builds the settings and debug
        // panels as CountingPanel.
        QCOMPARE(static_cast<CountingPanel*>(m_bar->currentViewController())->resizes, 1);
        m_bar->refreshDebugPanel();
        // The refresh reaches the open panel only if it is the debug one; settings stays at zero.
        QCOMPARE(static_cast<CountingPanel*>(m_bar->currentViewController())->queueReloads, 0);
        m_bar->selectTab(int(Tag::debug));
        m_bar->refreshDebugPanel();
        QCOMPARE(static_cast<CountingPanel*>(m_bar->currentViewController())->queueReloads, 1);
    }

    // With an empty factory the bar puts a placeholder in for each panel it would have asked for,
    // and the tabs still stack as usual.
    void placeholderWithoutFactory() {
        makeBar();
        m_bar->setPanelFactory({});
        m_bar->selectTab(int(Tag::comments));
        m_bar->selectTab(int(Tag::settings));
        QCOMPARE(shown(), (QStringList{"LivePlaceholderPanel", "LivePlaceholderPanel"}));
    }

    // The other-table button needs exactly two tables, so one and three are the cases on either
    // side; ranking depends on the contest alone.
    void optionalButtons_data() {
        QTest::addColumn<int>("tables");
        QTest::addColumn<bool>("ranking");
        QTest::newRow("1 table, ranking") << 1 << true;
        QTest::newRow("2 tables, ranking") << 2 << true;
        QTest::newRow("2 tables, no ranking") << 2 << false;
        QTest::newRow("3 tables, no ranking") << 3 << false;
    }
    void optionalButtons() {
        QFETCH(int, tables);
        QFETCH(bool, ranking);
        makeBar(tables, ranking);
        QCoreApplication::processEvents();
        // An absent button must leave no trace in the row: hidden, disabled, no gap before it and
        // a maximum width of 0. A present one has a gap of 1 and its partner's width to within a
        // pixel. A failed comparison returns from this lambda only, so the remaining checks still
        // run.
        const auto check = [this](Tag tag, Tag partner, bool on) {
            LiveBarButton* b = m_bar->button(tag);
            QCOMPARE(b->isHidden(), !on);
            QCOMPARE(b->isEnabled(), on);
            QCOMPARE(m_bar->gapBefore(tag), on ? 1 : 0);
            if (on)
                QVERIFY(qAbs(b->width() - m_bar->button(partner)->width()) <= 1);
            else
                QCOMPARE(b->maximumWidth(), 0);
        };
        // For the row with 3 tables and no ranking, both calls expect an absent button.
        check(Tag::ranking, Tag::deals, ranking);
        check(Tag::otherTable, Tag::comments, tables == 2);
        // The ranking comes back once the contest has one.
        m_host->engine.match()->contest()->setRankingAvailable(true);
        m_bar->updateButtons();
        QCoreApplication::processEvents();
        check(Tag::ranking, Tag::deals, true);
    }

    // As wide as the side bar of the viewer in a 1280- and an 800-wide window: the first as
    // designed, equal shares and the full font; the second with every title whole all the same.
    void titlesReadWhole_data() {
        // Both widths are 30 percent of the window: 1280 gives 384 and 800 gives 240.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("roomy");
        QTest::newRow("1280 window") << 384 << true;
        QTest::newRow("800 window") << 240 << false;
    }
    void titlesReadWhole() {
        QFETCH(int, width);
        QFETCH(bool, roomy);
        makeBar();
        m_bar->resize(width, 600);
        QCoreApplication::processEvents();
        for (int tag = 0; tag < 8; ++tag) {
            LiveBarButton* b = m_bar->button(Tag(tag));
            // Skips buttons with nothing to read: hidden ones, the debug button at zero width, and
            // those without a title.
            if (b->isHidden() || b->width() == 0 || b->text().isEmpty())
                continue;
            // The title as drawn must equal the full text, so shortening it to fit fails here.
            QCOMPARE(b->shownTitle(), b->text());
            QVERIFY(b->titleFont().pixelSize() >= LiveBarButton::kSmallestTitlePixels);
            // The narrow bar may shrink the font down to the smallest size; the wide one must keep
            // it unchanged.
            if (roomy)
                QCOMPARE(b->titleFont().pixelSize(), b->font().pixelSize());
        }
        const int icon = roomy ? QVXTVBarViewController::kIconButtonWidth
                               : QVXTVBarViewController::kCompactIconButtonWidth;
        QCOMPARE(m_bar->button(Tag::video)->width(), icon);
        QCOMPARE(m_bar->button(Tag::settings)->width(), icon);
        if (roomy) {
            QVERIFY(qAbs(m_bar->button(Tag::comments)->width() - m_bar->button(Tag::otherTable)->width()) <=
                    1);
            QVERIFY(qAbs(m_bar->button(Tag::deals)->width() - m_bar->button(Tag::results)->width()) <= 1);
        }
        // Back to the wide bar: as designed again.
        m_bar->resize(384, 600);
        // Widths must follow the bar in both directions, so the compact sizes may not stick once
        // there is room again.
        QCoreApplication::processEvents();
        QCOMPARE(m_bar->button(Tag::video)->width(), QVXTVBarViewController::kIconButtonWidth);
        QVERIFY(qAbs(m_bar->button(Tag::comments)->width() - m_bar->button(Tag::otherTable)->width()) <= 1);
    }

    void debugButtonDecidedAtLoad_data() {
        QTest::addColumn<bool>("flag");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    // The flag is read once, while the view loads. It is set before makeBar() for that reason, and
    // flipping it afterwards must change nothing.
    void debugButtonDecidedAtLoad() {
        QFETCH(bool, flag);
        QVXMainWindowController::wController().setDebugQVLive(flag);
        // Capturing starts before the bar is made, because the line is printed during loading.
        StdoutCapture out;
        makeBar();
        QCOMPARE(out.finish().contains("QVLive Debug activate"), flag);
        QCoreApplication::processEvents();
        LiveBarButton* debug = m_bar->button(Tag::debug);
        QCOMPARE(debug->width() == 0, !flag);
        QCOMPARE(m_bar->gapBefore(Tag::debug), flag ? 1 : 0);
        // Without the flag the button is squeezed to zero width, not hidden, so it is the width
        // that tells the two cases apart.
        QVERIFY(!debug->isHidden());
        m_bar->setButtonsEnabled(true);
        QVXMainWindowController::wController().setDebugQVLive(!flag);
        m_bar->updateButtons();
        QCoreApplication::processEvents();
        QVERIFY(debug->isEnabled());
        // Still compared with the flag as it was at load, although the controller now holds the
        // opposite.
        QCOMPARE(debug->width() == 0, !flag);
    }

    void disabledButtonsDim() {
        makeBar();
        m_bar->updateButtons();
        LiveBarButton* video = m_bar->button(Tag::video);
        // Tables from matchOf() have no video id, which keeps this tab disabled.
        QVERIFY(!video->isEnabled());
        QCOMPARE(video->alphaValue(), 0.5);
        // QColor stores alpha as a 16-bit integer, so 0.5 does not come back exactly.
        QVERIFY(qAbs(video->backgroundColor().alphaF() - 0.5f) < 0.01f);
        m_host->engine.table()->setVideoId(QStringLiteral(""));
        m_bar->updateButtons();
        QVERIFY(video->isEnabled());
        QCOMPARE(video->alphaValue(), 1.0);
        // The viewer's player is on by default: the video tab is highlighted.
        QCOMPARE(video->backgroundColor(), QVColors::textOnBackground());

        // Disabled by a loading panel: a click does nothing; the dimming follows at the next update.
        m_bar->setButtonsEnabled(false);
        // Disabling alone leaves the look as it was; updateButtons() is what turns the enabled
        // state into an alpha of 1.0 or 0.5.
        QCOMPARE(m_bar->button(Tag::deals)->alphaValue(), 1.0);
        click(Tag::deals);
        QCOMPARE(m_bar->currentViewController(), nullptr);
        m_bar->updateButtons();
        QCOMPARE(m_bar->button(Tag::deals)->alphaValue(), 0.5);
        // updateButtons() works out the video tab afresh from the table's id, so it is enabled
        // again, while the deals tab stays disabled.
        QVERIFY(m_bar->button(Tag::video)->isEnabled());
    }

    void firstTableLoad_data() {
        QTest::addColumn<int>("statusValue");
        QTest::addColumn<QString>("panel");
        QTest::newRow("finished") << int(QVTVStatus::finished) << "QVXTVDealsViewController";
        QTest::newRow("ongoing") << int(QVTVStatus::ongoing) << "CountingPanel 3";
        QTest::newRow("waiting") << int(QVTVStatus::waiting) << "CountingPanel 3";
    }
    // The first load picks the opening tab by status: deals for a finished table, comments for an
    // ongoing or waiting one.
    void firstTableLoad() {
        QFETCH(int, statusValue);
        QFETCH(QString, panel);
        const auto status = QVTVStatus(statusValue);
        makeBar(2, true, status);
        QStringList posted;
        QObject context;
        for (const QString& name : {kNotifQVTVReload, kNotifQVTVVideoIDChanged})
            NotificationCenter::defaultCenter().addObserver(name, &context,
                                                            [&](const Notification& n) { posted << n.name; });
        // The observers are already in place, so the empty list below shows that the first load
        // posts neither notification.
        m_bar->tableLoaded();
        QCOMPARE(shown(), QStringList{panel});
        QCOMPARE(highlighted(), QStringList{status == QVTVStatus::finished ? "0" : "3"});
        QVERIFY(posted.isEmpty());

        // Later loads keep the panels and tell them to reload.
        const QStringList before = shown();
        // A panel is open by now, so this load takes the other path: both notifications go out,
        // reload first, and the tabs stay.
        m_bar->tableLoaded();
        QCOMPARE(posted, (QStringList{kNotifQVTVReload, kNotifQVTVVideoIDChanged}));
        QCOMPARE(shown(), before);
    }

    // A minimised viewer sends the bar its disappearance and comes back: the tabs still work.
    void tabsWorkAfterDisappearing() {
        makeBar();
        m_bar->selectTab(int(Tag::results));
        m_bar->viewWillDisappear();
        m_bar->viewDidDisappear();
        // The host must outlast the disappearance: the other-table click below reaches the viewer
        // through it.
        QCOMPARE(m_bar->coreVC(), static_cast<LiveBarHost*>(m_host.get()));
        QVERIFY(m_bar->currentViewController());
        m_bar->viewWillAppear();
        m_bar->viewDidAppear();
        click(Tag::otherTable);
        QCOMPARE(m_host->take(), QStringLiteral("other table"));
        click(Tag::deals);
        QCOMPARE(shown(), QStringList{"QVXTVDealsViewController"});
    }

    // The bar is destroyed inside the capture; cleanup() then finds an empty pointer, and its
    // reset does nothing.
    void destructionLine() {
        makeBar();
        StdoutCapture out;
        m_bar.reset();
        QVERIFY(out.finish().contains("QVXTVBarVC deinit"));
    }
};

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestLiveBar)
#include "tst_livebar.moc"
