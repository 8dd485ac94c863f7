#include "engine/LocalBiddingRules.h"

namespace qv::local::bidding {

// Answers to Stayman and transfers, and responder's next call.
QList<Option> noTrumpConventions(const Auction& a, const LocalBidMeaning& partner, const QVBid& partnerCall) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    // The answers stay at the level of partner's call, over 1NT or 2NT.
    const qint64 level = partnerCall.value() + 1;
    if (partner.kind == M::Stayman) {
        o.append({bid(level, 2), withLength(meaning(M::Response, QStringLiteral("Four hearts")), 2, 4)});
        o.append({bid(level, 3), withLength(meaning(M::Response, QStringLiteral("Four spades")), 3, 4)});
        o.append({bid(level, 1), alerted(meaning(M::Response, QStringLiteral("No four-card major")))});
    } else if (partner.kind == M::Transfer) {
        const qint64 target = partnerCall.color() + 1;
        // Over 1NT a maximum with four trumps takes the transfer a level higher, so that partner
        // bids game on less: the ninth trump brings a trick the points do not show.
        if (level == 2)
            o.append({bid(3, target),
                      alerted(withLength(
                          meaning(M::Response,
                                  QStringLiteral("Transfer accepted: four-card support, maximum"), 17, 17),
                          target, 4))});
        o.append({bid(level, target), meaning(M::Response, QStringLiteral("Transfer accepted"))});
    }
    return o;
}

// Responder's next call over the answer to his Stayman over 2NT, which promised game values: game in
// the major he holds four of with the opener, else four spades shown over hearts, else no trump. On
// the point that may make slam opposite a maximum the judgement chooses, game among its calls.
QList<Option> staymanGames(const Auction& a, qint64 answer) {
    using M = LocalBidMeaning;
    const qint64 least = a.known[a.me()].minPoints;
    const qint64 most = qMax(least, 31 - a.known[a.partner()].maxPoints - 1);
    const qint64 judged = qMax(most, 31 - a.known[a.partner()].minPoints - 1);
    const auto games = [&](qint64 to) {
        QList<std::pair<QVBid, LocalBidMeaning>> calls;
        if (isMajor(answer))
            calls.append(
                {bid(4, answer),
                 withLength(meaning(M::Raise, QStringLiteral("Game, to play"), least, to), answer, 4)});
        if (answer == 2)
            calls.append(
                {bid(3, 3),
                 forcing(withLength(meaning(M::Rebid, QStringLiteral("Four spades, game values"), least, to),
                                    3, 4, 4))});
        calls.append({bid(3, kNoTrump), meaning(M::Rebid, QStringLiteral("Game, to play"), least, to)});
        return calls;
    };
    QList<Option> o;
    for (const auto& [call, m] : games(most))
        o.append({call, m});
    for (const auto& [call, m] : games(judged))
        o.append(byJudgement(call, m));
    return o;
}

QList<Option> staymanDenied() {
    using M = LocalBidMeaning;
    QList<Option> o;
    // Five of each show the spades.
    for (qint64 major : {3, 2}) {
        const QString shape =
            QStringLiteral("Five %1, four%2 %3")
                .arg(kStrainNames[major], major == 3 ? QStringLiteral(" or five") : QString(),
                     kStrainNames[5 - major]);
        const auto shown = [major](const LocalBidMeaning& m) {
            return withLength(withLength(m, major, 5, 5), 5 - major, 4, major == 3 ? 5 : 4);
        };
        o.append({bid(2, major), shown(meaning(M::Rebid, shape + QStringLiteral(", invitational"),
                                               kStaymanInvitePoints, kStaymanInvitePoints))});
        o.append({bid(3, major), forcing(shown(meaning(M::Rebid, shape + QStringLiteral(", game values"),
                                                       kStaymanInvitePoints + 1, kStaymanGamePoints)))});
    }
    return o;
}

