/*
 * Creates the won-duel popup through the screen factory, shows it in a bare window with no session
 * or server, checks its texts and closes it with a click.
 */
#include "Screenshot.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "ui/duels/DuelScreens.h"
#include "ui/duels/QVXBravoViewController.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/BravoSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QMainWindow>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// The won-duel popup, made by name as the duel screen makes it, shown and closed in a window.
class TestBravo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the tests; the screens must be registered before the factory
    // is asked for one by name.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        DuelScreens::registerScreens();
    }

    void showsAndCloses() {
        QMainWindow window;
        window.resize(800, 600);
        QVXMainWindowController::wController().setWindow(&window);
        window.show();
        auto* bravo = qobject_cast<QVXBravoViewController*>(ScreenFactory::create(
            QStringLiteral("QVXBravoViewController"), BravoSetup{QStringLiteral("<i>bob</i>")}));
        // The cast gives null for a missing screen as well as for one of another type.
        QVERIFY(bravo);
        QVXPopupManager::sharedManager().showPopup(bravo);
        QTRY_COMPARE(QVXMainWindowController::wController().currentPopup(), bravo);
        QCOMPARE(bravo->titleLabel()->text(), L(QStringLiteral("Felicitations")));
        QCOMPARE(bravo->messageLabel()->text(),
                 LF(QStringLiteral("DuelWinAgainst"), QStringLiteral("<i>bob</i>")));
        // text() returns the raw string in either format, so only this check shows that the tags
        // in the pseudo appear literally instead of turning bob italic.
        QCOMPARE(bravo->messageLabel()->textFormat(), Qt::PlainText);
        QTest::qWait(30);
        saveScreenshot(&window, QStringLiteral("duel_bravo_800"));
        QTest::mouseClick(bravo->closeBtn(), Qt::LeftButton);
        QTRY_VERIFY(!QVXMainWindowController::wController().currentPopup());
        // The controller was given the address of a stack window, so both singletons are reset
        // before that window is destroyed.
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
    }
};

QTEST_MAIN(TestBravo)
#include "tst_bravo.moc"
