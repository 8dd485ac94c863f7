#pragma once

#include "model/Hand.h"
#include "model/QVBid.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qv::local {

// What a hand holds for the robots' bidding: high-card points and lengths by strain (C, D, H, S).
struct LocalHandShape {
    qint64 points = 0;
    std::array<qint64, 4> lengths{};

    static LocalHandShape fromHand(const Hand& hand);
    bool isBalanced() const;
    // Ties go to the higher-ranking suit.
    qint64 longestStrain() const;
};

// What a call says in the robots' small system.
struct LocalBidMeaning {
    enum Kind { Other, Pass, Opening, NoTrumpOpening, StrongOpening, Waiting, StrongRebid, Raise };
    Kind kind = Other;
    bool alert = false;
    bool forcing = false;
    QString text;
    std::array<QString, 4> suitTexts; // C, D, H, S
    qint64 minPoints = 0;
    qint64 maxPoints = 37;

    // Natural calls name a strain the partner may raise.
    bool isNatural() const {
        return kind == Opening || kind == NoTrumpOpening || kind == StrongRebid || kind == Raise;
    }
};

// The robots' system: open the longest suit with 12+, 1NT with a balanced 15-17, 2C with 22+
// (artificial, alerted, answered by an alerted waiting 2D), raise partner's strain with support,
// otherwise pass. Robots never double. Calls are indexed in auction order; seats do not matter,
// only who is partner of whom.
class LocalBiddingSystem {
public:
    static LocalBidMeaning meaningOf(const QList<QVBid>& calls, qsizetype index);
    static QVBid chooseCall(const LocalHandShape& hand, const QList<QVBid>& calls);

    // Legality of the next call after the given ones: a contract bid above the highest one, a
    // double of the opponents' last contract bid, a redouble of the opponents' double.
    static bool isLegalNextCall(const QList<QVBid>& calls, const QVBid& call);

    // "1CN-PAE-1HS" (long form) or "1CPA1H" (short form); absent on a token that is no call.
    static std::optional<QList<QVBid>> parseSequence(const QString& text);
    // The answer to a bid-information request: the meaning of the sequence's last call.
    static QJsonObject informationForSequence(const QString& text);
};

} // namespace qv::local
