/*
 * Reads the raw input as the response to a getEvents call and, when that yields an error, builds
 * its message.
 */
#include "FuzzInput.h"
#include "server/CoreServer.h"
#include "server/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    const qv::ParsedResponse parsed =
        qv::CoreServer::parseResponse(qv::fuzz::bytes(data, size), QStringLiteral("getEvents"), nullptr);
    if (parsed.error)
        (void)parsed.error->localizedDescription();
    return 0;
}