// Over the invitation three trumps accept: the fifth trump and the length in the other major bring
// the tricks the points do not show. With two a maximum accepts in no trump. Over game values
// three trumps choose the major, two no trump.
QList<Option> staymanDeniedAnswers(const Auction& a, const QVBid& shown) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    const qint64 major = shown.color();
    const Known& me = a.known[a.me()];
    QList<Option> o{{bid(4, major), withLength(meaning(M::Raise, QStringLiteral("Game, to play"),
                                                       me.minPoints, me.maxPoints),
                                               major, 3)}};
    if (shown.value() == 2) {
        o.append({bid(3, kNoTrump),
                  withLength(meaning(M::Raise, QStringLiteral("Game, to play"), me.minPoints, me.maxPoints),
                             major, 0, 2)});
        return o;
    }
    o.append({bid(3, kNoTrump),
              withLength(meaning(M::Raise, QStringLiteral("Accepts"), me.maxPoints), major, 0, 2)});
    o.append({pass(), meaning(M::Pass, QStringLiteral("Minimum"))});
    return o;
}

// Responder's next call over the strong 2C opener's 2NT rebid: Stayman and transfers at the three
// level as over a 2NT opening, no trump raised by points, his counted from the middle of his range.
QList<Option> strongNoTrumpResponses(const Auction& a) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    const qint64 opener = a.known[a.partner()].likely();
    o.append({bid(3, 2),
              alerted(withLength(meaning(M::Transfer, QStringLiteral("Transfer to spades")), 3, 5), true),
              Measure::Points, -1, [](const LocalHandShape& h) { return h.lengths[3] >= h.lengths[2]; }});
    o.append({bid(3, 1),
              alerted(withLength(meaning(M::Transfer, QStringLiteral("Transfer to hearts")), 2, 5), true)});
    o.append({bid(3, 0),
              alerted(meaning(M::Stayman, QStringLiteral("Stayman, asks for a four-card major"),
                              qMax<qint64>(0, kGamePoints - opener)),
                      true),
              Measure::Points, -1,
              [](const LocalHandShape& h) { return h.lengths[2] == 4 || h.lengths[3] == 4; }});
    o.append({bid(3, kNoTrump), meaning(M::Raise, QStringLiteral("To play"),
                                        qMax<qint64>(0, kGamePoints - opener), 30 - opener)});
    o.append({bid(4, kNoTrump), meaning(M::Quantitative, QStringLiteral("Quantitative, invites slam"),
                                        31 - opener, 32 - opener)});
    o.append({bid(6, kNoTrump), meaning(M::Raise, QStringLiteral("To play"), 33 - opener, 36 - opener)});
    o.append({bid(7, kNoTrump), meaning(M::Raise, QStringLiteral("To play"), 37 - opener)});
    o.append({pass(), meaning(M::Pass, QStringLiteral("Too weak for game"), 0, kGamePoints - opener - 1)});
    return o;
}

// Responder's next call over the strong 2C opener's suit, uncontested: the waiting answer said
// nothing of his strength, so that the opener, who holds the most, can judge slam from it. Four
// trumps are raised a level on the values for slam, a major straight to game without them; without
// a fit 2NT over a major shows a weak hand and 3NT the values.
QList<Option> strongSuitResponses(const Auction& a, qint64 suit) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    const qint64 level = a.cheapestLevel(suit);
    o.append({bid(level, suit),
              forcing(withLength(
                  meaning(M::Raise, QStringLiteral("Support, %1 or more: slam interest").arg(kStrongValues),
                          kStrongValues),
                  suit, 4)),
              Measure::Support, suit});
    if (!isMajor(suit) || level != 3)
        return o;
    o.append({bid(4, suit),
              withLength(meaning(M::Raise, QStringLiteral("Support, no slam interest"), 0, kStrongValues - 1),
                         suit, 4),
              Measure::Support, suit});
    o.append({bid(2, kNoTrump),
              forcing(withLength(meaning(M::Response, QStringLiteral("No fit, weak"), 0, kStrongValues - 1),
                                 suit, 0, 3))});
    // A long suit of his own is left to the judgement.
    o.append({bid(3, kNoTrump),
              withLength(meaning(M::Response, QStringLiteral("No fit, %1 or more").arg(kStrongValues),
                                 kStrongValues),
                         suit, 0, 3),
              Measure::Points, -1,
              [](const LocalHandShape& h) { return h.lengths[h.longestStrain()] <= 5; }});
    return o;
}

