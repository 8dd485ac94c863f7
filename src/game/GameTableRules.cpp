/*
 * Decides how a game starts, which hands lie face down and whether the dummy's side is swapped,
 * purely from the arguments. The order of the tests matters, as each early return settles a case
 * that later lines no longer consider. showBackForPlayerPosition adds one exception for the dummy
 * and leaves the rest to showBack.
 */
#include "game/GameTableRules.h"

namespace qv {

namespace {
constexpr qint64 kCategoryPartnerTraining = 4;
constexpr qint64 kCategoryCommented = 9;
constexpr qint64 kCategoryLesson = 22;

qint64 partnerOf(qint64 seat) {
    return (seat + 2) % 4;
}
} // namespace

GameTableRules::StartAction GameTableRules::startAction(bool needsConventionSelection, qint64 nbPlayedDeals,
                                                        bool hasPseudo, qint64 category,
                                                        qint64 startedConventionProfile,
                                                        qint64 currentProfile) {
    if (needsConventionSelection && nbPlayedDeals > 0 && hasPseudo && category != kCategoryLesson)
        return StartAction::ChooseConventions;
    // The three categories skip the warning whatever the profiles are; other categories skip it
    // only when both profiles match.
    if (category == kCategoryPartnerTraining || category == kCategoryCommented ||
        category == kCategoryLesson || startedConventionProfile == currentProfile)
        return StartAction::Start;
    return StartAction::WarnThenStart;
}

bool GameTableRules::invertDead(bool isViewer, bool viewingOther, bool isBidsPhase, bool isMultiplayer,
                                bool invertNSSetting, qint64 declarer, qint64 playerOnTable) {
    // The guard is needed because partnerOf(-1) is 1, which would match a declarer at seat 1.
    const bool partnerDeclares = playerOnTable >= 0 && declarer == partnerOf(playerOnTable);
    // Seen from another player, the swap ignores the user's setting.
    if (isViewer && viewingOther)
        return partnerDeclares;
    if (isViewer || (!isBidsPhase && !isMultiplayer))
        return invertNSSetting && partnerDeclares;
    return false;
}

bool GameTableRules::showBack(qint64 position, bool isBidsPhase, bool isViewer, qint64 ownPosition,
                              qint64 partnerPosition, bool partnerDeclares) {
    if (isBidsPhase)
        return position != ownPosition;
    if (isViewer || position == 2)
        return false;
    // With the partner declaring, the two hands trade roles: the own one is face down and the
    // partner's is face up.
    if (position == ownPosition)
        return partnerDeclares;
    return !(position == partnerPosition && partnerDeclares);
}

bool GameTableRules::showBackForPlayerPosition(qint64 position, bool isBidsPhase, bool isViewer,
                                               qint64 ownPosition, qint64 partnerPosition,
                                               bool partnerDeclares, qint64 dummyPosition,
                                               qint64 playedCards) {
    // Comes before showBack, which would hide a dummy at a side position.
    if (playedCards > 0 && position == dummyPosition)
        return false;
    return showBack(position, isBidsPhase, isViewer, ownPosition, partnerPosition, partnerDeclares);
}

qint64 GameTableRules::cardsOfTrickInProgress(qint64 playedCards) {
    // A complete trick counts as none in progress: 12 played cards give 0, 14 give 2.
    if (playedCards <= 0 || playedCards % 4 == 0)
        return 0;
    return ((playedCards - 1) % 4) + 1;
}

} // namespace qv
