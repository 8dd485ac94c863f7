/*
 * Reads the input as a contract in two notations and runs the trick count and the text forms on
 * each result.
 */
#include "FuzzInput.h"
#include "model/Contract.h"

namespace {

void use(const qv::Contract& contract) {
    (void)contract.requiredTrickNumber();
    (void)contract.toServerString();
    (void)contract.toServerStringWithPlayer();
    (void)contract.toPBN();
    (void)contract.toShortString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    const QString input = qv::fuzz::text(data, size);
    use(qv::Contract::fromWebContract(input));
    // Declarants -1 and 4 lie just outside the seats 0 to 3.
    for (qint64 declarant = -1; declarant < 5; ++declarant)
        use(qv::Contract::fromContract(input, declarant));
    return 0;
}