qint64 transferredMajor(const Auction& a, qsizetype at) {
    using M = LocalBidMeaning;
    const qsizetype open = a.opening();
    if (open < 0 || at != open + 6 || at > a.next() || a.meanings.at(open).kind != M::NoTrumpOpening ||
        a.calls.at(open).value() != 0)
        return -1;
    for (qsizetype i = open + 1; i < at; i += 2)
        if (!a.calls.at(i).isPass())
            return -1;
    const QVBid& transfer = a.calls.at(open + 2);
    if (a.meanings.at(open + 2).kind != M::Transfer || transfer.value() != 1 || transfer.color() > 2)
        return -1;
    const qint64 major = transfer.color() + 1;
    return sameCall(a.calls.at(open + 4), bid(2, major)) ? major : -1;
}

QList<Option> transferSlamTries(const Auction& a, qint64 major) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    const LocalBidMeaning m = withLength(meaning(M::Rebid, QStringLiteral("Six or more, slam interest"),
                                                 kTransferSlamTryPoints, kTransferSlamTryPoints + 2),
                                         major, 6);
    // Past the try's values the judgement may still stop in game.
    LocalBidMeaning more = m;
    more.maxPoints = kMaxPoints;
    return {{bid(4, major), m}, byJudgement(bid(4, major), more)};
}

qint64 transferSlamTried(const Auction& a, qsizetype at) {
    const qsizetype open = a.opening();
    if (open < 0 || at != open + 8 || at > a.next() || !a.calls.at(open + 7).isPass())
        return -1;
    const qint64 major = transferredMajor(a, open + 6);
    return major >= 0 && sameCall(a.calls.at(open + 6), bid(4, major)) &&
                   a.meanings.at(open + 6).kind == LocalBidMeaning::Rebid
               ? major
               : -1;
}

// A maximum asks for key cards; else game stands, on the judgement of the points alone.
QList<Option> transferSlamTryAnswers(const Auction& a, qint64 major) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    const LocalBidMeaning ask = alerted(meaning(
        M::AceAsk,
        QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1").arg(kStrainNames[major]),
        17));
    return {{bid(4, kNoTrump), ask}, {pass(), meaning(M::SignOff, QStringLiteral("No slam: a minimum"))}};
}

qint64 transferThenNoTrump(const Auction& a, qsizetype at, const QVBid& call) {
    using M = LocalBidMeaning;
    if (!sameCall(call, bid(3, kNoTrump)) || at < 4 || at > a.next() ||
        a.meanings.at(at - 4).kind != M::Transfer || a.meanings.at(at - 2).kind != M::Response ||
        !a.calls.at(at - 3).isPass() || !a.calls.at(at - 1).isPass())
        return -1;
    const QVBid& transfer = a.calls.at(at - 4);
    const qint64 major = transfer.color() + 1;
    return isMajor(major) && sameCall(a.calls.at(at - 2), bid(transfer.value() + 1, major)) ? major : -1;
}

qint64 checkBackMajor(const Auction& a, qsizetype at) {
    using M = LocalBidMeaning;
    const qsizetype open = a.uncontestedOpening(at);
    if (open < 0)
        return -1;
    const QVBid& opening = a.calls.at(open);
    const QVBid& response = a.calls.at(open + 2);
    if (opening.value() != 0 || isMajor(opening.color()) || response.value() != 0 ||
        !isMajor(response.color()) || a.meanings.at(open + 2).kind != M::Response ||
        !sameCall(a.calls.at(open + 4), bid(1, kNoTrump)) || a.meanings.at(open + 4).kind != M::Rebid)
        return -1;
    return response.color();
}

// New minor forcing: the unbid minor asks the opener for three cards in responder's major, or four
// spades over hearts, which his 1NT may hold; invitational values with five cards in the major, or
// 11 or more with both majors, so that a 5-3 or 4-4 major fit is found before no trump.
QList<Option> checkBack(const Auction& a, qint64 major) {
    using M = LocalBidMeaning;
    const qint64 minor = a.calls.at(a.opening()).color() == 0 ? 1 : 0;
    const QString text = major == 2
                             ? QStringLiteral("New minor forcing: asks for three hearts or four spades")
                             : QStringLiteral("New minor forcing: asks for three spades");
    return {{bid(2, minor), alerted(meaning(M::Ask, text, 11), true), Measure::Points, -1,
             [major](const LocalHandShape& h) {
                 const bool bothMajors = major == 2 && h.lengths[2] >= 4 && h.lengths[3] >= 4;
                 return bothMajors || (h.lengths[major] >= 5 && h.points <= 12);
             }}};
}

