#pragma once

#include "records/DuelHistory.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace qv {

// The card tables a duel opens: a finished game of one of its players to watch, and the duel's
// next deal to play. Each holds the window's activity overlay while its call runs, and drops the
// answer once `owner` is gone.
class DuelTables {
public:
    DuelTables() = delete;

    struct Watched {
        QString gameID;
        qint64 score = 0;
        qint64 nbTricks = 0;
        double result = 0;
    };
    static void watch(QPointer<QObject> owner, const Watched& game, const DuelHistoryPtr& history);
    static void playOn(QPointer<QObject> owner, const QString& tournamentID, const DuelHistoryPtr& history);
};

} // namespace qv
