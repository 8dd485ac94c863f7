/*
 * Replaces the tokens in the input, reads the outcome as a conventions catalogue, then writes that
 * back to JSON and groups its profiles for both flag values.
 */
#include "FuzzInput.h"
#include "model/ConventionManager.h"
#include "model/Conventions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    QString error;
    const QByteArray replaced = qv::Conventions::replaceTokens(qv::fuzz::text(data, size)).toUtf8();
    const qv::ConventionsPtr catalogue = qv::Conventions::fromJson(replaced, &error);
    // Text that yields no catalogue ends here.
    if (!catalogue)
        return 0;
    (void)catalogue->toJson();
    for (const bool cards : {false, true})
        (void)qv::ConventionManager::groupProfiles(catalogue, cards);
    return 0;
}
