/*
 * Turns advice text into a call or card object and answers null at the first test that fails. Both
 * methods check the form of the text, the phase and the seat first, then parse, and then ask the
 * deal whether the play is allowed, so the parsers get text that the pattern has already matched.
 */
#include "game/AdviceRules.h"

#include "model/Hand.h"

#include <QRegularExpression>

namespace qv {

QVBidPtr AdviceRules::adviceBid(const QString& text, const Deal& deal, qint64 seat) {
    static const QRegularExpression kBid(QStringLiteral("^(?:[1-7][CDHSN]|PA|X1|X2)$"));
    if (!kBid.match(text).hasMatch() || !deal.isBids() || seat < 0 || seat > 3)
        return nullptr;
    QVBidPtr bid = QVBid::fromServerBid(text);
    bid->setPlayer(seat);
    // Pass, double and redouble have no rank to compare, so they return from this branch; a pass
    // meets neither test.
    if (bid->color() == QVBid::kSpecialColor) {
        if (bid->value() == QVBid::kDouble && !deal.xBidEnabledForPlayer(seat))
            return nullptr;
        if (bid->value() == QVBid::kRedouble && !deal.xxBidEnabledForPlayer(seat))
            return nullptr;
        return bid;
    }
    if (const QVBidPtr higher = deal.higherBid()) {
        // Five strains to a level give one rising scale: 1NT is 0 * 5 + 4 = 4 and 2C is 1 * 5 + 0
        // = 5. An equal rank is refused too.
        const qint64 rank = bid->value() * 5 + bid->color();
        if (rank <= higher->value() * 5 + higher->color())
            return nullptr;
    }
    return bid;
}

CardPtr AdviceRules::adviceCard(const QString& text, const Deal& deal, qint64 seat) {
    static const QRegularExpression kCard(QStringLiteral("^[2-9TJQKA][SHCD]$"));
    if (!kCard.match(text).hasMatch() || deal.isBids() || deal.dealIsOver() || seat < 0 || seat > 3)
        return nullptr;
    CardPtr card = Card::fromServerString(text);
    card->setPlayer(seat);
    const HandPtr hand = deal.playerCards(seat);
    if (!hand || !hand->hasCardWithValue(card->value(), card->color()) ||
        deal.cardAlreadyPlayedWithValue(card->value(), card->color(), seat) ||
        !deal.cardAllowedToBePlayed(card->color(), card->value(), seat))
        return nullptr;
    return card;
}

} // namespace qv
