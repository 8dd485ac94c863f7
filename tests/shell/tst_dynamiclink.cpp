/*
 * Drives the dynamic-link manager over a temporary settings store and notes each parameter object
 * it hands over. One case uses the manager as it ships, which must complete no lookup and leave a
 * local server without requests. The others use a subclass whose lookup answers at once: a stored
 * attribution and a scripted answer go in, checkDeepLinking() runs, and the hand-overs in m_handed
 * and the map under DeepLinkInfos are compared. The store and m_handed are shared between cases,
 * so init() has to renew both.
 */
#include "TestGameServer.h"
#include "platform/UserDefaults.h"
#include "shell/QVDynamicLinkManager.h"

#include <QTest>

using namespace qv;

namespace {

// Answers every lookup at once with the scripted link data.
class ScriptedLinkManager : public QVDynamicLinkManager {
public:
    using QVDynamicLinkManager::QVDynamicLinkManager;
    QJsonObject answer;
    int lookups = 0;
    // The manager as shipped answers false, which shippedCheckerAsksNothing() asserts, so the
    // script has to claim a link.
    bool checkIfExist() const override { return true; }
    // The completion runs before this returns, so a test sets answer first and can check the
    // outcome right after checkDeepLinking().
    void fetchLinkData(std::function<void(const LinkData&)> completion) override {
        ++lookups;
        completion(answer);
    }
};

} // namespace

class TestDynamicLink : public QObject {
    Q_OBJECT

    QList<QJsonObject> m_handed;
    std::unique_ptr<ScriptedLinkManager> makeManager() {
        return std::make_unique<ScriptedLinkManager>(UserDefaults::standard(),
                                                     [this](const QJsonObject& p) { m_handed.append(p); });
    }
    // Gives the raw variant, so that a missing entry (invalid) can be told from a stored empty
    // map.
    QVariant infos() const { return UserDefaults::standard().objectForKey("DeepLinkInfos"); }

private Q_SLOTS:
    void init() {
        UserDefaults::useTemporaryStore();
        m_handed.clear();
    }

    void shippedCheckerAsksNothing() {
        test::TestGameServer server;
        QVERIFY(server.listen());
        QVDynamicLinkManager manager(UserDefaults::standard(),
                                     [this](const QJsonObject& p) { m_handed.append(p); });
        QVERIFY(!manager.linkFileURL());
        QVERIFY(!manager.checkIfExist());
        QVERIFY(!manager.readLink());
        bool completed = false;
        manager.fetchLinkData([&completed](const QJsonObject&) { completed = true; });
        manager.checkDeepLinking();
        // Runs the event loop for 50 ms so that a late request or queued completion would turn up
        // before the negative checks.
        QTest::qWait(50);
        QVERIFY(!completed);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(m_handed.isEmpty());
        QVERIFY(!infos().isValid());
    }

    void decisionAfterALookup_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QVariantMap>("storedAfter");
        // Only the two tilde keys make up the attribution, stored without the tilde; k is just
        // passed along.
        const QJsonObject both{{"~channel", "mail"}, {"~campaign", "spring"}, {"k", 3}};
        const QVariantMap bothInfos{{"channel", "mail"}, {"campaign", "spring"}};
        QTest::newRow("first launch") << QVariant() << both << true << bothInfos;
        QTest::newRow("same attribution") << QVariant(bothInfos) << both << false << bothInfos;
        // A missing entry differs from an empty attribution, so this is handed over; the next row
        // stores the empty map beforehand and is not.
        QTest::newRow("no channel nor campaign")
            << QVariant() << QJsonObject{{"k", 1}} << true << QVariantMap();
        QTest::newRow("empty map, same kind")
            << QVariant(QVariantMap()) << QJsonObject{{"k", 1}} << false << QVariantMap();
        QTest::newRow("campaign appears")
            << QVariant(QVariantMap{{"channel", "mail"}}) << both << true << bothInfos;
        // The number 7 is not taken as a channel, which leaves {campaign: spring}, equal to what
        // is stored.
        QTest::newRow("channel as number") << QVariant(QVariantMap{{"campaign", "spring"}})
                                           << QJsonObject{{"~channel", 7}, {"~campaign", "spring"}} << false
                                           << QVariantMap{{"campaign", "spring"}};
        QTest::newRow("not a map of texts")
            << QVariant(QVariantMap{{"channel", 5}}) << both << true << bothInfos;
        QTest::newRow("not a map") << QVariant(QStringLiteral("mail")) << both << true << bothInfos;
    }
    void decisionAfterALookup() {
        QFETCH(QVariant, stored);
        QFETCH(QJsonObject, answer);
        QFETCH(bool, handedOver);
        QFETCH(QVariantMap, storedAfter);
        if (stored.isValid())
            UserDefaults::standard().setObject("DeepLinkInfos", stored);
        auto manager = makeManager();
        manager->answer = answer;
        manager->checkDeepLinking();
        QCOMPARE(manager->lookups, 1);
        QCOMPARE(m_handed.size(), handedOver ? 1 : 0);
        if (handedOver) {
            QJsonObject expected = answer;
            expected.insert("+clicked_branch_link", 1);
            QCOMPARE(m_handed.first(), expected);
        }
        // toMap() turns an invalid variant into an empty map, so a missing entry and a stored
        // empty one compare equal here.
        QCOMPARE(infos().toMap(), storedAfter);
    }

    void resetHandsOverAgain() {
        auto manager = makeManager();
        // The answer brings its own marker as false; the hand-over must overwrite it with 1.
        manager->answer = QJsonObject{{"~channel", "mail"}, {"+clicked_branch_link", false}};
        manager->checkDeepLinking();
        // Finds the attribution stored by the first call and so hands nothing over.
        manager->checkDeepLinking();
        QCOMPARE(m_handed.size(), 1);
        QCOMPARE(m_handed.first().value("+clicked_branch_link"), QJsonValue(1));
        manager->resetDeepLinkInfos();
        QVERIFY(!infos().isValid());
        manager->checkDeepLinking();
        QCOMPARE(m_handed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDynamicLink)
#include "tst_dynamiclink.moc"
