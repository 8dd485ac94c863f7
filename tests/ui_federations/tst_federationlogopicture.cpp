/*
 * Builds federations from short JSON texts, asks for each one's logo at 32 by 32 and checks that
 * pictures exist, fit, and differ or match where expected, then saves them side by side in one
 * screenshot.
 */
#include "Screenshot.h"

#include "ui/kit/FederationArt.h"
#include "ui/kit/FederationLogoPicture.h"
#include "ui/kit/FlagViewX.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace qv;

namespace {

// Goes through the same dictionary reader as server data. Text that is not valid JSON gives an
// empty object, not an error.
FederationPtr federation(const char* text) {
    return Federation::fromDictionary(QJsonDocument::fromJson(QByteArray(text)).object());
}

} // namespace

class TestFederationLogoPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every logo the rule can name is drawn; a flag is the country's own picture.
    void everyRuleHasAPicture() {
        const QSizeF size(32, 32);
        QWidget strip;
        auto* layout = new QHBoxLayout(&strip);
        QList<QImage> seen;
        for (const char* text :
             {R"({"shortName": "ACB", "countryCode": "ES"})", R"({"shortName": "EBL"})",
              R"({"shortName": "ACBL"})", R"({"shortName": "CSB"})", R"({"shortName": "BFAME"})",
              R"({"shortName": "PABF"})", R"({"shortName": "SPBF"})", R"({"shortName": "ABF"})",
              R"({"shortName": "FFB", "countryCode": "FR"})"}) {
            const QPixmap picture = FederationLogoPicture::pixmap(*federation(text), size);
            QVERIFY2(!picture.isNull(), text);
            // The half unit of slack allows for rounding when a pixmap with a device pixel ratio
            // is converted back to logical size.
            QVERIFY(picture.deviceIndependentSize().width() <= 32.5);
            seen << picture.toImage();
            auto* label = new QLabel;
            label->setPixmap(picture);
            layout->addWidget(label);
        }
        QCOMPARE(FederationArt::names().size(), 11); // eight logos, three button icons
        // Two short names share one logo; the others differ.
        QCOMPARE(seen.at(5),
                 FederationLogoPicture::pixmap(*federation(R"({"shortName": "APBF"})"), size).toImage());
        // Images are stored in the order of the list above, counted from 0: 0 is ACB with Spain's
        // code, 1 is EBL and 5 is PABF, so a new entry must go at the end.
        QVERIFY(seen.at(0) != seen.at(1));
        // A name without a logo gives a null pixmap, not a substitute picture.
        QVERIFY(FederationLogoPicture::pixmap(*federation(R"({"shortName": "WBF"})"), size).isNull());
        QVERIFY(!FlagViewX::imageForCountry("FR").isNull());
        strip.show();
        test::saveScreenshot(&strip, QStringLiteral("federation_logos"));
    }
};

QTEST_MAIN(TestFederationLogoPicture)
#include "tst_federationlogopicture.moc"
