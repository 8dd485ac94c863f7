#pragma once

// A free training started by the shared session, and the table opened from a start's answer with
// a prompt event pump. Header-only.

#include "records/TableTournament.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/GameTableOpening.h"

#include <QtTest>

#include <optional>

namespace qv::test {

inline std::optional<TableTournament> startTraining(int timeoutMs) {
    std::optional<TableTournament> answer;
    int calls = 0;
    QVCore::sharedCore().starters().playTrainingTournamentWithType(
        1, [&](const std::optional<TableTournament>& t, const ErrorPtr&) {
            answer = t;
            ++calls;
        });
    [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, timeoutMs); }();
    return answer;
}

inline GameViewControllerX* tableFromAnswer(const TableTournament& answer) {
    GameViewControllerX* table = GameViewControllerX::fromSetup(GameTableOpening::setupFor(answer),
                                                                TableServices(QVCore::sharedCore()));
    table->setPumpInterval(1);
    return table;
}

} // namespace qv::test
