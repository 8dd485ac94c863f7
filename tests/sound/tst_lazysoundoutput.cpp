/*
 * Checks that a sound output is created by the first sound that needs it, and at most once, even
 * when creation fails. The maker passed to LazySoundOutput counts its runs and returns either a
 * fake that writes to a log or nothing. The tests then compare the count, the log and isMade(),
 * first on the lazy output directly and then through QVXSoundManager. The log, the counter and the
 * device switch are members of the test object, reset before each run.
 */
#include "records/PlayerSettings.h"
#include "sound/LazySoundOutput.h"
#include "sound/QVXSoundManager.h"

#include <QtTest>

using namespace qv;

namespace {

// Writes into a list owned by the test, because the lazy output owns this object and the log must
// be readable without reaching inside it.
struct FakeOutput : SoundOutput {
    QStringList* played;
    bool playing = false;
    explicit FakeOutput(QStringList* log)
        : played(log) {}
    void playEffect(const QString& name) override { *played << name; }
    void startMusicFromStart() override {
        playing = true;
        *played << QStringLiteral("music");
    }
    void stopMusic() override { playing = false; }
    bool musicIsPlaying() const override { return playing; }
};

enum class Call { effect, music, stop, isPlaying };

} // namespace

// Has to stand at global scope, after the enum is complete, so that a call can be a column of the
// test table.
Q_DECLARE_METATYPE(Call)

class TestLazySoundOutput : public QObject {
    Q_OBJECT
    QStringList m_played;
    // Counts attempts, including those that return no output.
    int m_made = 0;
    bool m_device = true;

    // The maker captures this test object, so an output built from it must not outlive the object;
    // the tests keep theirs local.
    LazySoundOutput::Maker maker() {
        return [this]() -> std::unique_ptr<SoundOutput> {
            ++m_made;
            if (!m_device)
                return nullptr;
            return std::make_unique<FakeOutput>(&m_played);
        };
    }

private Q_SLOTS:
    // Qt Test runs this before each data row as well, so the expected count of 0 or 1 holds for
    // every row.
    void init() {
        m_played.clear();
        m_made = 0;
        m_device = true;
    }

    // Only a sound to hear opens the device; stopping or asking about music never does.
    void madeByTheFirstSound_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("makes");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("effect") << Call::effect << true << QStringList{QStringLiteral("PLI")};
        QTest::newRow("music") << Call::music << true << QStringList{QStringLiteral("music")};
        QTest::newRow("stop music") << Call::stop << false << QStringList{};
        QTest::newRow("is music playing") << Call::isPlaying << false << QStringList{};
    }
    void madeByTheFirstSound() {
        QFETCH(Call, call);
        QFETCH(bool, makes);
        QFETCH(QStringList, heard);
        LazySoundOutput output(maker());
        // Construction alone must not run the maker.
        QVERIFY(!output.isMade());
        QCOMPARE(m_made, 0);
        switch (call) {
        case Call::effect:
            output.playEffect(QStringLiteral("PLI"));
            break;
        case Call::music:
            output.startMusicFromStart();
            break;
        case Call::stop:
            output.stopMusic();
            break;
        case Call::isPlaying:
            QVERIFY(!output.musicIsPlaying());
            break;
        }
        QCOMPARE(output.isMade(), makes);
        QCOMPARE(m_made, makes ? 1 : 0);
        QCOMPARE(m_played, heard);
    }

    // Made once, then every call reaches the same output, through the manager as at the table.
    void madeOnceForTheManager() {
        auto settings = std::make_shared<PlayerSettings>();
        settings->setPlayMusic(true);
        // The fixed random value 2 selects the third card sound, hence CARTE3 in the expected log.
        QVXSoundManager manager(
            std::make_unique<LazySoundOutput>(maker()), [settings] { return settings; },
            [] { return quint32(2); });
        // Stopping before a sound has been played goes through the manager and still makes
        // nothing.
        manager.stopMusic();
        QCOMPARE(m_made, 0);
        manager.playDistri();
        manager.playACard();
        manager.playTrick();
        manager.startMusic();
        QCOMPARE(m_made, 1);
        QCOMPARE(m_played, (QStringList{QStringLiteral("DISTRI"), QStringLiteral("CARTE3"),
                                        QStringLiteral("PLI"), QStringLiteral("music")}));
        QVERIFY(manager.output()->musicIsPlaying());
        manager.stopMusic();
        QVERIFY(!manager.output()->musicIsPlaying());
    }

    // Without a device it stays silent and the device is not looked for again at every sound.
    void silentWithoutDevice() {
        m_device = false;
        LazySoundOutput output(maker());
        for (int i = 0; i < 3; ++i) {
            output.playEffect(QStringLiteral("DISTRI"));
            output.startMusicFromStart();
        }
        output.stopMusic();
        // isMade() means that making was tried, not that it succeeded. That keeps the six sound
        // calls above down to one attempt.
        QVERIFY(output.isMade());
        QCOMPARE(m_made, 1);
        QVERIFY(!output.musicIsPlaying());
        QVERIFY(m_played.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLazySoundOutput)
#include "tst_lazysoundoutput.moc"
