/*
 * Answers the table's questions during card play from plain values, without touching the deal or
 * the view. The click method is a chain in which the first matching state wins, so the order of
 * its tests is part of the rule. The timing methods share baseSeconds, which shortens moves as the
 * speed setting rises.
 */
#include "game/CardPlayRules.h"

namespace qv {

CardPlayRules::Forced CardPlayRules::forcedPlay(bool autoPlaySingleCard, qint64 playedCards, qint64 led,
                                                qint64 ledCardsInHand) {
    if (!autoPlaySingleCard)
        return Forced::None;
    // After 48 cards, twelve full tricks, each hand holds one card. This is tested before the led
    // suit because the hand that leads the last trick is forced too.
    if (playedCards >= 48)
        return Forced::LastCard;
    if (led != -1 && ledCardsInHand == 1)
        return Forced::SingleOfLed;
    return Forced::None;
}

bool CardPlayRules::preselectLedSuit(qint64 led, qint64 playedCards, qint64 cardPlayMode, bool holdsLed,
                                     qint64 finishedTricks, bool southDeclares) {
    // In the first trick the suit is not pulled out when South declares; from the second trick on
    // the declarer makes no difference.
    return led != -1 && playedCards > 1 && cardPlayMode == 0 && holdsLed &&
           (finishedTricks >= 1 || !southDeclares);
}

CardPlayRules::Click CardPlayRules::click(const ClickState& s) {
    if (!s.touchesEnabled)
        return Click::Ignore;
    // A waiting trick takes precedence: a click on the table centre collects it and other clicks
    // are dropped, so no card is played into a finished trick.
    if (s.waitingForTrickCollection)
        return s.onTableCenter ? Click::Collect : Click::Ignore;
    if (s.needTouchToContinue)
        return Click::Ignore;
    if (s.isBidsPhase)
        return Click::MustBid;
    // With a card pending, a click on another card takes the pending one back and does not play
    // the new one.
    if (s.somePending && !s.isPending)
        return Click::CancelPending;
    if (s.isPending)
        return Click::ConfirmPending;
    if (s.ofCurrentPlayer) {
        if (s.handSelected)
            return s.ofSelectedHand ? Click::PlayOrPend : Click::UnselectOther;
        if (!s.suitPlayable)
            return Click::WrongSuit;
        // Mode 2 plays on the first click; other modes pull the suit out first, and the next click
        // reaches the handSelected branch.
        return s.cardPlayMode == 2 ? Click::Play : Click::SelectSuit;
    }
    return s.alreadyPlayed ? Click::Ignore : Click::WrongPlayer;
}

QString CardPlayRules::suitSymbol(qint64 cardSuit) {
    // Spades, hearts, clubs, diamonds: not the strain order of the bids, so the two indexes cannot
    // be exchanged.
    static const QString kSymbols[] = {QStringLiteral(u"\u2660\uFE0F"), QStringLiteral(u"\u2665\uFE0F"),
                                       QStringLiteral(u"\u2663\uFE0F"), QStringLiteral(u"\u2666\uFE0F")};
    return cardSuit >= 0 && cardSuit < 4 ? kSymbols[cardSuit] : QString();
}

CardPlayRules::Collection CardPlayRules::collection(double delay, bool multiplayerDummy) {
    // The dummy keeps the timer even at delay 0. For others 0 means collecting by click alone, 0.5
    // means the timer without the prompt, and 1 or more means both.
    if (multiplayerDummy)
        return {delay == 0 || delay >= 1, true, delay};
    if (delay <= 0)
        return {true, false, 0};
    return {delay >= 1, true, delay};
}

bool CardPlayRules::claimIsEnabled(bool claimSetting, bool serverEnablesClaim, bool canPlay,
                                   qint64 finishedTricks, qint64 cardsOnTable) {
    // Up to four finished tricks a claim has to wait until the table is empty; from the fifth on
    // it may come in mid-trick. After the thirteenth there is nothing left to claim.
    return claimSetting && serverEnablesClaim && canPlay && finishedTricks <= 12 &&
           (finishedTricks > 4 || cardsOnTable == 0);
}

double CardPlayRules::cardMoveSeconds(bool frontVisible, bool isViewer, double animationSpeed) {
    if (!frontVisible)
        return baseSeconds(0.7, animationSpeed);
    // At speed 0.5 the factor is 1, so a move takes 0.5 s; at speed 1 it takes 0.25 s.
    return baseSeconds(isViewer ? 0.4 : 0.5, animationSpeed);
}

} // namespace qv
