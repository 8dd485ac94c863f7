/*
 * Hands text to the shared Crypto code as bytes and returns hex digests or cipher bytes.
 * aesEncryptedHex checks its text, then relies on aesCrypt to check the key, choose the direction
 * and log a failure, and writes the result as hex.
 */
#include "ui/kit/DigestUtils.h"

#include "model/Crypto.h"
#include "platform/QVLog.h"

namespace qv {

QString DigestUtils::md5(const QString& text) {
    return Crypto::md5HexHash(text.toUtf8());
}

QString DigestUtils::md5Hex(const QString& text) {
    return Crypto::md5Hex(text);
}

QString DigestUtils::sha256(const QString& text) {
    return Crypto::sha256HexHash(text.toUtf8());
}

std::optional<QByteArray> DigestUtils::aesCrypt(Operation operation, const QString& key,
                                                const QByteArray& data) {
    // Bytes are counted, not characters: sixteen times "é" makes 32 bytes in UTF-8 and is refused.
    if (key.toUtf8().size() != 16) {
        QVLog::error(QStringLiteral("Error in crypto operation: the key is not 16 bytes"));
        return std::nullopt;
    }
    const std::optional<QByteArray> result = operation == Encipher ? Crypto::aes128EncryptWithKey(data, key)
                                                                   : Crypto::aes128DecryptWithKey(data, key);
    if (!result)
        QVLog::error(QStringLiteral("Error in crypto operation"));
    return result;
}

std::optional<QString> DigestUtils::aesEncryptedHex(const QString& text, const QString& key) {
    // toLatin1 can drop or replace characters above 0xFF without an error, so such text must be
    // refused before it is enciphered.
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return std::nullopt;
    const std::optional<QByteArray> enciphered = aesCrypt(Encipher, key, text.toLatin1());
    if (!enciphered)
        return std::nullopt;
    return hexString(*enciphered);
}

QString DigestUtils::hexString(const QByteArray& data) {
    return Crypto::hexadecimalString(data);
}

} // namespace qv
