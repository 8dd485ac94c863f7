#include "sound/SpeechQueue.h"
#include "sound/SpeechVoice.h"

#include <QtTest>

using namespace qv;

namespace {

struct FakeVoice : SpeechVoice {
    QStringList said;
    int stops = 0;
    void speak(const QString& text) override { said << text; }
    void stop() override { ++stops; }
    void end(bool ok) { Q_EMIT finished(ok); }
};

} // namespace

class TestSpeechQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Texts wait for the one being spoken and come out in order, each once, whether the voice
    // ended the previous one well or not.
    void speaksOneAtATime_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ended well") << true;
        QTest::newRow("ended badly") << false;
    }
    void speaksOneAtATime() {
        QFETCH(bool, ok);
        auto voice = std::make_unique<FakeVoice>();
        FakeVoice* v = voice.get();
        SpeechQueue queue(std::move(voice));
        queue.speak("one");
        queue.speak("two");
        queue.speak("three");
        QCOMPARE(v->said, QStringList{"one"});
        QCOMPARE(queue.spokenStrings().size(), 3);
        v->end(ok);
        QCOMPARE(v->said, (QStringList{"one", "two"}));
        v->end(ok);
        v->end(ok);
        QCOMPARE(v->said, (QStringList{"one", "two", "three"}));
        QVERIFY(queue.spokenStrings().isEmpty());
        // Idle again: the next text starts at once and is spoken once.
        queue.speak("four");
        v->end(ok);
        QCOMPARE(v->said, (QStringList{"one", "two", "three", "four"}));
    }

    void stopDropsTheRest() {
        auto voice = std::make_unique<FakeVoice>();
        FakeVoice* v = voice.get();
        SpeechQueue queue(std::move(voice));
        queue.speak("one");
        queue.speak("two");
        queue.stop();
        QCOMPARE(v->stops, 1);
        QVERIFY(queue.spokenStrings().isEmpty());
        v->end(false); // the stopped text's late end
        QCOMPARE(v->said, QStringList{"one"});
        queue.speak("three");
        QCOMPARE(v->said, (QStringList{"one", "three"}));
    }

    void installedFactory() {
        SpeechVoice::setFactory([] { return std::make_unique<FakeVoice>(); });
        QVERIFY(dynamic_cast<FakeVoice*>(SpeechVoice::makeDefault().get()));
        SpeechVoice::setFactory({});
    }
};

QTEST_GUILESS_MAIN(TestSpeechQueue)
#include "tst_speechqueue.moc"
