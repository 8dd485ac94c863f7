#pragma once

#include <QJsonObject>
#include <QString>

namespace qv::local {

class LocalServerState;
class LocalTournamentBook;

// How a founded team stands in the championship: what its members did at the robots' tables in
// each tour. An account's part is read from its games; a robot member plays its tours as they open.
namespace teamChampionship {

// The division a founded team enters once it has as many members as a team fields starters.
inline const QString kEntryDivision = QStringLiteral("D06");

struct MemberTour {
    qint64 result = 0; // IMPs
    qint64 played = 0; // deals
};

// The account's deals of the tour's tournament in its book and the IMPs they made.
MemberTour accountTour(const LocalServerState& state, LocalTournamentBook* book, qint64 playerID,
                       const QString& periodID, qint64 tourID);
// A robot's tour: played in full once the tour is open, with a result of its own.
MemberTour robotTour(qint64 playerID, qint64 tourID, qint64 currentTourID, qint64 deals);
// The tour's points of a team whose members made that many IMPs; none when nobody played.
qint64 tourPoints(qint64 result, bool played);
// The book's ID of a team tour.
QString tourTournamentID(const QString& periodID, qint64 tourID);

} // namespace teamChampionship

} // namespace qv::local
