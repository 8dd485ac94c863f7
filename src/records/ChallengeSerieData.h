#pragma once

#include "records/TournamentArchive.h"

#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

namespace qv {

class ChallengeSerieData;
using ChallengeSerieDataPtr = std::shared_ptr<ChallengeSerieData>;

// The summary of the elite or easy tournament series. The session keeps one of each; the screens
// and the game table mark it dirty when it must be asked again.
class ChallengeSerieData {
public:
    ChallengeSerieData() = default;

    // Never dirty; its archives keep category 0.
    static ChallengeSerieData fromDictionary(const QJsonObject& dictionary);

    quint64 nbTournamentPlayed() const { return m_nbTournamentPlayed; }
    void setNbTournamentPlayed(quint64 v) { m_nbTournamentPlayed = v; }
    quint64 nbTotalTournament() const { return m_nbTotalTournament; }
    void setNbTotalTournament(quint64 v) { m_nbTotalTournament = v; }
    qint64 nbTotalArchives() const { return m_nbTotalArchives; }
    void setNbTotalArchives(qint64 v) { m_nbTotalArchives = v; }
    const std::optional<QList<TournamentArchivePtr>>& archives() const { return m_archives; }
    void setArchives(std::optional<QList<TournamentArchivePtr>> v) { m_archives = std::move(v); }
    bool dirty() const { return m_dirty; }
    void setDirty(bool v) { m_dirty = v; }

private:
    quint64 m_nbTournamentPlayed = 0;
    quint64 m_nbTotalTournament = 0;
    qint64 m_nbTotalArchives = 0;
    std::optional<QList<TournamentArchivePtr>> m_archives;
    bool m_dirty = false;
};

} // namespace qv
