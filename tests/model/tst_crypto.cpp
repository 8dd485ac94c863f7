/*
 * Checks the AES text encryption, the hex reader and writers, and the digest helpers against fixed
 * results. Setup moves the user defaults to a temporary store, then reads the fixture into
 * m_vectors, which vectors_data later turns into table rows. Encryption and decryption take their
 * IV from the configuration, not from an argument, so the test that overrides that setting has to
 * remove it again for the tests that follow. Failure is reported as an empty optional, which the
 * tests keep distinct from an empty text.
 */
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace qv;

// Vectors in data/cipher_vectors.json were made once with
// openssl enc -aes-128-cbc -K <key bytes in hex> -iv <hex of the IV digits' character codes>.
class TestCrypto : public QObject {
    Q_OBJECT

    QJsonArray m_vectors;

private Q_SLOTS:
    // The temporary store comes first because brokenIvFails writes a setting and deletes it, which
    // must not touch the real defaults. A failure in this slot makes Qt Test skip all the tests.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        QFile file(QStringLiteral(QV_TEST_DATA_DIR "/cipher_vectors.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
        // The vectors hold only for the IV they were made with, so a changed setting is reported
        // here once instead of as a mismatch in each row.
        QCOMPARE(fixture.value(QStringLiteral("iv")).toString(), Config::cipherIV());
        m_vectors = fixture.value(QStringLiteral("vectors")).toArray();
        // A missing array reads as an empty one, which would leave vectors() with no rows to
        // check.
        QVERIFY(m_vectors.size() >= 5);
    }

    void vectors_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("hex");
        // as_const keeps the range loop from detaching the implicitly shared array.
        for (const QJsonValue& v : std::as_const(m_vectors)) {
            const QJsonObject o = v.toObject();
            QTest::newRow(qPrintable(o.value(QStringLiteral("name")).toString()))
                << o.value(QStringLiteral("key")).toString() << o.value(QStringLiteral("plain")).toString()
                << o.value(QStringLiteral("hex")).toString();
        }
    }
    void vectors() {
        QFETCH(QString, key);
        QFETCH(QString, plain);
        QFETCH(QString, hex);
        QCOMPARE(Crypto::cryptData(plain, key), std::optional<QString>(hex));
        QCOMPARE(Crypto::decryptData(hex, key), std::optional<QString>(plain));
        QCOMPARE(Crypto::decryptData(hex.toUpper(), key), std::optional<QString>(plain));
        // A stray last digit is half a byte and is dropped by the hex reader, so the result is the
        // same.
        QCOMPARE(Crypto::decryptData(hex + QLatin1Char('7'), key), std::optional<QString>(plain));
        // Length is counted in UTF-8 bytes, not characters. Padding always adds 1 to 16 bytes: 5
        // bytes give one block and 32 hex digits, while 16 bytes give two blocks and 64 digits.
        const qsizetype n = plain.toUtf8().size();
        QCOMPARE(hex.size(), 32 * (n / 16 + 1));
    }

    void sharedKeyIsTheConfiguredOne() {
        QCOMPARE(Config::sharedCipherKey().size(), 16);
        // Keys sharing their first 16 characters encipher alike; a short key is zero-padded.
        const QString key = Config::sharedCipherKey();
        QCOMPARE(Crypto::cryptData(QStringLiteral("x"), key + QStringLiteral("tail")),
                 Crypto::cryptData(QStringLiteral("x"), key));
        // The length 16 is spelled out because the literal contains NUL bytes: 10 characters plus
        // 6 zeros make up the key.
        QCOMPARE(Crypto::keyBytes(QStringLiteral("shortkey10")), QByteArray("shortkey10\0\0\0\0\0\0", 16));
        QCOMPARE(Crypto::keyBytes(QString()), QByteArray(16, '\0'));
    }

    void decipherFailures_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("key");
        const QString key = QStringLiteral("Vq7mXe2pLt9hRw4k");
        // Padding makes even an empty text one block long, so empty hex can never be a result of
        // cryptData.
        QTest::newRow("empty hex") << "" << key;
        // These 30 digits make 15 bytes, one short of an AES block.
        QTest::newRow("not whole blocks") << "dd0c21b535064f697e27d344cb0daa" << key;
        // The reader turns pairs without digits into zero bytes instead of refusing them. The 32
        // characters therefore pass as one full block, and the failure has to come from
        // deciphering.
        QTest::newRow("not hex at all") << "this is not an enciphered value!" << key;
        // CBC itself does not verify the key. A wrong one shows only in bad padding or in bytes
        // that are not UTF-8, so the row uses a fixed pair that fails.
        QTest::newRow("wrong key") << "ec4378fb5ff44c9e5c7d10fe91538be2"
                                   << "0000000000000000";
    }
    void decipherFailures() {
        QFETCH(QString, hex);
        QFETCH(QString, key);
        QCOMPARE(Crypto::decryptData(hex, key), std::nullopt);
    }

    // The byte functions carry arbitrary data through unchanged, whereas decryptData has to return
    // text. The byte 0xff never occurs in UTF-8, so the same cipher succeeds below and fails
    // there.
    void decipheredBytesMustBeUtf8() {
        const QString key = Config::sharedCipherKey();
        const auto cipher = Crypto::aes128EncryptWithKey(QByteArray("\xff\xfe\x41", 3), key);
        QVERIFY(cipher);
        QCOMPARE(Crypto::aes128DecryptWithKey(*cipher, key),
                 std::optional<QByteArray>(QByteArray("\xff\xfe\x41", 3)));
        QCOMPARE(Crypto::decryptData(Crypto::hexadecimalString(*cipher), key), std::nullopt);
    }

    // A broken IV setting must fail both ways, never hand back the plain text as if enciphered.
    void brokenIvFails() {
        const QString name = Config::userDefaultsKey(QStringLiteral("cipherIV"));
        // Three digits cannot fill the 16-byte IV that CBC needs.
        UserDefaults::standard().setString(name, QStringLiteral("123"));
        const auto crypted = Crypto::cryptData(QStringLiteral("secret"), Config::sharedCipherKey());
        const auto decrypted = Crypto::decryptData(QStringLiteral("ec4378fb5ff44c9e5c7d10fe91538be2"),
                                                   Config::sharedCipherKey());
        // The setting is removed before the comparisons, since a failing QCOMPARE returns at once
        // and would leave the broken IV for the tests that follow.
        UserDefaults::standard().removeObjectForKey(name);
        QCOMPARE(crypted, std::nullopt);
        QCOMPARE(decrypted, std::nullopt);
        QVERIFY(Crypto::cryptData(QStringLiteral("secret"), Config::sharedCipherKey()));
    }

    // Pairs are read the way C's strtol reads base 16: a leading blank or sign is accepted,
    // reading stops at the first character that is no digit, and a pair without digits counts as
    // 0. "-1" gives 0xff, the low byte of minus one. Explicit lengths keep NUL bytes in the
    // expected arrays.
    void hexReader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lower and upper") << "00fFa0" << QByteArray("\x00\xff\xa0", 3);
        QTest::newRow("odd last digit dropped") << "41424" << QByteArray("AB");
        QTest::newRow("leading blank") << " 7" << QByteArray("\x07");
        QTest::newRow("minus sign") << "-1" << QByteArray("\xff");
        QTest::newRow("plus sign") << "+f" << QByteArray("\x0f");
        QTest::newRow("digit then junk") << "1g" << QByteArray("\x01");
        QTest::newRow("no digit") << "g1" << QByteArray("\x00", 1);
        QTest::newRow("0x prefix") << "0x" << QByteArray("\x00", 1);
        QTest::newRow("blank then sign") << " -" << QByteArray("\x00", 1);
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("one digit") << "a" << QByteArray();
        // Pairs are taken from the UTF-8 bytes, so a two-byte letter is one (digitless) pair.
        QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa9"
                                                        "41")
                                   << QByteArray("\x00"
                                                 "A",
                                                 2);
    }
    void hexReader() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Crypto::decodeFromHexidecimal(text), bytes);
    }

    void hexWriters() {
        QCOMPARE(Crypto::hexadecimalString(QByteArray()), QString());
        // Each byte takes two digits, so leading zeros are kept.
        QCOMPARE(Crypto::hexadecimalString(QByteArray("\x00\x0f\xa0", 3)), QStringLiteral("000fa0"));
        // This writer works on character codes without padding: A gives 41, the newline gives just
        // a, and the euro sign gives 20ac. The digits cannot in general be split back into
        // characters.
        QCOMPARE(Crypto::encodeToHexidecimal(QStringLiteral("A\n") + QChar(0x20ac)), QByteArray("41a20ac"));
    }

    void digests() {
        const QByteArray abc("abc");
        QCOMPARE(Crypto::md5HexHash(abc), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(Crypto::sha1HexHash(abc), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
        QCOMPARE(Crypto::sha256HexHash(abc),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(Crypto::sha512HexHash(abc),
                 QStringLiteral("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"));
        // The raw forms are counted in bytes; the hex forms above are twice as long.
        QCOMPARE(Crypto::md5Hash(abc).size(), 16);
        QCOMPARE(Crypto::sha1Hash(abc).size(), 20);
        QCOMPARE(Crypto::sha256Hash(abc).size(), 32);
        QCOMPARE(Crypto::sha512Hash(abc).size(), 64);
        QCOMPARE(Crypto::md5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        // Text is hashed as UTF-8, so this letter counts as two bytes.
        QCOMPARE(Crypto::md5Hex(QStringLiteral("é")), Crypto::md5HexHash(QByteArray("\xc3\xa9")));
        // Unlike md5Hex, which hashes zero bytes, this function gives no result for an empty text.
        QCOMPARE(Crypto::stringFromMD5(QString()), std::nullopt);
        QCOMPARE(Crypto::stringFromMD5(QStringLiteral("abc")),
                 std::optional<QString>(Crypto::md5HexHash(abc)));
        // Hashing stops at the first NUL character, so "def" has no influence on the digest.
        QCOMPARE(Crypto::stringFromMD5(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")),
                 std::optional<QString>(Crypto::md5HexHash(abc)));
    }
};

QTEST_GUILESS_MAIN(TestCrypto)
#include "tst_crypto.moc"
