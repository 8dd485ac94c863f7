/*
 * Gives one input to the hexadecimal decoder, to decryption under a fixed key and to the MD5
 * helper, ignoring the results.
 */
#include "FuzzInput.h"
#include "model/Crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    const QString input = qv::fuzz::text(data, size);
    (void)qv::Crypto::decodeFromHexidecimal(input);
    (void)qv::Crypto::decryptData(input, QStringLiteral("secret"));
    (void)qv::Crypto::stringFromMD5(input);
    return 0;
}
