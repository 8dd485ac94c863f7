/*
 * Reads the input as a LIN text and queries the deal if one results.
 */
#include "FuzzDeal.h"
#include "FuzzInput.h"
#include "model/Deal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    if (const qv::DealPtr deal = qv::Deal::fromLin(qv::fuzz::text(data, size)))
        qv::fuzz::exerciseDeal(*deal);
    return 0;
}