// The opener's answer by range within his 12-14: three cards in the major first, then four spades.
QList<Option> checkBackAnswers(const Auction& a, qint64 major) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    const auto add = [&o](qint64 level, qint64 strain, const QString& text, qint64 length, bool maximum) {
        LocalBidMeaning m = meaning(M::Rebid, text, maximum ? 14 : 12, maximum ? 14 : 13);
        o.append({bid(level, strain), strain < 4 ? withLength(m, strain, length) : m});
    };
    add(3, major, QStringLiteral("Three-card support, maximum"), 3, true);
    add(2, major, QStringLiteral("Three-card support, minimum"), 3, false);
    if (major == 2) {
        add(3, 3, QStringLiteral("Four spades, maximum"), 4, true);
        add(2, 3, QStringLiteral("Four spades, minimum"), 4, false);
    }
    add(3, kNoTrump, QStringLiteral("No fit, maximum"), 0, true);
    add(2, kNoTrump, QStringLiteral("No fit, minimum"), 0, false);
    return o;
}

qint64 keySuit(const Auction& a, qint64 position) {
    qint64 best = -1;
    qint64 most = 0;
    for (qint64 s : {3, 2, 1, 0}) {
        const qint64 length = a.known[position].minLengths[s] + a.known[(position + 2) % 4].minLengths[s];
        if (length > most) {
            best = s;
            most = length;
        }
    }
    return best;
}

qint64 keyCards(const LocalHandShape& h, qint64 key) {
    return h.aces() + (key >= 0 ? (h.ranks[key] >> 11) & 1 : 0);
}

// Key-card Blackwood, 1430: 5C one or four, 5D none or three, 5H two without the queen of
// trumps, 5S two with it; plain aces when no suit has been shown.
QList<Option> keyCardAnswers(const Auction& a) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qint64 key = keySuit(a, a.me());
    if (key < 0) {
        const char* const texts[4] = {"No ace or four", "One ace", "Two aces", "Three aces"};
        for (qint64 s = 0; s < 4; ++s)
            o.append({bid(5, s), alerted(meaning(M::AceAnswer, QString::fromLatin1(texts[s]))),
                      Measure::Points, -1, [s](const LocalHandShape& h) { return h.aces() % 4 == s; }});
        return o;
    }
    const QString queen = QStringLiteral("the queen of %1").arg(kStrainNames[key]);
    const QString texts[4] = {
        QStringLiteral("One or four key cards"), QStringLiteral("None or three key cards"),
        QStringLiteral("Two key cards without ") + queen, QStringLiteral("Two key cards and ") + queen};
    for (qint64 s = 0; s < 4; ++s)
        o.append({bid(5, s), alerted(meaning(M::AceAnswer, texts[s])), Measure::Points, -1,
                  [s, key](const LocalHandShape& h) {
                      const qint64 count = keyCards(h, key);
                      const bool hasQueen = (h.ranks[key] >> 10) & 1;
                      if (count % 3 != 2)
                          return (count % 3 == 1) == (s == 0) && s < 2;
                      return s == (hasQueen ? 3 : 2);
                  }});
    return o;
}

qint64 sideKings(const LocalHandShape& h, qint64 key) {
    qint64 kings = 0;
    for (qint64 s = 0; s < 4; ++s)
        kings += s != key ? (h.ranks[s] >> 11) & 1 : 0;
    return kings;
}

