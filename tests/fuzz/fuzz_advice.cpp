#include "FuzzInput.h"
#include "game/AdviceRules.h"
#include "model/Hand.h"

#include <QStringList>

// The robot's advice as the server sends it, read during an auction and during the play for every
// seat; the input is split on spaces, so that one input tries several advices.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    static const qv::DealPtr auction = [] {
        auto deal = std::make_shared<qv::Deal>();
        deal->setDealer(u'N');
        deal->setCurrentPlayer(0);
        deal->bidPlayedWithValue(0, 2, 0, false);
        return deal;
    }();
    static const qv::DealPtr play = [] {
        auto deal = std::make_shared<qv::Deal>();
        deal->setDealer(u'N');
        deal->setCurrentPlayer(0);
        for (qint64 call : {0, 1, 2, 3})
            deal->bidPlayedWithValue(call == 0 ? 0 : qv::QVBid::kPass,
                                     call == 0 ? 4 : qv::QVBid::kSpecialColor, call, false);
        deal->setContract(qv::Contract(0, 4, 0, 0));
        deal->playerCards(1)->addCardWithValue(12, 0);
        deal->setCurrentPlayer(1);
        return deal;
    }();
    for (const QString& token : qv::fuzz::text(data, size).split(u' '))
        for (qint64 seat = -1; seat <= 4; ++seat) {
            if (const qv::QVBidPtr bid = qv::AdviceRules::adviceBid(token, *auction, seat))
                (void)bid->toString();
            if (const qv::CardPtr card = qv::AdviceRules::adviceCard(token, *play, seat))
                (void)card->toString();
        }
    return 0;
}
