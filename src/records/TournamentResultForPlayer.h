/*
 * Describes a player's standing in a tournament, with optional team details, as a plain record of
 * getters and setters. Rows are parsed by fromDictionary, and the pointer factory wraps the same
 * result for lists that share rows. Absence is shown in three ways: no value for texts, a null
 * date, and -1 for several numbers, so callers must test for these before showing or adding
 * values.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TournamentResultForPlayer;
using TournamentResultForPlayerPtr = std::shared_ptr<TournamentResultForPlayer>;

// One player's row in a tournament ranking; also the player's own result inside a tournament.
// Dates are UTC; a null QDateTime means none.
class TournamentResultForPlayer {
public:
    // The plain record: the table's defaults, but 0.0 points.
    TournamentResultForPlayer() = default;

    // Numbers also accepted as numeric texts; never fails.
    static TournamentResultForPlayer fromDictionary(const QJsonObject& dictionary);
    // Each call allocates a new row, so parsing the same object twice gives two independent
    // records.
    static TournamentResultForPlayerPtr resultForPlayerFromDictionary(const QJsonObject& dictionary);

    // "%f %ld/%ld": result, rank, ranked players.
    QString description() const;

    qint64 nbDealPlayed() const { return m_nbDealPlayed; }
    void setNbDealPlayed(qint64 v) { m_nbDealPlayed = v; }
    qint64 nbTotalPlayer() const { return m_nbTotalPlayer; }
    void setNbTotalPlayer(qint64 v) { m_nbTotalPlayer = v; }
    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 v) { m_playerID = v; }
    // The reference points into the row; keep the row's shared pointer alive for as long as it is
    // used.
    const std::optional<QString>& playerPseudo() const { return m_playerPseudo; }
    void setPlayerPseudo(std::optional<QString> v) { m_playerPseudo = std::move(v); }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    double result() const { return m_result; }
    void setResult(double v) { m_result = v; }
    // Check isValid before formatting or comparing, because a row without a last play holds a null
    // date.
    const QDateTime& dateLastPlay() const { return m_dateLastPlay; }
    void setDateLastPlay(QDateTime v) { m_dateLastPlay = std::move(v); }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    // Filled from the key "playerSerie", not "serie".
    const std::optional<QString>& serie() const { return m_serie; }
    void setSerie(std::optional<QString> v) { m_serie = std::move(v); }
    // Filled from "avatarPresent"; false also covers a row that lacks the key.
    bool playerHasPhoto() const { return m_playerHasPhoto; }
    void setPlayerHasPhoto(bool v) { m_playerHasPhoto = v; }
    double masterPoints() const { return m_masterPoints; }
    void setMasterPoints(double v) { m_masterPoints = v; }
    double quavindelPoints() const { return m_quavindelPoints; }
    void setQuavindelPoints(double v) { m_quavindelPoints = v; }
    qint64 teamPoints() const { return m_teamPoints; }
    void setTeamPoints(qint64 v) { m_teamPoints = v; }
    const std::optional<QString>& teamID() const { return m_teamID; }
    void setTeamID(std::optional<QString> v) { m_teamID = std::move(v); }
    const std::optional<QString>& teamName() const { return m_teamName; }
    void setTeamName(std::optional<QString> v) { m_teamName = std::move(v); }
    const std::optional<QString>& section() const { return m_section; }
    void setSection(std::optional<QString> v) { m_section = std::move(v); }
    bool captain() const { return m_captain; }
    void setCaptain(bool v) { m_captain = v; }
    bool connected() const { return m_connected; }
    void setConnected(bool v) { m_connected = v; }

private:
    // Starts at 0, unlike the counts and ids next to it, so a row without this number reads as no
    // deals played rather than unknown.
    qint64 m_nbDealPlayed = 0;
    // -1 marks an unknown total; exclude it before dividing by the total or computing a
    // percentage.
    qint64 m_nbTotalPlayer = -1;
    qint64 m_playerID = -1;
    std::optional<QString> m_playerPseudo;
    qint64 m_rank = -1;
    double m_result = -1.0;
    QDateTime m_dateLastPlay;
    std::optional<QString> m_countryCode;
    std::optional<QString> m_serie;
    bool m_playerHasPhoto = false;
    // Both point totals are 0.0 only in a default-constructed row. Parsing replaces that with -1
    // when the key is missing, so 0.0 in a parsed row is a value that was actually read.
    double m_masterPoints = 0.0;
    double m_quavindelPoints = 0.0;
    // Uses -1 for missing in both construction paths, unlike the two point totals above.
    qint64 m_teamPoints = -1;
    std::optional<QString> m_teamID;
    std::optional<QString> m_teamName;
    std::optional<QString> m_section;
    bool m_captain = false;
    bool m_connected = false;
};

} // namespace qv
