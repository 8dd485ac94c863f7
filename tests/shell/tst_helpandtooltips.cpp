/*
 * Checks how help-page addresses are composed and how the tooltip manager remembers what was
 * shown. An address is built from a site host, chosen by what the host provider returns and read
 * from the settings, and a time stamp from the clock. Provider and clock are injected into the
 * shared URLManager, so they would leak into later cases if cleanup() did not remove them. The
 * tooltip cases work on a temporary store, where old flags are converted into the per-tip state
 * and reset() makes the tips available again.
 */
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "shell/QVTooltipManager.h"
#include "shell/URLManager.h"

#include <QTest>

using namespace qv;

class TestHelpAndTooltips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::useTemporaryStore(); }

    // Runs after each case, even a failed one. The clock in loopbackSiteAndTimeStamps() refers to
    // a local variable, so it must not stay installed once that function has returned.
    void cleanup() {
        URLManager::shared().setHostProvider({});
        URLManager::shared().setClock({});
    }

    void helpAddress_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("production");
        const QString production = CoreServer::productionServer().host();
        QTest::newRow("production") << production << true;
        QTest::newRow("development") << "dev.example.org" << false;
        // An empty text stands for a provider without an answer, and the development site is then
        // used.
        QTest::newRow("no host") << QString() << false;
    }
    void helpAddress() {
        QFETCH(QString, site);
        QFETCH(bool, production);
        auto& d = UserDefaults::standard();
        // Both hosts are set, so the host in the result shows which of the two was chosen.
        d.setString("config/productSiteHost", "www.example.org");
        d.setString("config/developmentSiteHost", "dev.example.org");
        auto& m = URLManager::shared();
        // Captures site by value because the provider stays installed after this function returns,
        // until cleanup().
        m.setHostProvider([site]() -> std::optional<QString> {
            return site.isEmpty() ? std::nullopt : std::optional<QString>(site);
        });
        // 2001-01-01 00:00:10.5 UTC
        m.setClock([] { return QDateTime::fromSecsSinceEpoch(978307210, Qt::UTC).addMSecs(500); });
        const auto url = m.getFAQURLWithAnchor("&q=live");
        QVERIFY(url);
        // The stamp counts seconds from 2001-01-01 UTC, which is 978307200 in Unix time:
        // 978307210.5 gives 10.5, written with six decimals. The anchor follows unchanged.
        const QString expected = QStringLiteral("https://%1/en/faq/tessel/content?ts=10.500000&q=live")
                                     .arg(production ? "www.example.org" : "dev.example.org");
        QCOMPARE(url->toString(), expected);
    }

    void loopbackSiteAndTimeStamps() {
        auto& m = URLManager::shared();
        m.setHostProvider([] { return std::optional<QString>(); });
        // A loopback host gives an http address instead of https, and its port is kept.
        UserDefaults::standard().setString("config/developmentSiteHost", "127.0.0.1:4000");
        // Captured by reference, so the test can move the clock on between two calls.
        qint64 ms = 0;
        m.setClock([&ms] { return QDateTime::fromMSecsSinceEpoch(978307200000 + ms, Qt::UTC); });
        const auto first = m.getFAQURLWithAnchor();
        ms = 1000;
        const auto second = m.getFAQURLWithAnchor();
        QVERIFY(first && second);
        QCOMPARE(first->toString(),
                 QStringLiteral("http://127.0.0.1:4000/en/faq/tessel/content?ts=0.000000"));
        QVERIFY(*first != *second);
    }

    void badTextGivesNone_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("space in language") << "e n/"
                                           << "&q=live";
        QTest::newRow("line break in anchor") << "en/"
                                              << "&q=li\nve";
    }
    void badTextGivesNone() {
        QFETCH(QString, language);
        QFETCH(QString, anchor);
        QCOMPARE(URLManager::composeFAQURL("www.example.org", language, 1.0, anchor), std::nullopt);
        // The same call with both parts well formed gives an address, so the refusal above comes
        // from the bad part alone.
        QVERIFY(URLManager::composeFAQURL("www.example.org", "en/", 1.0, "&q=live"));
    }

    void tooltipsFromAFreshInstall() {
        QVTooltipManager m(UserDefaults::standard());
        for (const QString& key : QVTooltipManager::allTooltipKeys())
            QVERIFY(m.canShowWithTooltip(key));
        // A key outside the known list counts as not yet shown.
        QVERIFY(m.canShowWithTooltip("anyOtherKey"));
        QCOMPARE(m.homeDisplayNumber(), 0);
        m.incrementHomeDisplay();
        m.incrementHomeDisplay();
        m.incrementFinishedDeal();
        m.hasShownWithTooltip(QVTooltipManager::kTooltipChat);
        QVERIFY(!m.canShowWithTooltip(QVTooltipManager::kTooltipChat));
        QCOMPARE(m.homeDisplayNumber(), 2);
        QCOMPARE(m.finishedDealNumber(), 1);
        m.reset();
        QVERIFY(m.canShowWithTooltip(QVTooltipManager::kTooltipChat));
        QCOMPARE(m.homeDisplayNumber(), 0);
        QCOMPARE(m.finishedDealNumber(), 0);
    }

    void migration_data() {
        QTest::addColumn<QString>("legacyKey");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        // The two lists are the two groups of tips: an old flag for one group must leave the other
        // available.
        const QStringList home{"kTooltip3Buttons", "kTooltipMenu",    "kTooltipChat",
                               "kTooltipNotif",    "kTooltipFriends", "kTooltipLive"};
        const QStringList table{"kTooltipTrait",      "kTooltipPlayBid",       "kTooltipPlayCard",
                                "kTooltipSelectSuit", "kTooltipDealer",        "kTooltipTricks",
                                "kTooltipHCP",        "kTooltipSideBar",       "kTooltipSideBarClaim",
                                "kTooltipClaim",      "kTooltipCheckReglette", "kTooltipVulnerability",
                                "kTooltipRobots"};
        QTest::newRow("home scheme") << "TOOLTIPS_SHOWN" << home << table;
        QTest::newRow("live flag") << "TOOLTIP_QVLIVE" << home << table;
        QTest::newRow("table scheme") << "kInfoBulleCardsSideBar" << table << home;
        // This key is removed like the others but marks no tip as shown.
        QTest::newRow("other legacy key") << "kInfoBulleReglette" << QStringList() << (home + table);
    }
    void migration() {
        QFETCH(QString, legacyKey);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        auto& d = UserDefaults::standard();
        // The old flag must be stored before the manager is created, since no call here asks for
        // the conversion.
        d.setBool(legacyKey, true);
        QVTooltipManager m(d);
        for (const QString& key : shown)
            QVERIFY2(!m.canShowWithTooltip(key), qPrintable(key));
        for (const QString& key : notShown)
            QVERIFY2(m.canShowWithTooltip(key), qPrintable(key));
        QVERIFY(!d.hasValue(legacyKey));
        // With the old key gone, nothing is left that could mark the tips as shown again after the
        // reset.
        m.reset();
        for (const QString& key : shown)
            QVERIFY(m.canShowWithTooltip(key));
    }
};

QTEST_GUILESS_MAIN(TestHelpAndTooltips)
#include "tst_helpandtooltips.moc"
