#pragma once

#include <QString>

namespace qv {

// The series history popup: the history text of the player's series status ("S03-2;S02-5").
struct SeriesHistorySetup {
    QString history;
};

} // namespace qv
