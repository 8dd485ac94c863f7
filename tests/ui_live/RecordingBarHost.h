#pragma once

// A live bar host that writes down what the bar and its panels ask of the viewer, around an
// engine that is never started.

#include "live/LiveViewerCore.h"
#include "ui/live/LiveBarHost.h"
#include "ui/live/QVXTVBarViewController.h"

#include <QPointer>
#include <QStringList>

namespace qv::test {

class RecordingBarHost : public LiveBarHost {
public:
    LiveViewerCore engine;
    QPointer<QVXTVBarViewController> theBar;
    QStringList calls;

    LiveViewerCore* core() const override { return const_cast<LiveViewerCore*>(&engine); }
    QVXTVBarViewController* bar() const override { return theBar; }
    void loadTable(const QString& tableID, qint64 dealIndex) override {
        calls << QStringLiteral("load %1 %2").arg(tableID).arg(dealIndex);
    }
    void showDeal(qint64 dealIndex) override { calls << QStringLiteral("deal %1").arg(dealIndex); }
    void toggleVideo() override { calls << "video"; }
    void switchToOtherTable() override { calls << "other table"; }
    void clearBids() override { calls << "clear bids"; }
    void clearChatRoomContainer() override { calls << "clear chat"; }

    QString take() {
        const QString text = calls.join(" | ");
        calls.clear();
        return text;
    }
};

// A match of that many tables whose contest has a ranking or not; the shown table is its first,
// without a table id so that panels opened in a test ask the server nothing.
inline QVTVMatchPtr matchOf(int tables, bool ranking, QVTVStatus status = QVTVStatus::ongoing) {
    auto match = std::make_shared<QVTVMatch>();
    auto contest = std::make_shared<QVTVContest>();
    contest->setId(QStringLiteral("C1"));
    contest->setName(QStringLiteral("Open Teams"));
    contest->setRankingAvailable(ranking);
    match->setContest(contest);
    QList<QVTVTablePtr> list;
    for (int i = 0; i < tables; ++i) {
        auto t = std::make_shared<QVTVTable>();
        t->setLiveStatus(status);
        list << t;
    }
    match->setTables(list);
    return match;
}

} // namespace qv::test
