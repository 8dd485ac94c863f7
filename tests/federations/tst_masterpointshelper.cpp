/*
 * Checks how master points are written and which texts, logos, help anchors and countries belong
 * to each federation category. The number format follows the default QLocale, which the points
 * slot changes for each row and cleanup puts back. The name rows hold localization keys and not
 * finished texts, so the comparison goes through the same lookup as the helper.
 */
#include "federations/MasterPointsHelper.h"
#include "platform/Localization.h"

#include <QLocale>
#include <QtTest>

using namespace qv;

class TestMasterPointsHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this after every test function and every data row, so a locale set by one cannot
    // change the numbers of the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void points_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("expected");
        // Extra decimals are cut, not rounded: rounding 1234.567 would end in .57.
        QTest::newRow("decimals grouped and cut") << "en_US" << qint64(19) << 1234.567 << "1,234.56";
        QTest::newRow("decimals whole") << "en_US" << qint64(19) << 3.0 << "3";
        QTest::newRow("decimals half") << "en_US" << qint64(25) << 0.5 << "0.5";
        // The cut goes toward zero; rounding down would give -1.24.
        QTest::newRow("decimals toward zero") << "en_US" << qint64(28) << -1.239 << "-1.23";
        // The double nearest to 1.23 lies slightly below it, so cutting its exact binary value
        // would give 1.22.
        QTest::newRow("decimals exact text") << "en_US" << qint64(27) << 1.23 << "1.23";
        QTest::newRow("decimals locale") << "de_DE" << qint64(28) << 1234.5 << "1.234,5";
        // Category 11 shows whole points: they are rounded, where the decimal categories cut, and
        // have no thousands separator, as the next row shows.
        QTest::newRow("whole rounds") << "en_US" << qint64(11) << 12.7 << "13";
        QTest::newRow("whole ungrouped") << "en_US" << qint64(11) << 1234.0 << "1234";
        // A category outside the federations is written as whole points too, without an error.
        QTest::newRow("not a federation") << "en_US" << qint64(6) << 2.4 << "2";
    }
    void points() {
        QFETCH(QString, locale);
        QFETCH(qint64, category);
        QFETCH(double, points);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(MasterPointsHelper::stringForMasterPoints(category, points), expected);
    }

    void categories() {
        QList<qint64> federal;
        // The range runs past both ends of the list and over its gaps, such as 12, 22 and 29, so a
        // category wrongly accepted fails as surely as one left out.
        for (qint64 c = -1; c <= 40; ++c) {
            if (MasterPointsHelper::categoryIsFederalTournament(c))
                federal << c;
        }
        QCOMPARE(federal, (QList<qint64>{11, 13, 14, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 30, 31}));
    }

    void names_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("won");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("11") << qint64(11) << "title_FFB"
                            << "wonMasterPoints"
                            << "masterPoints"
                            << "logo-ffb"
                            << "part_ffb";
        QTest::newRow("24") << qint64(24) << "title_RBBF"
                            << "won_rbbf_points"
                            << "QuavindelPoints"
                            << "logo-rbbf"
                            << "part_rbbf";
        // The help anchor cannot be derived from the logo name: this category pairs logo-pbu with
        // part_pzbs.
        QTest::newRow("27") << qint64(27) << "title_PBU"
                            << "won_pbu_points"
                            << "points_pbu"
                            << "logo-pbu"
                            << "part_pzbs";
        // Here the anchor is a general one instead of a part named after the federation.
        QTest::newRow("31") << qint64(31) << "title_DBF"
                            << "won_dbf_points"
                            << "points_dbf"
                            << "logo-dbf"
                            << "federation_tournaments";
    }
    void names() {
        QFETCH(qint64, category);
        QFETCH(QString, title);
        QFETCH(QString, won);
        QFETCH(QString, points);
        QFETCH(QString, logo);
        QFETCH(QString, anchor);
        QCOMPARE(MasterPointsHelper::titleForCategory(category), L(title));
        QCOMPARE(MasterPointsHelper::wonPointsTxtForCategory(category), L(won));
        QCOMPARE(MasterPointsHelper::pointsTxtForCategory(category), L(points));
        QCOMPARE(MasterPointsHelper::imageNameForLogo(category), logo);
        // The small logo is the large one's name with a suffix, so one column serves both checks.
        QCOMPARE(MasterPointsHelper::imageNameForSmallLogo(category), logo + "-small");
        QCOMPARE(MasterPointsHelper::helpAnchor(category), anchor);
    }

    // Unknown categories fail in two ways: the texts read ERROR, while image names and anchors are
    // empty. 12 and 29 are gaps inside the federal range, so a plain range test in the helper
    // would not pass.
    void otherCategoriesGiveErrorTexts() {
        QCOMPARE(MasterPointsHelper::titleForCategory(5), QStringLiteral("ERROR"));
        QCOMPARE(MasterPointsHelper::wonPointsTxtForCategory(12), QStringLiteral("ERROR"));
        QCOMPARE(MasterPointsHelper::pointsTxtForCategory(29), QStringLiteral("ERROR"));
        QVERIFY(MasterPointsHelper::imageNameForLogo(5).isEmpty());
        QVERIFY(MasterPointsHelper::imageNameForSmallLogo(5).isEmpty());
        QVERIFY(MasterPointsHelper::helpAnchor(5).isEmpty());
    }

    void countryCategory_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<qint64>("category");
        QTest::newRow("FR") << "FR" << qint64(11);
        QTest::newRow("CA") << "CA" << qint64(28);
        QTest::newRow("SE") << "SE" << qint64(30);
        // Both SE and SW lead to category 30.
        QTest::newRow("SW") << "SW" << qint64(30);
        // A country with no category gives 0, and so does an empty code.
        QTest::newRow("IT") << "IT" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void countryCategory() {
        QFETCH(QString, country);
        QFETCH(qint64, category);
        QCOMPARE(MasterPointsHelper::categoryForCountryCode(country), category);
    }
};

QTEST_GUILESS_MAIN(TestMasterPointsHelper)
#include "tst_masterpointshelper.moc"