qint64 kingsAsked(const Auction& a, qsizetype at, const QVBid& call) {
    using M = LocalBidMeaning;
    if (at < 4 || !sameCall(call, bid(5, kNoTrump)) || !a.calls.at(at - 1).isPass() ||
        a.meanings.at(at - 2).kind != M::AceAnswer || a.meanings.at(at - 4).kind != M::AceAsk)
        return -1;
    const qint64 key = keySuit(a, at % 4);
    // Past five of the key suit, 5NT is where the slam is given up.
    return key >= 0 && a.calls.at(at - 2).value() == 4 && a.calls.at(at - 2).color() <= key ? key : -1;
}

qint64 queenAsked(const Auction& a, qsizetype at, const QVBid& call) {
    using M = LocalBidMeaning;
    if (at < 4 || !isContractCall(call) || call.value() != 4 || call.color() >= kNoTrump ||
        !a.calls.at(at - 1).isPass() || a.meanings.at(at - 2).kind != M::AceAnswer ||
        !sameCall(a.calls.at(at - 4), bid(4, kNoTrump)) || a.meanings.at(at - 4).kind != M::AceAsk)
        return -1;
    const QVBid& answer = a.calls.at(at - 2);
    const qint64 key = keySuit(a, at % 4);
    // Only a fit of eight shown makes five of another suit an ask rather than a place to play.
    if (key < 0 || answer.value() != 4 || answer.color() > 1 || call.color() == key ||
        a.known[at % 4].minLengths[key] + a.known[(at + 2) % 4].minLengths[key] < 8)
        return -1;
    // The next step above the answer, five of the key suit staying the sign-off.
    qint64 step = answer.color() + 1;
    if (step == key)
        ++step;
    return call.color() == step ? key : -1;
}

bool queenAnswerShowsKing(qint64 step, qint64 key, qint64 suit) {
    // Above the step at five, else at six, and below six of the key suit.
    return suit != key && (suit > step || suit < key);
}

// Without the queen, the key suit at its cheapest; with it, the cheapest king outside the key suit
// that is bid below six of it, else 5NT.
QList<Option> queenAnswers(const Auction& a, qint64 key) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const QVBid ask = a.calls.at(a.next() - 2);
    o.append({a.cheapest(key),
              alerted(meaning(M::AceAnswer, QStringLiteral("No queen of %1").arg(kStrainNames[key]))),
              Measure::Points, -1,
              [key](const LocalHandShape& h) { return ((h.ranks[key] >> 10) & 1) == 0; }});
    QList<qint64> shown;
    for (qint64 s = ask.color() + 1; s <= ask.color() + 4; ++s)
        if (queenAnswerShowsKing(ask.color(), key, s % 4))
            shown.append(s % 4);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const qint64 suit = shown.at(i);
        const QList<qint64> cheaper = shown.mid(0, i);
        o.append({a.cheapest(suit),
                  alerted(meaning(M::AceAnswer, QStringLiteral("The queen of %1 and the king of %2")
                                                    .arg(kStrainNames[key], kStrainNames[suit]))),
                  Measure::Points, -1, [key, suit, cheaper](const LocalHandShape& h) {
                      if (((h.ranks[key] >> 10) & 1) == 0 || ((h.ranks[suit] >> 11) & 1) == 0)
                          return false;
                      for (qint64 c : cheaper)
                          if ((h.ranks[c] >> 11) & 1)
                              return false;
                      return true;
                  }});
    }
    o.append({bid(5, kNoTrump),
              alerted(meaning(
                  M::AceAnswer,
                  QStringLiteral("The queen of %1, no king to show below six of it").arg(kStrainNames[key]))),
              Measure::Points, -1,
              [key](const LocalHandShape& h) { return ((h.ranks[key] >> 10) & 1) != 0; }});
    return o;
}

// Kings by steps: 6C none, 6D one, 6H two, 6S all three.
QList<Option> kingAnswers(qint64 key) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const char* const texts[4] = {"No king outside %1", "One king outside %1", "Two kings outside %1",
                                  "Three kings outside %1"};
    for (qint64 s = 0; s < 4; ++s)
        o.append({bid(6, s),
                  alerted(meaning(M::AceAnswer, QString::fromLatin1(texts[s]).arg(kStrainNames[key]))),
                  Measure::Points, -1, [s, key](const LocalHandShape& h) { return sideKings(h, key) == s; }});
    return o;
}

} // namespace qv::local::bidding
