#pragma once

#include "records/TournamentDuelResult.h"

#include <QList>

namespace qv {

// The rows of the history list with one opponent: a header, then the finished duels in the
// server's order, each calendar month (and year) opened by a month row.
class DuelHistoryRows {
public:
    enum class Kind { header, month, result };
    struct Row {
        Kind kind = Kind::header;
        // The month (1 to 12) of a month row.
        int month = 0;
        TournamentDuelResultPtr result;
    };
    // What a result row's background says of it, at alpha 0.2.
    enum class Tint { level, ahead, behind };

    DuelHistoryRows() = delete;

    // The results whose end date has passed in server time, in the order given.
    static QList<TournamentDuelResultPtr> finished(const QList<TournamentDuelResultPtr>& results);
    static QList<Row> build(const QList<TournamentDuelResultPtr>& results);
    static bool isSelectable(const Row& row) { return row.kind == Kind::result; }
    // The first result row, -1 when there is none.
    static int firstResultRow(const QList<Row>& rows);

    static Tint tintOf(double player1, double player2);
    static Tint tintOf(qint64 player1, qint64 player2);
    // "%i / %i" of the two results, each cut toward zero.
    static QString resultText(double player1, double player2);
};

} // namespace qv
