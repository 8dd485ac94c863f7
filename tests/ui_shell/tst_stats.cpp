/*
 * Checks the statistics screen and the voice bench: the text shown, the refresh timer, the mail
 * link and the state of the speech buttons. The report test goes in through the main menu with the
 * stats privilege set beforehand, and resets the shared privileges at both ends so that they do
 * not leak into other tests. The voice tests build the speaker screen directly. The data-driven
 * one first puts a fake speech engine in place, then speaks two texts in a row for each way the
 * first can end.
 */
#include "FakeSpeechEngine.h"
#include "MainScreenFixture.h"

#include "server/CoreServer.h"
#include "server/QVPrivileges.h"
#include "server/Stats.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXSpeakerViewController.h"
#include "ui/shell/QVXStatsViewController.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace qv;
using namespace qv::test;

class TestStats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    // Opened from the menu's Stats entry; the report shows, the Logs segment shows the log tail.
    void reportAndLogs() {
        QVPrivileges::resetSharedForTesting();
        // Set before the fixture is made, so the main screen and its menu are built with the
        // privilege already on.
        QVPrivileges::sharedPrivileges().setStats(true);
        MainScreenFixture f;
        f.main->mainMenu()->selectItem(11);
        auto* stats = qobject_cast<QVXStatsViewController*>(f.main->getCurrentViewController());
        QVERIFY(stats);
        QCOMPARE(stats->textView()->toPlainText(), QVCore::sharedCore().coreServer().stats().getStatsText());
        QVERIFY(stats->textView()->toPlainText().startsWith(QLatin1String("HTTPS : YES\n")));
        QVERIFY(stats->timer().isActive());
        stats->segmentedControl()->setSelectedIndex(1);
        // The handler is called by hand after the index is set, so the check does not rest on
        // whether a change made from code notifies the screen.
        stats->segmentedValueChanged(stats->segmentedControl());
        QCOMPARE(stats->textView()->toPlainText(), Stats::getLogs(QVXStatsViewController::kLogBytes));
        // Leaving the screen stops its refresh.
        f.main->showHome(false);
        QVERIFY(!f.main->getCurrentViewController() ||
                f.main->currentContentClass() != QLatin1String("QVXStatsViewController"));
        QVPrivileges::resetSharedForTesting();
    }

    void mailAddressIsEncoded() {
        const QUrl url = QVXStatsViewController::mailAddress(
            QStringLiteral("support@example.org"), QStringLiteral("a report"), QStringLiteral("x&y=1\nz"));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // Inside the body & becomes %26, = becomes %3D and the newline %0A. A bare & would end the
        // BODY field and start another one.
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("mailto:support%40example.org?SUBJECT=a%20report&BODY=x%26y%3D1%0Az"));
    }

    void voiceBench() {
        QCOMPARE(
            QVXSpeakerViewController::voiceLabel(QStringLiteral("com.example.speech.synthesis.voice.Alex")),
            QStringLiteral("Alex"));
        // A name of two parts gives an empty label, while the six-part name above gives its last
        // part.
        QCOMPARE(QVXSpeakerViewController::voiceLabel(QStringLiteral("short.name")), QString());
        QVXSpeakerViewController speaker;
        speaker.setVoiceNames({QStringLiteral("a.b.c.d.e.One"), QStringLiteral("a.b.c.d.e.Two")});
        speaker.changeVoice();
        QCOMPARE(speaker.idxVoice(), 1);
        QCOMPARE(speaker.labelVoice()->text(), QStringLiteral("Two"));
        // With two voices the index goes 0, 1, then wraps to 0.
        speaker.changeVoice();
        QCOMPARE(speaker.idxVoice(), 0);
        // An empty text is not spoken.
        speaker.sayIt();
        QVERIFY(speaker.startButton()->isEnabled());
        QVERIFY(!speaker.stopButton()->isEnabled());
    }

    // Whatever becomes of the text, or of the synthesizer, the bench comes back to Say, and the
    // next text is spoken.
    void voiceBenchComesBack_data() {
        QTest::addColumn<FakeSpeechEngine::Ends>("ends");
        QTest::newRow("ended well") << FakeSpeechEngine::Ends::well;
        QTest::newRow("engine error") << FakeSpeechEngine::Ends::badly;
        QTest::newRow("refused") << FakeSpeechEngine::Ends::refused;
        QTest::newRow("never reported") << FakeSpeechEngine::Ends::never;
        QTest::newRow("no module") << FakeSpeechEngine::Ends::missing;
    }
    void voiceBenchComesBack() {
        QFETCH(FakeSpeechEngine::Ends, ends);
        FakeSpeechEngine::Scope engine;
        engine.ends = ends;
        QVXSpeakerViewController speaker;
        QCOMPARE(speaker.speechSynth() != nullptr, ends != FakeSpeechEngine::Ends::missing);
        const auto idle = [&] {
            return speaker.startButton()->isEnabled() && !speaker.stopButton()->isEnabled();
        };
        speaker.textField()->setText(QStringLiteral("one"));
        speaker.sayIt();
        // Checked before the event loop runs again: in every row, even with no module, the bench
        // is busy when sayIt returns and comes back later.
        QVERIFY(!idle());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        // The row decides how the first text ends; the second ends well, except that a missing
        // module stays missing.
        if (ends != FakeSpeechEngine::Ends::missing)
            engine.ends = FakeSpeechEngine::Ends::well;
        speaker.textField()->setText(QStringLiteral("two"));
        speaker.sayIt();
        QVERIFY(!idle());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        // A refused or unreported first text still counts as said, so both are listed unless there
        // is no module.
        QCOMPARE(engine.said,
                 ends == FakeSpeechEngine::Ends::missing ? QStringList() : (QStringList{"one", "two"}));
    }
};

QTEST_MAIN(TestStats)
#include "tst_stats.moc"
