#pragma once

#include "records/FederalTournament.h"
#include "records/Tournament.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PEData;
using PEDataPtr = std::shared_ptr<PEData>;

// The player's summary of one federation: membership number, the federation's address, its
// scheduled tournaments, the player's last one and the instant tournament.
class PEData {
public:
    PEData() = default;
    // Never fails. Open tournaments that can no longer be played in time on the server's clock
    // (under 120 s a deal left) are left out unless the player is registered; the instant
    // tournament and a tournament without an end date are kept. The clock is read once.
    static PEDataPtr fromDictionary(const QJsonObject& dictionary);

    // The player's membership number with the federation.
    const std::optional<QString>& licence() const { return m_licence; }
    void setLicence(std::optional<QString> v) { m_licence = std::move(v); }
    const QList<FederalTournamentPtr>& tournaments() const { return m_tournaments; }
    void setTournaments(QList<FederalTournamentPtr> v) { m_tournaments = std::move(v); }
    const std::optional<QString>& federationURL() const { return m_federationURL; }
    void setFederationURL(std::optional<QString> v) { m_federationURL = std::move(v); }
    const TournamentPtr& lastTournament() const { return m_lastTournament; }
    void setLastTournament(TournamentPtr v) { m_lastTournament = std::move(v); }
    const FederalTournamentPtr& instantTournament() const { return m_instantTournament; }
    void setInstantTournament(FederalTournamentPtr v) { m_instantTournament = std::move(v); }

private:
    std::optional<QString> m_licence;
    QList<FederalTournamentPtr> m_tournaments;
    std::optional<QString> m_federationURL;
    TournamentPtr m_lastTournament;
    FederalTournamentPtr m_instantTournament;
};

} // namespace qv
