#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv {

// Hex digests and enciphered hex text for values sent to the servers, through the shared cipher.
class DigestUtils {
public:
    DigestUtils() = delete;

    enum Operation { Encipher = 0, Decipher = 1 };

    // Of the UTF-8 bytes, 32 lower-case hex digits.
    static QString md5(const QString& text);
    static QString md5Hex(const QString& text);
    // Of the UTF-8 bytes, 64 lower-case hex digits.
    static QString sha256(const QString& text);
    // The shared AES-128-CBC cipher with the key's UTF-8 bytes, which must be exactly 16. A failure
    // gives none, never the input, so a failed encipher cannot send the plain value.
    static std::optional<QByteArray> aesCrypt(Operation operation, const QString& key,
                                              const QByteArray& data);
    // Latin-1 text enciphered, as lower-case hex; none for text outside Latin-1 or a failure.
    static std::optional<QString> aesEncryptedHex(const QString& text, const QString& key);
    static QString hexString(const QByteArray& data);
};

} // namespace qv
