/*
 * Enciphers and deciphers text with AES-128-CBC and supplies the hex and digest helpers around it.
 * Text goes to UTF-8, through the cipher and out as hex; the way back reverses these steps and
 * ends in a strict UTF-8 check. Both directions pass through one function that gathers the IV, the
 * module and the key bytes, and a step that fails there gives an empty optional, which the callers
 * hand on. The digests need neither module nor key.
 */
#include "model/Crypto.h"

#include "model/BlockCipher.h"
#include "platform/Config.h"
#include "platform/ModuleLocation.h"

#include <QCryptographicHash>
#include <QStringDecoder>

namespace qv {

namespace {
// AES block size in bytes. An AES-128 key and the CBC IV have the same length, so it serves for
// all three.
constexpr int kBlock = 16;

// The IV bytes are the character codes of the configured digits. A configured IV of any other
// size is a broken install: refuse rather than cipher with a guessed IV.
std::optional<QByteArray> ivBytes() {
    const QByteArray iv = Config::cipherIV().toUtf8();
    if (iv.size() != kBlock)
        return std::nullopt;
    return iv;
}

// The cipher module, loaded by the first cipher call rather than at start; null when it cannot be.
const BlockCipher* blockCipher() {
    // qobject_cast gives null for a null object and for one that does not implement BlockCipher,
    // so callers need a single test.
    return qobject_cast<BlockCipher*>(loadModule(QStringLiteral(QV_CIPHER_MODULE), QStringLiteral("cipher")));
}

// Checks the IV first, so a bad setting fails without loading the module.
std::optional<QByteArray> aes128Cbc(const QByteArray& data, const QString& key, bool encrypt) {
    const auto iv = ivBytes();
    if (!iv)
        return std::nullopt;
    const BlockCipher* cipher = blockCipher();
    if (!cipher)
        return std::nullopt;
    return cipher->aes128Cbc(data, Crypto::keyBytes(key), *iv, encrypt);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtol(pair, nullptr, 16) for a two-character string, without depending on the C locale.
unsigned char readPair(char first, char second) {
    const char pair[2] = {first, second};
    int i = 0;
    // Same order as strtol: spaces, one sign, then digits up to the first character that is not
    // hex. "4g" gives 4, " 7" gives 7 and "zz" gives 0.
    while (i < 2 && isCSpace(pair[i]))
        ++i;
    bool negative = false;
    if (i < 2 && (pair[i] == '+' || pair[i] == '-')) {
        negative = pair[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < 2; ++i) {
        const int digit = hexDigit(pair[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    if (negative)
        value = -value;
    // The mask keeps the low eight bits, so "-1" gives 255.
    return static_cast<unsigned char>(value & 0xff);
}

QString hexOf(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}
} // namespace

QByteArray Crypto::keyBytes(const QString& key) {
    // Cuts twice, by UTF-16 units and then by bytes, because one unit can take up to three bytes.
    // Sixteen letters é make 32 bytes, of which 16 stay. The second cut also keeps the padding
    // count below from going negative.
    QByteArray bytes = key.left(kBlock).toUtf8().left(kBlock);
    bytes.append(QByteArray(kBlock - bytes.size(), '\0'));
    return bytes;
}

std::optional<QByteArray> Crypto::aes128EncryptWithKey(const QByteArray& data, const QString& key) {
    return aes128Cbc(data, key, true);
}

std::optional<QByteArray> Crypto::aes128DecryptWithKey(const QByteArray& data, const QString& key) {
    return aes128Cbc(data, key, false);
}

std::optional<QString> Crypto::cryptData(const QString& text, const QString& password) {
    const auto cipher = aes128EncryptWithKey(text.toUtf8(), password);
    if (!cipher)
        return std::nullopt;
    return hexadecimalString(*cipher);
}

std::optional<QString> Crypto::decryptData(const QString& hex, const QString& password) {
    const auto plain = aes128DecryptWithKey(decodeFromHexidecimal(hex), password);
    if (!plain)
        return std::nullopt;
    // A wrong key can by chance leave valid padding, so the bytes must still prove to be complete
    // UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*plain);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString Crypto::hexadecimalString(const QByteArray& data) {
    return hexOf(data);
}

QByteArray Crypto::decodeFromHexidecimal(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() / 2);
    // Testing k + 1 keeps the second byte in range: "4a5" yields the single byte 0x4a, and empty
    // input yields none.
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
        out.append(char(readPair(bytes.at(k), bytes.at(k + 1))));
    return out;
}

// decodeFromHexidecimal cannot undo this: units below 0x10 give one digit and units above 0xff
// three or four, so pair boundaries are lost.
QByteArray Crypto::encodeToHexidecimal(const QString& text) {
    QString hex;
    for (QChar unit : text)
        hex += QString::number(unit.unicode(), 16);
    return hex.toUtf8();
}

QByteArray Crypto::md5Hash(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}
QString Crypto::md5HexHash(const QByteArray& data) {
    return hexOf(md5Hash(data));
}
QByteArray Crypto::sha1Hash(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}
QString Crypto::sha1HexHash(const QByteArray& data) {
    return hexOf(sha1Hash(data));
}
QByteArray Crypto::sha256Hash(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}
QString Crypto::sha256HexHash(const QByteArray& data) {
    return hexOf(sha256Hash(data));
}
QByteArray Crypto::sha512Hash(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha512);
}
QString Crypto::sha512HexHash(const QByteArray& data) {
    return hexOf(sha512Hash(data));
}

QString Crypto::md5Hex(const QString& text) {
    return md5HexHash(text.toUtf8());
}

std::optional<QString> Crypto::stringFromMD5(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    // Without a zero byte indexOf gives -1 and the whole text is hashed. A text that starts with a
    // zero byte gives the MD5 of no data, not an absent result.
    return md5HexHash(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace qv
