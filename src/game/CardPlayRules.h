#pragma once

#include <QString>

namespace qv {

// The card play's decisions at the table that depend on nothing but their inputs: forced cards,
// the pre-selected suit, what a click on a card does, when a trick is collected, when a claim is
// offered and how long the cards move. Card suits are 0 spades, 1 hearts, 2 clubs, 3 diamonds.
class CardPlayRules {
public:
    CardPlayRules() = delete;

    enum class Forced {
        None,
        LastCard,   // the hand's only card of the last trick
        SingleOfLed // the only card of the led suit
    };
    // led: the suit led in the trick, -1 for none; ledCardsInHand: the hand's cards of that suit.
    static Forced forcedPlay(bool autoPlaySingleCard, qint64 playedCards, qint64 led, qint64 ledCardsInHand);

    // Whether the led suit is pulled out of the hand before the user clicks.
    static bool preselectLedSuit(qint64 led, qint64 playedCards, qint64 cardPlayMode, bool holdsLed,
                                 qint64 finishedTricks, bool southDeclares);

    enum class Click {
        Ignore,
        Collect,        // a played card while a trick waits
        MustBid,        // "PlayerMustBidInSouth"
        CancelPending,  // another card while one waits for confirmation
        ConfirmPending, // the card waiting for confirmation
        PlayOrPend,     // a card of the selected hand: played, or pending with confirmation
        UnselectOther,  // the current player's card while another hand is pulled out
        Play,           // one-click play
        SelectSuit,     // pull the suit out
        WrongSuit,      // "TheRequestedColorIs"
        WrongPlayer,    // "TheRequestedPlayerIs"
    };
    struct ClickState {
        bool touchesEnabled = false;
        bool waitingForTrickCollection = false;
        bool onTableCenter = false; // the card's centre lies on the table centre
        bool needTouchToContinue = false;
        bool isBidsPhase = false;
        bool somePending = false;
        bool isPending = false;
        bool ofCurrentPlayer = false;
        bool handSelected = false;
        bool ofSelectedHand = false;
        bool suitPlayable = false;
        qint64 cardPlayMode = 0;
        bool alreadyPlayed = false;
    };
    static Click click(const ClickState& state);

    // The led suit's symbol in "TheRequestedColorIs"; empty for none.
    static QString suitSymbol(qint64 cardSuit);

    struct Collection {
        bool prompt = false; // the mouse symbol in the corner of the table centre
        bool timer = false;  // collected after delay seconds
        double delay = 0;
    };
    // delay: the autoCollectTricks setting; multiplayerDummy: the user is the dummy of a
    // multiplayer table, whose trick always goes by the timer.
    static Collection collection(double delay, bool multiplayerDummy);

    static bool claimIsEnabled(bool claimSetting, bool serverEnablesClaim, bool canPlay,
                               qint64 finishedTricks, qint64 cardsOnTable);

    // Seconds of a card's move to the table, of a pending card and of a trick's collection.
    static double cardMoveSeconds(bool frontVisible, bool isViewer, double animationSpeed);
    static double baseSeconds(double base, double animationSpeed) { return base * (1.5 - animationSpeed); }
    // The played card's scale: scale factor x 0.5 x 0.9.
    static double playedCardScale(double scaleFactor) { return scaleFactor * 0.5 * 0.9; }
};

} // namespace qv
