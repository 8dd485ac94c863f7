/*
 * Checks the addresses built for pictures from a host kept in the user defaults, an image ID and
 * an optional width. The address test is driven by a table: for each row it stores the host, asks
 * for the URL, and compares the text and whether there was a value. The temporary store has to be
 * chosen before these tests run, because they write host settings. The remaining tests cover the
 * upload address and the text form of a size.
 */
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "server/HostedImages.h"

#include <QtTest>

using namespace qv;

// Addresses of pictures on the image service: the width and full forms, and IDs that must not
// reach another path or a query.
class TestHostedImages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    void addresses_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("imageID");
        QTest::addColumn<int>("width"); // -1: none
        QTest::addColumn<QString>("url");
        const QString local = "127.0.0.1:4000";
        const QString outside = "img.example.org";
        QTest::newRow("width 600") << outside << "abc" << 600
                                   << "https://img.example.org/velmora/image/upload/w_600/v1/abc";
        QTest::newRow("no width") << outside << "abc" << -1
                                  << "https://img.example.org/velmora/image/upload/v1/abc";
        QTest::newRow("width 0") << outside << "abc" << 0
                                 << "https://img.example.org/velmora/image/upload/w_0/v1/abc";
        // The loopback host gets http and keeps its port; the outside host gets https.
        QTest::newRow("loopback over http")
            << local << "abc" << 100 << "http://127.0.0.1:4000/velmora/image/upload/w_100/v1/abc";
        QTest::newRow("folders kept")
            << outside << "a/b" << -1 << "https://img.example.org/velmora/image/upload/v1/a/b";
        QTest::newRow("query escaped")
            << outside << "x?y" << -1 << "https://img.example.org/velmora/image/upload/v1/x%3Fy";
        QTest::newRow("fragment escaped")
            << outside << "#" << -1 << "https://img.example.org/velmora/image/upload/v1/%23";
        // The ID counts as plain text, so its percent sign becomes %25 and "%2F" ends as "%252F",
        // not as a slash.
        QTest::newRow("escape escaped")
            << outside << "%2F" << -1 << "https://img.example.org/velmora/image/upload/v1/%252F";
        // From this row on an empty url stands for a refusal: no address at all.
        QTest::newRow("empty") << outside << "" << 600 << "";
        QTest::newRow("parent") << outside << "../x" << 600 << "";
        QTest::newRow("current") << outside << "a/./b" << -1 << "";
        QTest::newRow("trailing slash") << outside << "a/" << -1 << "";
    }
    void addresses() {
        QFETCH(QString, host);
        QFETCH(QString, imageID);
        QFETCH(int, width);
        QFETCH(QString, url);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);
        // A width of -1 becomes no width, while 0 is passed on and gives "w_0".
        const auto got =
            HostedImages::hostedImageURL(imageID, width < 0 ? std::nullopt : std::optional<qint64>(width));
        QCOMPARE(got.value_or(QString()), url);
        // The text check alone would accept an empty string in place of no value.
        QCOMPARE(got.has_value(), !url.isEmpty());
    }

    void uploadAddressAndAccount() {
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), "api.example.org");
        QCOMPARE(HostedImages::imageHostAccountName(), "velmora");
        QCOMPARE(HostedImages::uploadURL(), "https://api.example.org/v1_1/velmora/image/upload");
    }

    void sizes() {
        // Fractions are cut, not rounded: 640.9 gives 640.
        QCOMPARE(HostedImages::sizeString(QSizeF(640.9, 480.2)), "640x480");
        QCOMPARE(HostedImages::sizeString(QSizeF(1, 0)), "1x0");
    }
};

QTEST_MAIN(TestHostedImages)
#include "tst_hostedimages.moc"
