#include "model/Crypto.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"

#include <QtTest>

using namespace qv;

namespace {

enum class Call { crypt, decrypt, encryptBytes, decryptBytes };

const QString kKey = QStringLiteral("Vq7mXe2pLt9hRw4k");

int loggedFailures() {
    return int(
        QString::fromUtf8(QVLog::recentOutput()).count(QLatin1String("cipher module cannot be loaded")));
}

} // namespace

Q_DECLARE_METATYPE(Call)

// Without the cipher's module every cipher call is an absent result, and the rest of the class goes
// on. Beside this program lies a file of the module's name that is no module, which the lookup takes
// as it would an installed one.
class TestCipherMissing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        QVLog::setLogLevelWithLevel(1);
        QVLog::clearRecentOutput();
    }

    void everyCipherCallAbsent_data() {
        QTest::addColumn<Call>("call");
        QTest::newRow("crypt data") << Call::crypt;
        QTest::newRow("decrypt data") << Call::decrypt;
        QTest::newRow("encrypt bytes") << Call::encryptBytes;
        QTest::newRow("decrypt bytes") << Call::decryptBytes;
    }
    void everyCipherCallAbsent() {
        QFETCH(Call, call);
        // Asked twice: the second call finds the module as missing as the first.
        for (int round = 0; round < 2; ++round) {
            switch (call) {
            case Call::crypt:
                QCOMPARE(Crypto::cryptData(QStringLiteral("Hello, bridge!!"), kKey), std::nullopt);
                break;
            case Call::decrypt:
                QCOMPARE(Crypto::decryptData(QStringLiteral("ec4378fb5ff44c9e5c7d10fe91538be2"), kKey),
                         std::nullopt);
                break;
            case Call::encryptBytes:
                QCOMPARE(Crypto::aes128EncryptWithKey(QByteArray("Hello, bridge!!"), kKey), std::nullopt);
                break;
            case Call::decryptBytes:
                QCOMPARE(Crypto::aes128DecryptWithKey(QByteArray::fromHex("ec4378fb5ff44c9e5c7d10fe91538be2"),
                                                      kKey),
                         std::nullopt);
                break;
            }
        }
        // Tried once, said once, however many calls.
        QCOMPARE(loggedFailures(), 1);
    }

    void hashesWithoutTheModule() {
        QCOMPARE(Crypto::md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(Crypto::decodeFromHexidecimal(QStringLiteral("000fa0")), QByteArray("\x00\x0f\xa0", 3));
    }
};

QTEST_GUILESS_MAIN(TestCipherMissing)
#include "tst_ciphermissing.moc"
