#pragma once

#include "model/Deal.h"
#include "model/Table.h"
#include "records/Tournament.h"

#include <QJsonObject>

namespace qv {

// The answer of the calls that show a finished game ("gameView"). Its deal, from "game", is closed.
class GameView {
public:
    // A key that is absent or not an object leaves that part none.
    static GameView fromDictionary(const QJsonObject& dictionary);

    const TablePtr& table() const { return m_table; }
    const DealPtr& deal() const { return m_deal; }
    const TournamentPtr& tournament() const { return m_tournament; }

private:
    GameView() = default;

    TablePtr m_table;
    DealPtr m_deal;
    TournamentPtr m_tournament;
};

} // namespace qv
