/*
 * Drives the partner-training invitation popup from arrival to closing and checks three outcomes:
 * the requests the local server received, the tables that were opened and the usage events
 * recorded. The first three tests create a real challenge through the server and wait for the
 * popup to appear; the last one hands payloads straight to the shell, so it can choose challenge
 * numbers and expiry times freely. The request count covers every client of the server, so each
 * test has to read it at the right moment. The usage tracker is a shared object, emptied before
 * each test.
 */
#include "DuelSessionFixture.h"

#include "duels/PartnerTrainingLook.h"
#include "platform/Localization.h"
#include "platform/UsageTracker.h"
#include "services/LocalChallengeRoutes.h"
#include "ui/duels/QVXPairInvitationPopup.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/PairInvitationSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>

using namespace qv;
using namespace qv::test;

namespace {

// Milliseconds. An upper bound for the polling checks, which go on as soon as their condition
// holds.
constexpr int kInvitationWait = 8000;

// Counts the "Per Pair" events whose "enabled" attribute equals the given text: "YES" after an
// acceptance, "NO" after a refusal. The total covers one test only because init() empties the
// tracker.
int perPairEvents(const QString& enabled) {
    int n = 0;
    for (const UsageTracker::Event& e : UsageTracker::shared().events())
        n += e.name == QLatin1String("Per Pair") && e.attributes.value("enabled").toString() == enabled ? 1
                                                                                                        : 0;
    return n;
}

} // namespace

// alice signed in with her real session, channel and window; bob a second account driven by raw
// calls. Invitations reach alice over her socket as popups, and so does bob's acceptance of hers.
class TestPairInvitationRoad : public DuelSessionFixture {
    Q_OBJECT

