/*
 * Reads a JSON object as a server deal state, then builds a deal from it with the flag set and
 * with it cleared, and queries each deal that results.
 */
#include "FuzzDeal.h"
#include "FuzzInput.h"
#include "model/Deal.h"
#include "model/ServerDealState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    const QJsonDocument document = qv::fuzz::json(data, size);
    if (!document.isObject())
        return 0;
    const qv::ServerDealState state = qv::ServerDealState::fromDictionary(document.object());
    (void)state.description();
    for (const bool keep : {true, false})
        if (const qv::DealPtr deal = qv::Deal::fromServerDealState(state, keep))
            qv::fuzz::exerciseDeal(*deal);
    return 0;
}
