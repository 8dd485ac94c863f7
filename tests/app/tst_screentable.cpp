#include "../ui_account/AccountRoadFixture.h"
#include "AppScreens.h"
#include "LocalTestAccounts.h"
#include "TableWiring.h"

#include "session/QVCore.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ScreenNavigation.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Warnings and criticals logged while a row runs; each is also passed on to QtTest.
QStringList g_logged;
QtMessageHandler g_testHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The offscreen platform's own limits (raising a window, a web page's GPU) are not the screens'.
    const bool platformLimit = text.startsWith(QLatin1String("This plugin does not support")) ||
                               text.startsWith(QLatin1String("No suitable graphics backend found"));
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !platformLimit)
        g_logged << text;
    if (g_testHandler)
        g_testHandler(type, context, text);
}

// The screens the application shows as the window's own screen rather than inside the main one.
const QStringList kWindowScreens{
    QStringLiteral("GameViewControllerX"),        QStringLiteral("QVXIntroViewController"),
    QStringLiteral("QVXLinPlayerViewController"), QStringLiteral("QVXMainViewController"),
    QStringLiteral("QVXReconnectViewController"), QStringLiteral("QVXSignInViewController"),
    QStringLiteral("QVXStartupViewController"),
};

// Screens that cannot open from a default set-up in this fixture, with the reason.
const QHash<QString, const char*> kExceptions{
    // Both answer a player without a team with a popup of their own over them.
    {QStringLiteral("QVXEditTeamDescriptionViewController"), "needs the player's team"},
    {QStringLiteral("QVXTeamManageViewController"), "needs the player's team"},
    // Their server answers a default championship period with an error popup over them.
    {QStringLiteral("QVXTeamRankingViewController"), "needs a championship period"},
    {QStringLiteral("QVXTeamTourViewController"), "needs a championship period"},
};

ScreenPlace placeFor(const QString& screenClass) {
    if (kWindowScreens.contains(screenClass))
        return ScreenPlace::window();
    if (screenClass.contains(QLatin1String("Popup")))
        return ScreenPlace::popup();
    return ScreenPlace::content();
}

} // namespace

// Every screen the application registers, opened through the navigation road with its default
// set-up in the signed-in window of the local server, shown and closed again without a warning.
class TestScreenTable : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;

    static QVXMainWindowController& window() { return QVXMainWindowController::wController(); }

private Q_SLOTS:
    void initTestCase() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        registerAppScreens();
        installTableWiring();
        f->shell.setGameTableMaker([](const GameTableSetup& setup) {
            return GameViewControllerX::fromSetup(setup, TableServices(QVCore::sharedCore()));
        });
        auto signedIn = std::make_shared<std::optional<bool>>();
        QVCore::sharedCore().connect(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword, false,
                                     [signedIn](bool success, const ErrorPtr&) { *signedIn = success; });
        QTRY_VERIFY_WITH_TIMEOUT(signedIn->has_value(), 30000);
        QVERIFY(**signedIn);
        g_testHandler = qInstallMessageHandler(recordMessage);
    }
    void cleanupTestCase() {
        qInstallMessageHandler(g_testHandler);
        g_testHandler = nullptr;
        f.reset();
    }

    // Each row starts on the home of the signed-in main screen, nothing over it.
    void init() {
        window().closePopover();
        window().closePopup(true);
        window().showMain();
        MainScreen* main = mainScreen();
        QVERIFY(main);
        main->showHome(false);
        QTRY_COMPARE_WITH_TIMEOUT(window().activityHolds(), 0, 30000);
        // The news of the day greets the first home; it is put away.
        window().closePopup(true);
        g_logged.clear();
    }

    void openShowClose_data() {
        QTest::addColumn<QString>("screenClass");
        // The registry itself: a screen registered later has its row without a line here.
        const QStringList names = ScreenFactory::screenClasses();
        QVERIFY(names.contains(QStringLiteral("QVXSettingsViewController")));
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void openShowClose() {
        QFETCH(QString, screenClass);
        if (const char* reason = kExceptions.value(screenClass))
            QSKIP(reason);
        ScreenNavigation& navigation = ScreenNavigation::shared();
        QPointer<QVXViewController> screen = navigation.open(screenClass, placeFor(screenClass));
        QVERIFY(screen);
        QCOMPARE(screen->screenClass(), screenClass);
        QCOMPARE(navigation.current(), screen.data());
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->isVisible(), 10000);
        // What it asked of the server on opening is answered while it is shown.
        QTRY_COMPARE_WITH_TIMEOUT(window().activityHolds(), 0, 30000);

        navigation.close(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen || !screen->isVisible(), 10000);
        QVERIFY(navigation.current() != screen.data());
        QTRY_COMPARE_WITH_TIMEOUT(window().activityHolds(), 0, 30000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(g_logged.isEmpty(), qPrintable(g_logged.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv) {
    // As the application starts: the web pages' engine shares its contexts and draws without a GPU.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestScreenTable test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screentable.moc"