    static QVXPairInvitationPopup* invitationPopup() {
        // Null when no popup is open, and also when the open one is of another kind. An error
        // popup therefore counts as "no invitation"; popup() is what detects it.
        return qobject_cast<QVXPairInvitationPopup*>(wc().currentPopup());
    }
    GameServer& gameServer() { return f->local->server(); }
    // Counts the answers of both players, bob's raw calls included, whether or not the server
    // accepted them.
    int responses() { return int(gameServer().requestsTo("tournament", "setChallengeResponse").size()); }
    // bob invites alice by theme; the challenge, or 0.
    qint64 bobInvites(const QString& mode, const QString& theme) {
        // The settings travel as JSON text inside a string field, not as a nested object. Both
        // arguments are inserted unescaped, so they must not contain quotes or backslashes.
        const QString settings = QStringLiteral("{\"mode\":\"%1\",\"theme\":\"%2\"}").arg(mode, theme);
        return call(*bob->server, QStringLiteral("createChallenge"),
                    {{"categoryID", 4}, {"partnerID", f->playerID}, {"settings", settings}})
            .value("challengeID")
            .toInteger();
    }

private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        UsageTracker::shared().activate();
    }
    void init() { UsageTracker::shared().clear(); }
    // Runs after a failed check too, since a failing QVERIFY or QCOMPARE only returns from the
    // test function.
    void cleanup() { stopSession(); }

    // bob's invitation reaches alice with his message, the theme and a running count-down;
    // accepting answers the server, then opens the partner-training table.
    void acceptInvitation() {
        QVERIFY(startWithTables({1280, 800}));
        const qint64 challenge =
            bobInvites(QStringLiteral("TrainingModeByTheme"), QStringLiteral("TrainingThemeChelem"));
        QVERIFY(challenge > 0);
        QTRY_VERIFY_WITH_TIMEOUT(invitationPopup(), kInvitationWait);
        QVXPairInvitationPopup* p = invitationPopup();
        QVERIFY(p->isInvitation());
        QCOMPARE(p->partnerID(), bobID);
        QCOMPARE(p->titleLabel()->text(), L(QStringLiteral("Invitation")));
        // Plain text keeps markup in a partner's message from being rendered; closingRoads() shows
        // "<b>ok</b>" literally.
        QCOMPARE(p->messageLabel()->textFormat(), Qt::PlainText);
        QVERIFY(p->messageLabel()->text().contains(QStringLiteral("bob")));
        QVERIFY(p->messageLabel()->text().endsWith(QStringLiteral("\nMode: ") +
                                                   L(QStringLiteral("TrainingThemeChelem"))));
        QVERIFY(p->countDown()->isRunning());
        QVERIFY(p->countDown()->isVisible());
        QCOMPARE(p->acceptButton()->title(), L(QStringLiteral("accept")));
        screenshot(QStringLiteral("pair-invitation-1280x800"), {1280, 800});
        screenshot(QStringLiteral("pair-invitation-800x600"), {800, 600});

        // The popup pointer is not used after this click, which closes the popup.
        QTest::mouseClick(p->acceptButton(), Qt::LeftButton);
        // Closed before the server has answered.
        QVERIFY(!invitationPopup());
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, kInvitationWait);
        QCOMPARE(tables.first().tournament->categoryID(), 4);
        QCOMPARE(tables.first().table->partnerID(), bobID);
        // bob created this challenge, so alice is not the table's admin; in answerForm() she
        // created it and is.
        QVERIFY(!tables.first().table->playerIsAdmin());
        QCOMPARE(responses(), 1);
        QCOMPARE(perPairEvents(QStringLiteral("YES")), 1);
    }

    // Refusing answers the server and closes; bob learns of it.
    void refuseInvitation() {
        QVERIFY(startWithTables({1280, 800}));
        const qint64 challenge = bobInvites(QStringLiteral("TrainingModeRandom"), QString());
        QVERIFY(challenge > 0);
        QTRY_VERIFY_WITH_TIMEOUT(invitationPopup(), kInvitationWait);
        QTest::mouseClick(invitationPopup()->refuseButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!invitationPopup(), kInvitationWait);
        // Compared without polling, so the refusal must already have reached the server when the
        // popup disappears.
        QCOMPARE(responses(), 1);
        QCOMPARE(
            gameServer().requestsTo("tournament", "setChallengeResponse").first().json().value("response"),
            QJsonValue(false));
        QCOMPARE(perPairEvents(QStringLiteral("NO")), 1);
        // Sent directly, as the popup is gone. It comes after the count above because it adds a
        // second request to it.
        QVERIFY(tables.isEmpty());
        // The invitation is over: a late acceptance is refused.
        QVERIFY(call(server(), QStringLiteral("setChallengeResponse"),
                     {{"challengeID", challenge}, {"response", true}})
                    .isEmpty());
    }

    // alice invited bob from elsewhere than the invitation screen: his acceptance comes as the
    // answer form, without count-down; "Play" opens the table and nothing is answered.
    void answerForm() {
        QVERIFY(startWithTables({1280, 800}));
        const qint64 challenge =
            call(server(), QStringLiteral("createChallenge"),
                 {{"categoryID", 4}, {"partnerID", bobID}, {"settings", QStringLiteral("{}")}})
                .value("challengeID")
                .toInteger();
        QVERIFY(challenge > 0);
        QVERIFY(!call(*bob->server, QStringLiteral("setChallengeResponse"),
                      {{"challengeID", challenge}, {"response", true}})
                     .isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(invitationPopup(), kInvitationWait);
        QVXPairInvitationPopup* p = invitationPopup();
        QVERIFY(!p->isInvitation());
        QCOMPARE(p->partnerID(), bobID);
        QVERIFY(!p->countDown()->isVisible());
        QCOMPARE(p->titleLabel()->text(), L(QStringLiteral("twoPlayersTraining")));
        QCOMPARE(p->refuseButton()->title(), L(QStringLiteral("Ignore")));
        screenshot(QStringLiteral("pair-answer-1280x800"), {1280, 800});
        screenshot(QStringLiteral("pair-answer-800x600"), {800, 600});
        // Taken after bob's acceptance, which is itself a counted request; any later increase
        // would come from alice's click.
        const int before = responses();
        QTest::mouseClick(p->acceptButton(), Qt::LeftButton);
        QVERIFY(!invitationPopup());
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, kInvitationWait);
        QVERIFY(tables.first().table->playerIsAdmin());
        QCOMPARE(responses(), before);
    }

    // "Ignore" sends nothing; a refused acceptance reaches the error handler; an expiry closes
    // without a call, at once when it has already passed.
    void closingRoads() {
        QVERIFY(startWithTables({1280, 800}));
        const int before = responses();
        const QJsonObject answer{
            {"partnerID", bobID}, {"challengeID", 77}, {"response", true}, {"message", "<b>ok</b>"}};
        // False as second argument gives the answer form, true the invitation.
        f->shell.showPairInvitationPopup(answer, false);
        QVERIFY(invitationPopup());
        QCOMPARE(invitationPopup()->messageLabel()->text(), QStringLiteral("<b>ok</b>"));
        QTest::mouseClick(invitationPopup()->refuseButton(), Qt::LeftButton);
        QVERIFY(!invitationPopup());

        // An invitation the server does not know: the acceptance is refused.
        const qint64 later = QDateTime::currentMSecsSinceEpoch() + 60000;
        // The expiry is an absolute time in milliseconds since the epoch. One minute ahead
        // outlasts the wait below, so the count-down cannot be what closes this popup.
        f->shell.showPairInvitationPopup(
            {{"creatorID", bobID}, {"challengeID", 4242}, {"challengeExpiration", later}}, true);
        QVERIFY(invitationPopup());
        QTest::mouseClick(invitationPopup()->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), kInvitationWait);
        QVERIFY(!invitationPopup());
        QVERIFY(tables.isEmpty());
        QVXPopupManager::sharedManager().closePopup();

        const int afterAccept = responses();
        // The one extra request is the refused acceptance; "Ignore" added none.
        QCOMPARE(afterAccept, before + 1);
        // 1.2 seconds leaves time to see the popup open, then lets it expire well within the wait.
        f->shell.showPairInvitationPopup(
            {{"creatorID", bobID},
             {"challengeID", 4243},
             {"challengeExpiration", QDateTime::currentMSecsSinceEpoch() + 1200}},
            true);
        QVERIFY(invitationPopup());
        QTRY_VERIFY_WITH_TIMEOUT(!invitationPopup(), kInvitationWait);
        f->shell.showPairInvitationPopup(
            {{"creatorID", bobID},
             {"challengeID", 4244},
             {"challengeExpiration", QDateTime::currentMSecsSinceEpoch() - 5000}},
            true);
        // Already expired by five seconds, so the popup may be gone before it can be observed;
        // only its absence is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!invitationPopup(), kInvitationWait);
        QCOMPARE(responses(), afterAccept);
    }
};

// Runs the private slots in the order they are declared. The moc output has to be included below
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestPairInvitationRoad)
#include "tst_pairinvitationroad.moc"
