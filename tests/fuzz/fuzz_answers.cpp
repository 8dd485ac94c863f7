#include "FuzzInput.h"
#include "server/AuthorComments.h"
#include "server/ChallengeSerieData.h"
#include "server/ChatMessage.h"
#include "server/ChatRoom.h"
#include "server/Club.h"
#include "server/ContextInfo.h"
#include "server/CreateChallengeResult.h"
#include "server/DealComment.h"
#include "server/DealResult.h"
#include "server/DealResultSummary.h"
#include "server/Duel.h"
#include "server/DuelSummary.h"
#include "server/FederalTournament.h"
#include "server/Federation.h"
#include "server/GameView.h"
#include "server/LoginResult.h"
#include "server/MainRankingData.h"
#include "server/MainRankingPlayer.h"
#include "server/PEData.h"
#include "server/PeriodResult.h"
#include "server/PlayerDuelData.h"
#include "server/PlayerRequest.h"
#include "server/PrivateTournament.h"
#include "server/PrivateTournamentData.h"
#include "server/PrivateTournamentProperties.h"
#include "server/PrivateTournamentsData.h"
#include "server/RegletteInfo.h"
#include "server/ReplayResult.h"
#include "server/ResultDealTournament.h"
#include "server/ResultsForDeal.h"
#include "server/SerieRankingForPlayer2.h"
#include "server/SeriesRanking.h"
#include "server/SeriesRankingItem.h"
#include "server/ServerParam.h"
#include "server/TableTournament.h"
#include "server/Team.h"
#include "server/TeamChampionshipData.h"
#include "server/TeamPlayer.h"
#include "server/TeamRankingResult.h"
#include "server/TeamRequest.h"
#include "server/TeamSearchResult.h"
#include "server/TourResult.h"
#include "server/Tournament.h"
#include "server/TournamentArchive.h"
#include "server/TournamentBadges.h"
#include "server/TournamentDuelResult.h"
#include "server/TournamentRanking.h"
#include "server/TournamentResult.h"
#include "server/TournamentResultForPlayer.h"
#include "server/TrainingSummary.h"
#include "session/ConnectedPlayer.h"
#include "session/ListCountry.h"
#include "session/PlayerProfile.h"
#include "session/PlayerStats.h"
#include "session/SearchResult.h"

#include <QJsonArray>

namespace {

// Every record the answers of the service calls are read into.
void readAll(const QJsonObject& o) {
    (void)qv::AuthorComments::fromDictionary(o);
    (void)qv::ChallengeSerieData::fromDictionary(o);
    (void)qv::ChatMessage::fromDictionary(o);
    (void)qv::ChatRoom::fromDictionary(o);
    (void)qv::Club::fromDictionary(o);
    (void)qv::ContextInfo::fromDictionary(o);
    (void)qv::CreateChallengeResult::fromDictionary(o);
    (void)qv::DealComment::fromDictionary(o);
    (void)qv::DealResult::fromDictionary(o);
    (void)qv::DealResultSummary::fromDictionary(o);
    (void)qv::Duel::fromDictionary(o);
    (void)qv::DuelSummary::fromDictionary(o);
    (void)qv::FederalTournament::fromDictionary(o);
    (void)qv::Federation::fromDictionary(o);
    (void)qv::GameView::fromDictionary(o);
    (void)qv::LoginResult::fromDictionary(o);
    (void)qv::MainRankingData::fromDictionary(o);
    (void)qv::MainRankingPlayer::fromDictionary(o);
    (void)qv::PEData::fromDictionary(o);
    (void)qv::PeriodResult::fromDictionary(o);
    (void)qv::PlayerDuelData::fromDictionary(o);
    (void)qv::PlayerRequest::fromDictionary(o);
    (void)qv::PrivateTournament::fromDictionary(o);
    (void)qv::PrivateTournamentData::fromDictionary(o);
    (void)qv::PrivateTournamentProperties::fromDictionary(o);
    (void)qv::PrivateTournamentsData::fromDictionary(o);
    (void)qv::RegletteInfo::fromDictionary(o);
    (void)qv::ReplayResult::fromDictionary(o);
    (void)qv::ResultDealTournament::fromDictionary(o);
    (void)qv::ResultsForDeal::fromDictionary(o);
    (void)qv::SerieRankingForPlayer2::fromDictionary(o);
    (void)qv::SeriesRanking::fromDictionary(o);
    (void)qv::SeriesRankingItem::fromDictionary(o);
    (void)qv::ServerParam::fromDictionary(o);
    (void)qv::TableTournament::fromDictionary(o);
    (void)qv::Team::fromDictionary(o);
    (void)qv::TeamChampionshipData::fromDictionary(o);
    (void)qv::TeamPlayer::fromDictionary(o);
    (void)qv::TeamRankingResult::fromDictionary(o);
    (void)qv::TeamRequest::fromDictionary(o);
    (void)qv::TeamSearchResult::fromDictionary(o);
    (void)qv::TourResult::fromDictionary(o);
    (void)qv::Tournament::fromDictionary(o);
    (void)qv::TournamentArchive::fromDictionary(o);
    (void)qv::TournamentBadges::fromDictionary(o);
    (void)qv::TournamentDuelResult::fromDictionary(o);
    (void)qv::TournamentRanking::fromDictionary(o);
    (void)qv::TournamentResult::fromDictionary(o);
    (void)qv::TournamentResultForPlayer::fromDictionary(o);
    (void)qv::TrainingSummary::fromDictionary(o);
    (void)qv::ConnectedPlayer::fromDictionary(o);
    (void)qv::ListCountry::fromDictionary(o);
    (void)qv::PlayerProfile::fromDictionary(o);
    (void)qv::PlayerStats::fromDictionary(o);
    (void)qv::SearchResult::fromDictionary(o);
    (void)qv::TournamentResult::contractFromDictionary(o);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    const QJsonDocument document = qv::fuzz::json(data, size);
    if (document.isObject())
        readAll(document.object());
    for (const QJsonValue& element : document.array())
        if (element.isObject())
            readAll(element.toObject());
    return 0;
}
