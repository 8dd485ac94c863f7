/*
 * Lists the shared objects mapped into the running process to pin when libcrypto arrives. The
 * slots share that one process and run in the order they are declared: a check at the start, rows
 * that hash, convert or get refused, and then the step that ciphers. A library once mapped would
 * spoil the later absence checks, so a new case without a cipher belongs among the data rows.
 */
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"

#include <QtTest>

#include <cstring>
#include <link.h>

using namespace qv;

namespace {

// Whether OpenSSL's libcrypto is mapped into this process.
bool libcryptoLoaded() {
    bool found = false;
    // The walk stops at the first nonzero return. The callback is a plain function pointer, so the
    // lambda cannot capture and the result goes out through the data pointer.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The leading slash ties the match to a file name, and a version suffix still matches,
            // as in /usr/lib/libcrypto.so.3.
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libcrypto.so"))
                return 0;
            *static_cast<bool*>(data) = true;
            return 1;
        },
        &found);
    return found;
}

enum class Call { hashes, hex, keyBytes, brokenIv };

const QString kKey = QStringLiteral("Vq7mXe2pLt9hRw4k");

} // namespace

Q_DECLARE_METATYPE(Call)

// The cipher library is loaded by the first cipher call, not at start nor by what needs no cipher.
// The order of the functions matters: nothing before the last one may cipher.
class TestCipherLoading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        QVERIFY(!libcryptoLoaded());
    }

    void notLoadedWithoutCipher_data() {
        QTest::addColumn<Call>("call");
        QTest::newRow("hashes") << Call::hashes;
        QTest::newRow("hex") << Call::hex;
        QTest::newRow("key bytes") << Call::keyBytes;
        QTest::newRow("cipher refused for a broken IV") << Call::brokenIv;
    }
    void notLoadedWithoutCipher() {
        QFETCH(Call, call);
        const QByteArray abc("abc");
        switch (call) {
        case Call::hashes:
            QCOMPARE(Crypto::md5Hex(QStringLiteral("abc")),
                     QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
            QCOMPARE(Crypto::sha1HexHash(abc), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
            QCOMPARE(Crypto::sha256Hash(abc).size(), 32);
            QCOMPARE(Crypto::sha512Hash(abc).size(), 64);
            QVERIFY(Crypto::stringFromMD5(QStringLiteral("abc")));
            break;
        case Call::hex:
            // The explicit length 3 is needed: the literal starts with a zero byte, and without it
            // the array would be empty.
            QCOMPARE(Crypto::decodeFromHexidecimal(QStringLiteral("000fa0")), QByteArray("\x00\x0f\xa0", 3));
            QCOMPARE(Crypto::hexadecimalString(abc), QStringLiteral("616263"));
            // The newline, code 10, is expected as a single "a" without a leading zero, so this
            // text cannot be read back in pairs.
            QCOMPARE(Crypto::encodeToHexidecimal(QStringLiteral("A\n")), QByteArray("41a"));
            break;
        case Call::keyBytes:
            QCOMPARE(Crypto::keyBytes(kKey), kKey.toUtf8());
            break;
        case Call::brokenIv: {
            const QString name = Config::userDefaultsKey(QStringLiteral("cipherIV"));
            UserDefaults::standard().setString(name, QStringLiteral("123"));
            const auto crypted = Crypto::cryptData(QStringLiteral("secret"), kKey);
            // Removed before the comparison, because a failing QCOMPARE leaves the function at
            // once and the broken IV would reach the last test.
            UserDefaults::standard().removeObjectForKey(name);
            QCOMPARE(crypted, std::nullopt);
            break;
        }
        }
        QVERIFY(!libcryptoLoaded());
    }

    // Must stay the last: the first call that ciphers loads the library, and ciphers as before.
    void loadedByTheFirstCipher() {
        QVERIFY(!libcryptoLoaded());
        const QString plain = QStringLiteral("Hello, bridge!!");
        const QString hex = QStringLiteral("ec4378fb5ff44c9e5c7d10fe91538be2");
        // The 15 bytes of text fill one 16-byte block with padding, hence 32 hex digits.
        QCOMPARE(Crypto::decryptData(hex, kKey), std::optional<QString>(plain));
        QVERIFY(libcryptoLoaded());
        QCOMPARE(Crypto::cryptData(plain, kKey), std::optional<QString>(hex));
    }
};

QTEST_GUILESS_MAIN(TestCipherLoading)
#include "tst_cipherloading.moc"
