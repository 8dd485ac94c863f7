/*
 * Checks which picture stands for a federation: a named logo, a country flag or nothing. Each row
 * pairs a federation as JSON text with the image expected for it, and logoImage builds the object
 * through Federation::fromDictionary before asking, so the rows also depend on the JSON keys that
 * function reads.
 */
#include "federations/FederationLogo.h"

#include <QJsonDocument>
#include <QTest>

using namespace qv;

// Lets the column type pass through Qt's meta-type system; the macro must stand outside any
// namespace, hence the full name.
Q_DECLARE_METATYPE(std::optional<qv::FederationLogo::Image>)

class TestFederationLogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logoImage_data() {
        using Image = FederationLogo::Image;
        using Kind = FederationLogo::Kind;
        QTest::addColumn<QByteArray>("federation");
        QTest::addColumn<std::optional<Image>>("image");
        const auto logo = [](const char* name) { return std::optional<Image>(Image{Kind::logo, name}); };
        QTest::newRow("ACB before its country")
            << QByteArray(R"({"shortName": "ACB", "countryCode": "ES"})") << logo("logo-acb-small");
        // An empty country code counts as no country, so EBL gets its logo here and the FR flag in
        // the next row.
        QTest::newRow("EBL with an empty country")
            << QByteArray(R"({"shortName": "EBL", "countryCode": ""})") << logo("logo-ebl-small");
        QTest::newRow("EBL with a country") << QByteArray(R"({"shortName": "EBL", "countryCode": "FR"})")
                                            << std::optional<Image>(Image{Kind::flag, "FR"});
        QTest::newRow("PABF") << QByteArray(R"({"shortName": "PABF"})") << logo("logo-apbf-small");
        QTest::newRow("APBF") << QByteArray(R"({"shortName": "APBF"})") << logo("logo-apbf-small");
        QTest::newRow("ACBL") << QByteArray(R"({"shortName": "ACBL"})") << logo("logo-acbl-small");
        // With no logo for the lower-case name and no country to fall back on, no image is left.
        QTest::newRow("short names are exact")
            << QByteArray(R"({"shortName": "ebl"})") << std::optional<Image>();
        QTest::newRow("WBF without a country")
            << QByteArray(R"({"shortName": "WBF"})") << std::optional<Image>();
        QTest::newRow("nothing") << QByteArray("{}") << std::optional<Image>();
    }
    void logoImage() {
        QFETCH(QByteArray, federation);
        QFETCH(std::optional<FederationLogo::Image>, image);
        const FederationPtr f = Federation::fromDictionary(QJsonDocument::fromJson(federation).object());
        QCOMPARE(FederationLogo::logoImage(*f), image);
    }
};

QTEST_GUILESS_MAIN(TestFederationLogo)
#include "tst_federationlogo.moc"
