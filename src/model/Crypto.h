#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv {

// The one text cipher shared with the game server: AES-128-CBC with PKCS#7 padding, the IV of
// Config::cipherIV() and, from every caller, the key Config::sharedCipherKey(). Enciphered values
// travel as lower-case hex. The cipher itself comes from a module loaded by the first call. Every
// failure is an absent result; nothing is logged here but, once, a module that cannot be loaded.
class Crypto {
public:
    // UTF-8 of the text, enciphered, as lower-case hex.
    static std::optional<QString> cryptData(const QString& text, const QString& password);
    // Hex (either case) deciphered and read as UTF-8; absent on any cipher or UTF-8 error.
    static std::optional<QString> decryptData(const QString& hex, const QString& password);

    static std::optional<QByteArray> aes128EncryptWithKey(const QByteArray& data, const QString& key);
    static std::optional<QByteArray> aes128DecryptWithKey(const QByteArray& data, const QString& key);
    // The first 16 UTF-16 units of the key as UTF-8, cut or zero-padded to 16 bytes.
    static QByteArray keyBytes(const QString& key);

    static QString hexadecimalString(const QByteArray& data);
    // Reads each pair of UTF-8 bytes as C strtol does in base 16; a last odd byte is dropped.
    static QByteArray decodeFromHexidecimal(const QString& text);
    // Each UTF-16 unit as lower-case hex without leading zeros, joined ("A\n" gives "41a").
    static QByteArray encodeToHexidecimal(const QString& text);

    static QByteArray md5Hash(const QByteArray& data);
    static QString md5HexHash(const QByteArray& data);
    static QByteArray sha1Hash(const QByteArray& data);
    static QString sha1HexHash(const QByteArray& data);
    static QByteArray sha256Hash(const QByteArray& data);
    static QString sha256HexHash(const QByteArray& data);
    static QByteArray sha512Hash(const QByteArray& data);
    static QString sha512HexHash(const QByteArray& data);

    // MD5 of the UTF-8 bytes of a text, as 32 lower-case hex digits.
    static QString md5Hex(const QString& text);
    // Absent for an empty text; otherwise the MD5 of the UTF-8 bytes before the first zero byte.
    static std::optional<QString> stringFromMD5(const QString& text);
};

} // namespace qv
