/*
 * Plays one deal from auction to last card in a single call and returns it as an ordered list of
 * typed JSON steps. The board comes from the deal index and seed, a LocalGame carries the state,
 * and each pass of the loops advances the game first and then reads back what was just bid or
 * played. Cards can go on being played after recording stops at a claim, so the closing score
 * still rests on the whole deal.
 */
#include "engine/LocalBroadcastDeal.h"

#include "engine/LocalBiddingSystem.h"
#include "engine/LocalBoard.h"
#include "engine/LocalCardPlayer.h"
#include "engine/LocalGame.h"
#include "model/BridgeUtils.h"

namespace qv::local {

namespace {

QString seatLetter(qint64 seat) {
    return BridgeUtils::letterForPlayer(seat).value_or(QStringLiteral("?"));
}

// The contract keys of a finished auction; a passed-out deal has the type 0.
QJsonObject contractKeys(const Deal& deal, QChar dealer) {
    // With no contract, or a pass, the dealer's letter stands in as declarer.
    const std::optional<Contract>& contract = deal.contract();
    if (!contract || contract->isPass())
        return {{"contractType", 0}, {"declarer", QString(dealer)}, {"contract", "PA"}};
    const qint64 doubling = contract->contreSurcontre();
    // The doubling goes into contractType (1 plain, 2 for a doubling of 1, 3 for 2), and the
    // contract text keeps just its first two characters.
    return {{"contractType", doubling == 2   ? 3
                             : doubling == 1 ? 2
                                             : 1},
            {"declarer", seatLetter(contract->declarant())},
            {"contract", contract->toServerString().left(2)}};
}

} // namespace

// The value is taken by copy, so the caller's object stays as it was; a dealIndex already there is
// replaced.
QJsonObject LocalBroadcastDeal::withDeal(qint64 dealIndex, QJsonObject value) {
    value.insert(QStringLiteral("dealIndex"), dealIndex);
    return value;
}

QList<LocalBroadcastDeal::Step> LocalBroadcastDeal::play(const Setup& s) {
    QList<Step> steps;
    const qint64 d = s.dealIndex;
    const auto add = [&steps, d](const QString& type, const QJsonObject& value) {
        steps.append({type, withDeal(d, value)});
    };
    const LocalBoard board = LocalBoard::forBoard(d, s.seed);
    LocalGame game(board, {-2, -3, -4, -5});
    // Whole contests are played ahead at once: the usual play, without the late-play search.
    game.setLatePlaySearch(false);
    QJsonObject deal{{"nbDeals", s.nbDeals},
                     {"dealer", QString(board.dealer())},
                     {"vulnerability", QString(board.vulnerability())},
                     {"distribution", board.encipheredDistribution()},
                     {"teamNS", s.teamNS},
                     {"teamEW", s.teamEW}};
    // In seat order: the index is the seat number, and its parity picks the side below.
    static const char* const kSeats[] = {"playerNorth", "playerEast", "playerSouth", "playerWest"};
    for (int seat = 0; seat < 4; ++seat) {
        // Even seats belong to North-South, odd ones to East-West. The letter follows the seat, so
        // South (2) of a side named "X" becomes "X C".
        const QJsonObject& side = seat % 2 == 0 ? s.sideNS : s.sideEW;
        deal.insert(QLatin1String(kSeats[seat]),
                    QJsonObject{{"name", QStringLiteral("%1 %2").arg(side.value("name").toString(),
                                                                     QString(QChar(u'A' + seat)))},
                                {"countryCode", side.value("countryCode")}});
    }
    add(QStringLiteral("DEAL"), deal);

    while (game.phase() == LocalGame::Phase::Auction) {
        game.playRobot();
        // Read straight after the robot's turn, so the last bid is the one just made.
        const QVBidPtr& bid = game.deal().playedBids().last();
        QString text = QVBid::stringForBidWithValue(bid->value(), bid->color(), bid->player()).value_or("");
        QJsonObject value;
        if (bid->isAlert()) {
            text += QLatin1Char('A');
            // The meaning depends on the auction so far, so all calls are handed over, with the
            // index of the last one.
            QList<QVBid> calls;
            for (const QVBidPtr& b : game.deal().playedBids())
                calls << *b;
            value.insert("comment", LocalBiddingSystem::meaningOf(calls, calls.size() - 1).text);
        }
        value.insert("bid", text);
        add(QStringLiteral("BID"), value);
    }
    // Kept for the SCORE step, which repeats these keys.
    const QJsonObject contract = contractKeys(game.deal(), board.dealer());
    add(QStringLiteral("CONTRACT"), contract);
    if (s.featured && !s.closedRoom && game.phase() == LocalGame::Phase::Play)
        add(QStringLiteral("REFEREEING"), {});

    bool claimed = false;
    for (int guard = 0; guard < 52 && game.phase() == LocalGame::Phase::Play; ++guard) {
        // The count before this pass: it shows whether a card was played and gives the new card's
        // place.
        const qsizetype played = game.deal().playedCards().size();
        if (s.closedRoom && played == 0) {
            const qint64 leader = game.currentPlayer();
            const CardPtr usual = LocalCardPlayer::chooseCard(game.deal());
            const HandPtr hand = game.deal().playerCards(leader);
            // The first card of the hand that differs from the usual lead in rank or suit is led,
            // and the loop stops there, so one pass plays one card.
            for (const CardPtr& card : hand->cards())
                if (!usual || card->value() != usual->value() || card->color() != usual->color()) {
                    game.playCard(game.controllerOf(leader),
                                  Card::stringForCardWithValue(card->value(), card->color()));
                    break;
                }
        } else {
            game.playRobot();
        }
        if (game.deal().playedCards().size() == played)
            break; // nothing playable: never loop on it
        // After the claim the play goes on, but no step is recorded.
        if (claimed)
            continue;
        const CardPtr& card = game.deal().playedCards().last();
        add(QStringLiteral("CARD"), {{"card", Card::stringForCardWithValue(card->value(), card->color())},
                                     {"player", seatLetter(card->player())}});
        // With played at 3, the fourth card has just completed the first trick.
        if ((played + 1) % 4 == 0)
            add(QStringLiteral("TRICK"), {{"tricksWinner", game.tricksWinner()}});
        // 36 cards are nine full tricks, so four remain to be claimed; the ninth TRICK step is
        // already in the list.
        if (s.featured && s.closedRoom && played + 1 == 36) {
            // The declarer claims here; what the side takes of the last tricks is known once the
            // robots have played them out unseen.
            claimed = true;
            add(QStringLiteral("CLAIM"),
                {{"step", played + 1}, {"player", seatLetter(game.deal().declarant())}});
        }
    }
    if (claimed) {
        const QString winners = game.tricksWinner();
        const qint64 declarer = game.deal().declarant();
        qint64 tricks = 0;
        // One letter a trick, so indexes 9 to 12 are the last four. If they read N, E, S, S with
        // South declaring, the claim is for 3 tricks.
        for (qsizetype i = 9; i < winners.size(); ++i)
            if (Deal::isInSameTeam(BridgeUtils::playerForLetter(winners.mid(i, 1)), declarer))
                ++tricks;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (it->type == QLatin1String("CLAIM")) {
                // Filled in afterwards, since the CLAIM step was added before these tricks were
                // played.
                it->value.insert("nbTricksClaimed", tricks);
                break;
            }
    }
    QJsonObject score = contract;
    // A passed-out deal has no cards, and so no leadCard key.
    if (!game.deal().playedCards().isEmpty()) {
        const CardPtr& lead = game.deal().playedCards().first();
        score.insert("leadCard", Card::stringForCardWithValue(lead->value(), lead->color()));
    }
    score.insert("score", game.score());
    score.insert("nbTricks", game.declarerTricks());
    add(QStringLiteral("SCORE"), score);
    return steps;
}

} // namespace qv::local
