/*
 * Turns a game answer into table, tournament and current deal, each built by its own type's reader
 * when its object is present. Reading also has an effect outside the result, on SessionInfo.
 */
#include "records/TableTournament.h"

#include "model/SessionInfo.h"
#include "platform/JsonReader.h"

namespace qv {

TableTournament TableTournament::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    TableTournament t;
    // Set before the profile is read, because that read falls back to the current value.
    t.m_conventionProfil = -1;
    if (const auto table = r.object(QStringLiteral("table")))
        t.m_table = Table::tableWithDictionary(*table);
    if (const auto tournament = r.object(QStringLiteral("tournament")))
        t.m_tournament = Tournament::tournamentWithDictionary(*tournament);
    if (const auto deal = r.object(QStringLiteral("currentDeal")))
        t.m_currentDeal = Deal::fromServerDealState(ServerDealState::dealFromDictionary(*deal), false);
    t.m_gameID = r.text(QStringLiteral("gameIDstr"));
    t.m_conventionProfil = r.int64(QStringLiteral("conventionProfil")).value_or(t.m_conventionProfil);
    // Without a count, SessionInfo is left alone and the member keeps -1.
    if (const auto count = r.int64(QStringLiteral("nbPlayedDeals"))) {
        t.m_nbPlayedDeals = *count;
        SessionInfo::setNbDealPlayed(*count);
    }
    t.m_replayEnabled = r.boolean(QStringLiteral("replayEnabled")).value_or(t.m_replayEnabled);
    return t;
}

} // namespace qv
