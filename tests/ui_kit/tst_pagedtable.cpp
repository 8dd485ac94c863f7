/*
 * Runs a paged table through scrolling, key changes, centring on a player and a load over HTTP.
 * Screen is both data source and delegate: its loading block only queues what the table asks for,
 * and serve answers the oldest request by hand, so a test can look at the table while a page is
 * still outstanding. The last test replaces that block with one that posts to a local server. Row
 * counts in the checks include the loading rows at the ends of the loaded window.
 */
#include "PagedTestRoute.h"
#include "Screenshot.h"
#include "TestGameServer.h"

#include "platform/QVLog.h"
#include "records/MainRankingPlayer.h"
#include "shell/RecordRowLocator.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXTableHeaderView.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>
#include <QtTest>

using namespace qv;

namespace {

// A screen over the table: labels for cells, a list of 250 rows served by hand.
struct Screen : QVXTableViewDataSource, QVXTableViewDelegate {
    QVXTableView table;
    struct Pending {
        qint64 offset;
        qint64 count;
        PagedWindow::Completion completion;
    };
    QList<Pending> pending;
    int allLoaded = 0;

    Screen() {
        table.resize(420, 300);
        table.setDataSource(this);
        table.setDelegate(this);
        auto locator = std::make_shared<RecordRowLocator>();
        locator->setMyPlayerID(1173);
        table.initialize(locator);
        table.setColumnIdentifiers({"Column1", "Column2"});
        table.setColumnWidthRange("Column1", 80, 80);
        table.setColumnWidthRange("Column2", 100, -1);
        table.registerCell("Rank", [] { return new QLabel; });
        table.registerCell("Name", [] { return new QLabel; });
        const QHash<QString, QString> cells{{"Column1", "Rank"}, {"Column2", "Name"}};
        table.addKey("legends", cells, QHash<QString, QString>{{"Column2", "Players of the whole ranking"}},
                     "No results...", Qt::darkGray);
        // Without legends the header is hidden while this key is selected. The message for an
        // empty list is kept per key too.
        table.addKey("plain", cells, std::nullopt, "Nobody ranked yet", Qt::darkGray);
        // Nothing is answered here: the completion is kept, so the table goes on loading until
        // serve calls it.
        const auto block = [this](qint64 offset, qint64 count, PagedWindow::Completion c) {
            pending.append({offset, count, std::move(c)});
        };
        table.setLoadingBlock(block, QStringList{"legends", "plain"});
        table.selectKey("legends");
        table.show();
    }
    void configureCell(QWidget* cell, const QVariant& item, const QString&, const QString& column, qint64,
                       QVXTableView*) override {
        // The cast below holds because both registered cells build a QLabel. Item 0 shows as rank
        // 1 and "player 1000".
        const auto row = item.value<MainRankingPlayerPtr>();
        static_cast<QLabel*>(cell)->setText(column == u"Column1"
                                                ? QString::number(row->rank())
                                                : QStringLiteral("player %1").arg(row->playerID()));
    }
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override { ++allLoaded; }

    // The limit counts rounds of the event loop, not milliseconds.
    bool waitRequest() {
        for (int i = 0; i < 20 && pending.isEmpty(); ++i)
            QCoreApplication::processEvents();
        return !pending.isEmpty();
    }
    // Serves the next request from a list of total rows; -1 is answered with the page around 173.
    void serve(qint64 total = 250) {
        // A failed check returns from serve here, so takeFirst is not reached with an empty list.
        QVERIFY(waitRequest());
        // Taken off the list before the completion runs, so a request the table makes in reply is
        // simply appended.
        Pending p = pending.takeFirst();
        const qint64 from = p.offset == -1 ? 120 : p.offset;
        // Offset 80 with count 120 gives items 80 to 199. The total cuts a page short near the
        // end, and a total of 0 gives no items.
        const qint64 to = std::min(total, from + p.count);
        QVariantList items;
        for (qint64 i = from; i < to; ++i) {
            auto r = std::make_shared<MainRankingPlayer>();
            // Player 1173 is thus item 173 with rank 174, which the centring test relies on.
            r->setPlayerID(1000 + i);
            r->setRank(i + 1);
            items.append(QVariant::fromValue(r));
        }
        p.completion(items, from, total, {});
    }
};

} // namespace

class TestPagedTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reachingTheEndSendsOneRequest() {
        Screen s;
        s.table.loadToTop();
        s.serve();
        // 100 items and one loading row below them; there is none above, as the page starts at 0.
        QCOMPARE(s.table.numberOfRows(), 101);
        QScrollBar* bar = s.table.verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(s.waitRequest());
        QCOMPARE(s.pending.size(), 1);
        // The new page runs from 80 to 199 and overlaps the last 20 items already loaded.
        QCOMPARE(s.pending.first().offset, 80);
        QCOMPARE(s.pending.first().count, 120);
        // Leaving the end and coming back must not ask again while the first request is
        // unanswered.
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(s.pending.size(), 1);
        s.serve();
        // 120 items plus a loading row at each end, since the list of 250 goes on both above 80
        // and below 199.
        QCOMPARE(s.table.numberOfRows(), 122);
        // Item 100 sits at the bottom of the view.
        const int row = s.table.rowAt(s.table.viewport()->height() - 1);
        // With a loading row first, item 100 is now row 100 - 80 + 1 = 21. It stands where the
        // loading row was before the reply, so the view has not jumped.
        QCOMPARE(s.table.objectAtIndex(row, "legends").value<MainRankingPlayerPtr>()->playerID(), 1100);
        QVERIFY(s.allLoaded > 0);
    }

    void spinnerOnlyInTheFirstColumn() {
        Screen s;
        s.table.loadToTop();
        s.serve();
        // Items fill rows 0 to 99, so row 100 is the loading row. No further request is served,
        // which keeps it there.
        s.table.scrollRowTo(100, PagedWindow::Bottom);
        QCoreApplication::processEvents();
        QWidget* spinnerCell = s.table.cellAt(100, 0);
        QVERIFY(spinnerCell);
        auto* spinner = spinnerCell->findChild<QVXActivityIndicator*>();
        QVERIFY(spinner && spinner->isAnimating());
        QCOMPARE(spinner->size(), QSize(30, 30));
        QVERIFY(!s.table.cellAt(100, 1));
        QCOMPARE(s.table.rowHeight(100), QVXTableView::kLoadingRowHeight);
    }

    void headerFollowsTheLegends() {
        Screen s;
        QVERIFY(!s.table.tableHeaderView()->isHidden());
        const int wide = s.table.tableHeaderView()->height();
        QVERIFY(wide > 0);
        QCOMPARE(wide, s.table.tableHeaderView()->legendsHeight());
        // A narrower column wraps the legend over more lines.
        s.table.setColumnWidthRange("Column2", 60, 60);
        s.table.resize(140, 300);
        // Polled, as the new height may come only with a later layout pass.
        QTRY_VERIFY(s.table.tableHeaderView()->height() > wide);
        s.table.selectKey("plain");
        QVERIFY(s.table.tableHeaderView()->isHidden());
    }

    void centresThePlayerAndShowsTheEmptyKey() {
        Screen s;
        s.table.loadAround(PagedWindow::kAroundPlayer);
        s.serve();
        const int centre = s.table.rowAt(s.table.viewport()->height() / 2);
        const auto item = s.table.objectAtIndex(centre, "legends").value<MainRankingPlayerPtr>();
        QVERIFY(item);
        // One player off is allowed, as the middle pixel may fall on a neighbouring row.
        QVERIFY(qAbs(item->playerID() - 1173) <= 1);
        s.table.setSelectionColor(QColor(0xcf, 0xe8, 0xd0));
        // Position 53 in the page is player 1173, as 120 + 53 = 173. rowForPosition turns it into
        // a table row, which also counts the loading row above.
        s.table.selectRow(int(s.table.pagedWindow()->rowForPosition(53)));
        test::saveScreenshot(&s.table, "pagedtable-around-player");
        s.table.verticalScrollBar()->setValue(0);
        test::saveScreenshot(&s.table, "pagedtable-loading-row");
        // Reaching the top asked for the page above; it is left unanswered.
        QVERIFY(s.waitRequest());
        // Offset 20 lies 100 items above the loaded 120. Taking the request off the list also lets
        // serve(0) below answer the "plain" key and not this one.
        QCOMPARE(s.pending.takeFirst().offset, 20);

        s.table.selectKey("plain");
        s.table.loadToTop();
        s.serve(0);
        QVERIFY(s.table.noResultView()->isVisible());
        QCOMPARE(s.table.noResultView()->message()->text(), QStringLiteral("Nobody ranked yet"));
        test::saveScreenshot(&s.table, "pagedtable-empty");
    }

    // The table over HTTP on the local server: asked around the player, it gets the page from 120
    // and centres the player's row.
    void endToEndAroundThePlayer() {
        test::TestGameServer server;
        QVERIFY(server.listen());
        test::installPagedTestRoute(server, 1173);
        QNetworkAccessManager network;
        // Declared after server and network, which the block holds by reference, so the table is
        // destroyed before them.
        Screen s;
        s.table.setLoadingBlock(
            [&](qint64 offset, qint64 count, PagedWindow::Completion completion) {
                QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("rest/test/getPage"))));
                request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
                QNetworkReply* reply = network.post(
                    request, QJsonDocument(QJsonObject{{"offset", offset}, {"nbMax", count}}).toJson());
                // The reply finishes after the block has returned, so completion is captured by
                // copy.
                connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
                    reply->deleteLater();
                    const QJsonObject data =
                        QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
                    if (reply->error() != QNetworkReply::NoError || data.isEmpty()) {
                        // No list at all reports a failure, unlike an empty list, which is the
                        // answer for a ranking without players.
                        completion(std::nullopt, 0, 0, {});
                        return;
                    }
                    QVariantList items;
                    for (const QJsonValue& v : data.value("items").toArray())
                        items.append(QVariant::fromValue(MainRankingPlayer::fromDictionary(v.toObject())));
                    completion(items, data.value("offset").toInteger(), data.value("totalSize").toInteger(),
                               {});
                });
            },
            "legends");
        s.table.loadAround(PagedWindow::kAroundPlayer);
        QTRY_VERIFY_WITH_TIMEOUT(s.table.loadedForKey("legends") && !s.table.isLoadingForKey("legends"),
                                 5000);
        QCOMPARE(server.requests().first().json().value("offset").toInteger(), -1);
        // The window starts where the reply says, not at the -1 that was asked for.
        QCOMPARE(s.table.pagedWindow()->firstIndexForKey("legends"), 120);
        const int centre = s.table.rowAt(s.table.viewport()->height() / 2);
        QCOMPARE(s.table.objectAtIndex(centre, "legends").value<MainRankingPlayerPtr>()->playerID(), 1173);
    }
};

QTEST_MAIN(TestPagedTable)
#include "tst_pagedtable.moc"
