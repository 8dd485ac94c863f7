#pragma once

#include <QtGlobal>

namespace qv {

// The table's decisions that depend on nothing but their inputs: what the start asks first,
// which hands are face down and whether North and South swap places.
class GameTableRules {
public:
    GameTableRules() = delete;

    enum class StartAction {
        ChooseConventions, // the convention choice screen, then a start with the conventions
        Start,             // a start without conventions and without warning
        WarnThenStart,     // the profile warning, then a start without conventions
    };

    static StartAction startAction(bool needsConventionSelection, qint64 nbPlayedDeals, bool hasPseudo,
                                   qint64 category, qint64 startedConventionProfile, qint64 currentProfile);

    // viewingOther: the table is seen from a player who is not the signed-in one.
    static bool invertDead(bool isViewer, bool viewingOther, bool isBidsPhase, bool isMultiplayer,
                           bool invertNSSetting, qint64 declarer, qint64 playerOnTable);

    // Whether the hand at a screen position starts face down; own and partner are the screen
    // positions of playerOnTable and of his partner.
    static bool showBack(qint64 position, bool isBidsPhase, bool isViewer, qint64 ownPosition,
                         qint64 partnerPosition, bool partnerDeclares);

    // The same once the play runs: the dummy is face up after the opening lead.
    static bool showBackForPlayerPosition(qint64 position, bool isBidsPhase, bool isViewer,
                                          qint64 ownPosition, qint64 partnerPosition, bool partnerDeclares,
                                          qint64 dummyPosition, qint64 playedCards);

    // Cards of the trick in progress drawn when the table opens in the play phase.
    static qint64 cardsOfTrickInProgress(qint64 playedCards);

    static qint64 southDisplayType(bool displaySouthInLine) { return displaySouthInLine ? 6 : 1; }
};

} // namespace qv
