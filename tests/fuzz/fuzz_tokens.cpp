#include "FuzzInput.h"
#include "model/BridgeUtils.h"
#include "model/Card.h"
#include "model/Deal.h"
#include "model/QVBid.h"

#include <QStringList>

// Card, call and hand tokens as the server, the live broadcasts and the web pages send them; the
// input is split on spaces, so that one input tries several tokens.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    const QString input = qv::fuzz::text(data, size);
    (void)qv::Deal::isValidDistribution(input);
    for (const QString& token : input.split(u' ')) {
        for (const qv::CardPtr& card : {qv::Card::fromServerString(token), qv::Card::fromQVTVString(token, 1),
                                        qv::Card::fromLinString(token, 2)})
            if (card) {
                (void)card->toString();
                (void)card->toStringWithPlayer();
                (void)card->toDiagramString();
            }
        (void)qv::Card::valueFromWebCard(token);
        (void)qv::Card::colorFromWebCard(token);
        for (const qv::QVBidPtr& bid :
             {qv::QVBid::fromServerBid(token), qv::QVBid::fromQVTVValue(token, 3, true)})
            if (bid) {
                (void)bid->toString();
                (void)bid->toUlvaneString();
                (void)bid->toPBNString();
            }
        (void)qv::QVBid::valueFromWebBid(token);
        (void)qv::QVBid::colorFromWebBid(token);
        (void)qv::BridgeUtils::playerForLetter(token);
    }
    return 0;
}
