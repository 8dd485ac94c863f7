#include "lessons/LinHelper.h"

#include <QtTest>

using namespace qv;

class TestLinHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void courseTexts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("oneBook");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitleStart");
        QTest::newRow("FR") << "FR" << true << "S'initier au bridge"
                            << "Redécouvrez";
        QTest::newRow("TR") << "TR" << true << "Briçe başla"
                            << "Briçin";
        QTest::newRow("SW") << "SW" << false << "Kom igång med bridge"
                            << "Återupptäck";
        QTest::newRow("IT") << "IT" << false << "Inizia con il bridge"
                            << "Riscopri";
        QTest::newRow("lower case") << "fr" << false << "Introduktion"
                                    << "Rediscover";
        QTest::newRow("empty") << "" << false << "Introduktion"
                               << "Rediscover";
    }
    void courseTexts() {
        QFETCH(QString, language);
        QFETCH(bool, oneBook);
        QFETCH(QString, title);
        QFETCH(QString, subtitleStart);
        QCOMPARE(LinHelper::isNewInitiation(language), oneBook);
        QCOMPARE(LinHelper::stringIntroduktion(language), title);
        QVERIFY(LinHelper::stringGameMode1(language).startsWith(subtitleStart));
    }

    void noLanguageIsNoOneBookCourse() { QVERIFY(!LinHelper::isNewInitiation(std::nullopt)); }
};

QTEST_GUILESS_MAIN(TestLinHelper)
#include "tst_linhelper.moc"
