#include "FakeSpeechEngine.h"

#include "sound/TextToSpeechVoice.h"

#include <QSignalSpy>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Ends = FakeSpeechEngine::Ends;

class TestTextToSpeechVoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each text ends once, however the synthesizer behaves or fails to show, and the next text is
    // said by the same synthesizer, loaded once.
    void everyTextEndsOnce_data() {
        QTest::addColumn<Ends>("ends");
        QTest::addColumn<bool>("success");
        QTest::newRow("ended well") << Ends::well << true;
        QTest::newRow("engine error") << Ends::badly << false;
        QTest::newRow("refused") << Ends::refused << false;
        QTest::newRow("never reported") << Ends::never << false;
        QTest::newRow("no module") << Ends::missing << false;
    }
    void everyTextEndsOnce() {
        QFETCH(Ends, ends);
        QFETCH(bool, success);
        FakeSpeechEngine::Scope engine;
        engine.ends = ends;
        TextToSpeechVoice voice;
        QSignalSpy finished(&voice, &SpeechVoice::finished);
        voice.speak(QStringLiteral("one"));
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.at(0).at(0).toBool(), success);
        // A synthesizer that lost the text is silenced before the next.
        QCOMPARE(engine.stops, ends == Ends::never ? 1 : 0);

        if (ends != Ends::missing)
            engine.ends = Ends::well;
        voice.speak(QStringLiteral("two"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 5000);
        QCOMPARE(finished.at(1).at(0).toBool(), ends != Ends::missing);
        QCOMPARE(engine.made, 1);
        QCOMPARE(engine.said, ends == Ends::missing ? QStringList() : (QStringList{"one", "two"}));
    }

    // A text stopped and a new one said at once: the stopped one's refusal does not end the new one.
    void stoppedTextDoesNotEndTheNext() {
        FakeSpeechEngine::Scope engine(std::chrono::milliseconds(60000));
        engine.ends = Ends::refused;
        TextToSpeechVoice voice;
        QSignalSpy finished(&voice, &SpeechVoice::finished);
        voice.speak(QStringLiteral("one"));
        voice.stop();
        engine.ends = Ends::well;
        voice.speak(QStringLiteral("two"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestTextToSpeechVoice)
#include "tst_texttospeechvoice.moc"
