/*
 * Parses the input as JSON and offers each object, whether it is the whole document or an element
 * of a top-level array, to the dictionary readers called in readAll(). One input thus reaches all
 * these readers with the same keys, so each of them meets missing keys and foreign types as well
 * as its own layout. The results are dropped. Two calls go further than reading a record: the
 * address of a Club is built, and the contract reader of TournamentResult runs on its own.
 */
#include "FuzzInput.h"
#include "records/AuthorComments.h"
#include "records/ChallengeSerieData.h"
#include "records/ChatMessage.h"
#include "records/ChatRoom.h"
#include "records/Club.h"
#include "server/ContextInfo.h"
#include "records/CreateChallengeResult.h"
#include "records/DealComment.h"
#include "records/DealResult.h"
#include "records/DealResultSummary.h"
#include "records/Duel.h"
#include "records/DuelSummary.h"
#include "records/FederalTournament.h"
#include "records/Federation.h"
#include "records/GameView.h"
#include "server/LoginResult.h"
#include "records/MainRankingData.h"
#include "records/MainRankingPlayer.h"
#include "records/PEData.h"
#include "records/PeriodResult.h"
#include "records/PlayerDuelData.h"
#include "records/PlayerRequest.h"
#include "records/PrivateTournament.h"
#include "records/PrivateTournamentData.h"
#include "records/PrivateTournamentProperties.h"
#include "records/PrivateTournamentsData.h"
#include "records/RegletteInfo.h"
#include "records/ReplayResult.h"
#include "records/ResultDealTournament.h"
#include "records/ResultsForDeal.h"
#include "records/SerieRankingForPlayer2.h"
#include "records/SeriesRanking.h"
#include "records/SeriesRankingItem.h"
#include "server/ServerParam.h"
#include "records/TableTournament.h"
#include "records/Team.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamPlayer.h"
#include "records/TeamRankingResult.h"
#include "records/TeamRequest.h"
#include "records/TeamSearchResult.h"
#include "records/TourResult.h"
#include "records/Tournament.h"
#include "records/TournamentArchive.h"
#include "records/TournamentBadges.h"
#include "records/TournamentDuelResult.h"
#include "records/TournamentRanking.h"
#include "records/TournamentResult.h"
#include "records/TournamentResultForPlayer.h"
#include "records/TrainingSummary.h"
#include "records/ConnectedPlayer.h"
#include "records/ListCountry.h"
#include "records/PlayerProfile.h"
#include "records/PlayerStats.h"
#include "records/SearchResult.h"

#include <QJsonArray>

namespace {

// Every record the answers of the service calls are read into.
void readAll(const QJsonObject& o) {
    (void)qv::AuthorComments::fromDictionary(o);
    (void)qv::ChallengeSerieData::fromDictionary(o);
    (void)qv::ChatMessage::fromDictionary(o);
    (void)qv::ChatRoom::fromDictionary(o);
    (void)qv::Club::fromDictionary(o)->fullAddress();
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

// Called once per input by the fuzzing engine, and once per corpus file by the replay program. The
// bytes belong to the caller, so nothing may keep a pointer to them after the return. An empty
// input can come with a null pointer, as the data() of an empty vector may be null.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Has to precede the readers; the first input creates the application object and later ones
    // find it in place.
    qv::fuzz::ensureApplication();
    // Text that is not valid JSON gives a null document, for which isObject() is false and array()
    // is empty, so both branches below then do nothing and the input simply ends.
    const QJsonDocument document = qv::fuzz::json(data, size);
    // A document holds either an object or an array, so an input takes one of the two paths at
    // most: {"a":1} is read once here, while [{"a":1},{"b":2}] skips this and is read twice below,
    // once per element.
    if (document.isObject())
        readAll(document.object());
    // Elements of other kinds are skipped, because toObject() would turn a number, a string or a
    // nested array into an empty object and the readers would just repeat the empty case.
    // [1,{},[{}]] therefore leads to one readAll() call, for the second element.
    for (const QJsonValue& element : document.array())
        if (element.isObject())
            readAll(element.toObject());
    // Rejected text returns 0 as well, since it is an ordinary outcome; libFuzzer gives other
    // values a meaning of their own, -1 keeping the input out of the corpus.
    return 0;
}
