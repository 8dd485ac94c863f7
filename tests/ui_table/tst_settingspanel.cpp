/*
 * These tests exercise the settings side panel against a PlayerSettings object held by the test.
 * Hooks hand the panel that object and log saves and music changes, while an observer logs four
 * notifications into the same list, so a test can check both the stored value and the order of the
 * effects. A typical test prepares the settings, builds a panel, calls refresh() and then acts
 * through a tag, a click handler or an arrow handler. The hooks and the observer capture the test
 * object, and cleanup() detaches them after each test.
 */
#include "FakeTable.h"
#include "Screenshot.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsNotifications.h"
#include "ui/kit/QVXClickLabel.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXSwitch.h"
#include "ui/table/GameSideBarSettingsViewController.h"

#include <QSlider>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Panel = GameSideBarSettingsViewController;

class TestSettingsPanel : public QObject {
    Q_OBJECT
    PlayerSettingsPtr m_settings;
    QStringList m_events; // saves, music and notifications in order
    std::shared_ptr<FakeShell> m_shell;
    // Identifies the registrations made in init(), so that cleanup() can remove them by naming one
    // object.
    QObject m_observer;
private Q_SLOTS:
    void init() {
        m_settings = std::make_shared<PlayerSettings>();
        m_events.clear();
        m_shell = std::make_shared<FakeShell>();
        TableShell::install(m_shell);
        // The first hook reads m_settings at the time of the call. The save hook ignores its
        // argument, so the log shows that a save happened but not what was passed.
        Panel::setHooks({[this] { return m_settings; },
                         [this](const QString&) { m_events << QStringLiteral("save"); },
                         [this](bool on) {
                             m_events << (on ? QStringLiteral("music on") : QStringLiteral("music off"));
                         }});
        // Names are logged unchanged, which lets the expected lists use the same constants.
        for (const QString& name : {kSettingsCardGameChanged, kSettingsCardBackChanged,
                                    kSettingsInvertNSChanged, kSettingsSouthDisplayChanged})
            NotificationCenter::defaultCenter().addObserver(
                name, &m_observer, [this](const Notification& n) { m_events << n.name; });
    }
    // Without the removal, the next init() would register the observer again and each notification
    // would be logged twice.
    void cleanup() {
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        Panel::setHooks({});
        TableShell::install(nullptr);
    }
    void nothingBeforeRefresh();
    void labelFlipsToggle();
    void options_data();
    void options();
    void texts_data();
    void texts();
    void choices();
    void cardGameArrows_data();
    void cardGameArrows();
    void cardBackArrows_data();
    void cardBackArrows();
    void gallery();
};

// Until refresh() has run, input must neither change the settings nor cause an event.
void TestSettingsPanel::nothingBeforeRefresh() {
    const QString before = m_settings->toString();
    Panel panel;
    // Passing the opposite of the current value makes sure that a wrongly accepted change would
    // show up in toString().
    panel.valueChanged(3, !m_settings->invertNS());
    panel.animationSpeedSlider()->setValue(10);
    QVERIFY(m_events.isEmpty());
    QCOMPARE(m_settings->toString(), before);
}

// Toggle 7 shows the inverse of the setting: true appears as off, and clicking its label turns the
// toggle on and stores false. This costs one save and no notification.
void TestSettingsPanel::labelFlipsToggle() {
    m_settings->setLevFrenchDisplay(true);
    Panel panel;
    panel.refresh();
    QVERIFY(!panel.toggle(7)->isOn());
    panel.labelFor(7)->clickHandler()();
    QVERIFY(panel.toggle(7)->isOn());
    QVERIFY(!m_settings->levFrenchDisplay());
    QCOMPARE(m_events, QStringList{"save"});
}

// The specific effect comes before the save in each row. An unknown tag such as 99 has no effect
// of its own but still saves.
void TestSettingsPanel::options_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("invert") << 3 << QStringList{kSettingsInvertNSChanged, "save"};
    QTest::newRow("south in line") << 10 << QStringList{kSettingsSouthDisplayChanged, "save"};
    QTest::newRow("music") << 51 << QStringList{"music on", "save"};
    QTest::newRow("unknown tag") << 99 << QStringList{"save"};
}

void TestSettingsPanel::options() {
    QFETCH(int, tag);
    Panel panel;
    panel.refresh();
    panel.valueChanged(tag, true);
    QTEST(m_events, "events");
    if (tag == 51) {
        QVERIFY(m_settings->playMusic());
        panel.valueChanged(51, false);
        // Skips the two events logged when the music was turned on.
        QCOMPARE(m_events.mid(2), QStringList({"music off", "save"}));
    }
}

// Covers values outside the known choices as well: a delay of 0.5 is shown as a question mark, and
// mode 5 leaves an empty name between the spaces, while 0 reads as never and 0.1 as immediately.
void TestSettingsPanel::texts_data() {
    QTest::addColumn<float>("delay");
    QTest::addColumn<quint64>("mode");
    QTest::addColumn<QString>("tricks");
    QTest::addColumn<QString>("modeTitle");
    // Mode 0 is expected with its first letter in upper case, so the row builds that from the
    // translated text.
    const QString mode0 = L(QStringLiteral("cardPlayMode0"));
    QTest::newRow("0.5, mode 5") << 0.5f << quint64(5) << " ? ▼"
                                 << "  ▼ ";
    QTest::newRow("never") << 0.0f << quint64(0) << QStringLiteral(" %1 ▼").arg(L(QStringLiteral("Never")))
                           << QStringLiteral(" %1 ▼ ").arg(mode0.left(1).toUpper() + mode0.mid(1));
    QTest::newRow("0.1") << 0.1f << quint64(1)
                         << QStringLiteral(" %1 ▼").arg(L(QStringLiteral("immediately")))
                         << QStringLiteral(" %1 ▼ ").arg(Panel::modeText(1));
}

