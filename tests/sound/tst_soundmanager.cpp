/*
 * Checks which sounds QVXSoundManager passes on, depending on the player's settings, a random
 * number and whether music is already playing. Each run gets new settings and a new manager over a
 * recording output. The manager receives the settings and the random number through callbacks, so
 * a test can change them after construction and see the effect on the next call.
 */
#include "sound/QVXSoundManager.h"
#include "sound/SoundOutput.h"
#include "sound/SoundOutputMaker.h"

#include <QtTest>

using namespace qv;

namespace {

// Starts are counted apart from the playing flag, since the flag alone would not show a restart of
// music that is already running.
struct ManagerOutput : SoundOutput {
    QStringList played;
    bool playing = false;
    int starts = 0;
    void playEffect(const QString& name) override { played << name; }
    void startMusicFromStart() override {
        playing = true;
        ++starts;
    }
    void stopMusic() override { playing = false; }
    bool musicIsPlaying() const override { return playing; }
};

} // namespace

class TestSoundManager : public QObject {
    Q_OBJECT
    PlayerSettingsPtr m_settings;
    // Not owned: the manager holds the output, and this pointer is replaced together with it in
    // init().
    ManagerOutput* m_output = nullptr;
    quint32 m_random = 0;
    std::unique_ptr<QVXSoundManager> m_manager;

private Q_SLOTS:
    void init() {
        m_settings = std::make_shared<PlayerSettings>();
        auto output = std::make_unique<ManagerOutput>();
        m_output = output.get();
        // The lambdas read the members when they are called, not when the manager is built, so
        // later changes to m_settings and m_random count.
        m_manager = std::make_unique<QVXSoundManager>(
            std::move(output), [this] { return m_settings; }, [this] { return m_random; });
    }

    void cardSoundByRandom_data() {
        QTest::addColumn<quint32>("random");
        QTest::addColumn<QString>("sound");
        QTest::newRow("0") << quint32(0) << "CARTE1";
        QTest::newRow("1") << quint32(1) << "CARTE2";
        QTest::newRow("6") << quint32(6) << "CARTE7";
        QTest::newRow("7 wraps") << quint32(7) << "CARTE1";
        // Seven card sounds are chosen by remainder: 4294967295 modulo 7 is 3, which gives the
        // fourth. The value also has to stay unsigned, as a negative remainder would match no
        // sound.
        QTest::newRow("max") << quint32(0xffffffff) << "CARTE4";
    }
    void cardSoundByRandom() {
        QFETCH(quint32, random);
        QFETCH(QString, sound);
        m_random = random;
        m_manager->playACard();
        QCOMPARE(m_output->played, QStringList{sound});
    }

    // The setting is read at every call; the music follows its own setting only.
    void soundsFollowTheirSetting() {
        m_manager->playTrick();
        m_manager->playDistri();
        // Sounds are on by default, so the two calls above are logged; from here the effects are
        // dropped while the music still starts.
        m_settings->setPlaySounds(false);
        m_settings->setPlayMusic(true);
        m_manager->playACard();
        m_manager->playTrick();
        m_manager->playDistri();
        m_manager->startMusic();
        QCOMPARE(m_output->played, (QStringList{"PLI", "DISTRI"}));
        QVERIFY(m_output->playing);
    }

    void musicRestartsOnlyWhenStopped() {
        m_manager->startMusic(); // off by default
        QCOMPARE(m_output->starts, 0);
        m_settings->setPlayMusic(true);
        m_manager->startMusic();
        // A second start while the music plays is ignored, so the count stays at 1 until
        // stopMusic().
        m_manager->startMusic();
        QCOMPARE(m_output->starts, 1);
        m_manager->stopMusic();
        QVERIFY(!m_output->playing);
        m_manager->startMusic();
        QCOMPARE(m_output->starts, 2);
    }

    // Without an output (or a sound device) nothing fails.
    void silentManagers() {
        // This manager has no output at all and shares just the settings with the fixture, whose
        // own output must therefore stay untouched.
        QVXSoundManager silent(nullptr, [this] { return m_settings; });
        m_settings->setPlayMusic(true);
        silent.playACard();
        silent.startMusic();
        silent.stopMusic();
        QVERIFY(m_output->played.isEmpty());
        // The audio module: an output, or none without a device; nothing fails.
        (void)loadSoundOutput();
    }
};

QTEST_GUILESS_MAIN(TestSoundManager)
#include "tst_soundmanager.moc"