void TestSettingsPanel::texts() {
    QFETCH(float, delay);
    QFETCH(quint64, mode);
    // Both values are stored before the refresh, which is what brings them into the button titles.
    m_settings->setAutoCollectTricks(delay);
    m_settings->setCardPlayMode(mode);
    Panel panel;
    panel.refresh();
    QTEST(panel.tricksCollectionButton()->title(), "tricks");
    QTEST(panel.cardPlayModeButton()->title(), "modeTitle");
}

// Calls the handlers of the choice lists directly. Cancel goes first, while the event log is still
// empty, to prove that it changes nothing.
void TestSettingsPanel::choices() {
    Panel panel;
    panel.refresh();
    QWidget* list = panel.showTricksCollectionChoice(panel.tricksCollectionButton());
    QList<QVXRoundedButton*> buttons = list->findChildren<QVXRoundedButton*>();
    QCOMPARE(buttons.size(), 6);
    QCOMPARE(buttons.at(2)->title(), QStringLiteral("After 1 second"));
    QCOMPARE(buttons.at(3)->title(), QStringLiteral("After 2 seconds"));
    buttons.last()->clickHandler()(buttons.last()); // Cancel
    QVERIFY(m_events.isEmpty());
    // Index 3 is the two second choice: it stores 2.0, saves once and updates the title on the
    // panel.
    buttons.at(3)->clickHandler()(buttons.at(3));
    QCOMPARE(m_settings->autoCollectTricks(), 2.0f);
    QCOMPARE(m_events, QStringList{"save"});
    QCOMPARE(panel.tricksCollectionButton()->title(),
             QStringLiteral(" %1 ▼").arg(Localization::format(L(QStringLiteral("AfterSeconds")), {2})));
    // Cancel and the real choice each close the popup once.
    QCOMPARE(m_shell->calls.count(QStringLiteral("closePopup")), 2);
    // The test disposes of the list itself, and the button pointers found in it die with it, so
    // they are looked up again for the next list.
    delete list;
    list = panel.showCardPlayModeChoice(panel.cardPlayModeButton());
    buttons = list->findChildren<QVXRoundedButton*>();
    QCOMPARE(buttons.size(), 4);
    buttons.at(2)->clickHandler()(buttons.at(2));
    QCOMPARE(m_settings->cardPlayMode(), quint64(2));
    delete list;
}

// The unknown game "xx" expects the same neighbours as "fr". Going left from the first game wraps
// round to the other end, "us-4c".
void TestSettingsPanel::cardGameArrows_data() {
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("fr") << "fr"
                        << "us-4c"
                        << "fr-4c";
    QTest::newRow("unknown") << "xx"
                             << "us-4c"
                             << "fr-4c";
}

void TestSettingsPanel::cardGameArrows() {
    QFETCH(QString, game);
    m_settings->setCardGame(game);
    Panel panel;
    panel.refresh();
    panel.ivAL1Handler();
    QTEST(m_settings->cardGame(), "left");
    // For the card game the notification comes before the save; cardBackArrows() expects the
    // reverse.
    QCOMPARE(m_events, QStringList({kSettingsCardGameChanged, "save"}));
    // The left arrow has changed the stored game, so the start value is restored before the right
    // arrow is tried.
    m_settings->setCardGame(game);
    Panel fresh; // an unknown game steps from the first one
    fresh.refresh();
    fresh.ivAR1Handler();
    QTEST(m_settings->cardGame(), "right");
}

// The index wraps within 0 to 9: left from 0 gives 9, and right from 9 gives 0. An index beyond
// that is reduced first, so 12 counts as 2 and steps to 1 or 3.
void TestSettingsPanel::cardBackArrows_data() {
    QTest::addColumn<quint64>("back");
    QTest::addColumn<quint64>("left");
    QTest::addColumn<quint64>("right");
    QTest::newRow("0") << quint64(0) << quint64(9) << quint64(1);
    QTest::newRow("9") << quint64(9) << quint64(8) << quint64(0);
    QTest::newRow("12") << quint64(12) << quint64(1) << quint64(3);
}

void TestSettingsPanel::cardBackArrows() {
    QFETCH(quint64, back);
    m_settings->setCardBackIndex(back);
    Panel panel;
    panel.refresh();
    // An index above 9 shows no picture, although the arrows still work from it.
    QCOMPARE(panel.cardBackImageView()->pixmap().isNull(), back > 9);
    panel.ivAL2Handler();
    QTEST(m_settings->cardBackIndex(), "left");
    QCOMPARE(m_events, QStringList({"save", kSettingsCardBackChanged}));
    m_settings->setCardBackIndex(back);
    // The same panel is used again, so it has to reread the restored index before the next step.
    panel.refresh();
    panel.ivAR2Handler();
    QTEST(m_settings->cardBackIndex(), "right");
}

// Only produces a picture, and only when QV_SCREENSHOT_DIR is set; it waits for the window to be
// exposed before saving.
void TestSettingsPanel::gallery() {
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    Panel panel;
    panel.refresh();
    panel.resize(panel.sizeHint());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    test::saveScreenshot(&panel, QStringLiteral("settings_panel"));
}

QTEST_MAIN(TestSettingsPanel)
#include "tst_settingspanel.moc"
