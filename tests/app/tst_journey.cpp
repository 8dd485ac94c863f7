#include "../ui_account/AccountRoadFixture.h"
#include "AppScreens.h"
#include "Screenshot.h"
#include "TableWiring.h"

#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/results/QVXRankingsViewController.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainViewController.h"

using namespace qv;
using namespace qv::test;

namespace {

QString contentClass() {
    MainScreen* main = mainScreen();
    QVXViewController* current = main ? main->getCurrentViewController() : nullptr;
    return current ? current->screenClass() : QString();
}

} // namespace

// The screens a newcomer goes through, registered and wired as the application does, against the
// local server: start-up, sign-in, home, rankings, the card table and back to the main screen.
class TestJourney : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;

private Q_SLOTS:
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        registerAppScreens();
        installTableWiring();
        f->shell.setGameTableMaker(
            [](const GameTableSetup& setup) { return GameViewControllerX::fromSetup(setup); });
    }
    void cleanup() { f.reset(); }

    void newcomerReachesHomeRankingsAndTable() {
        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), QStringLiteral("QVXIntroViewController"));
        QTest::mouseClick(f->current<QVXIntroViewController>()->btn1(), Qt::LeftButton);
        auto* signIn = f->current<QVXSignInViewController>();
        QVERIFY(signIn);
        QTest::keyClicks(signIn->mailTxtField(), LocalTestAccounts::kPseudo);
        QTest::keyClicks(signIn->passwordTxtField(), LocalTestAccounts::kPassword);
        QTest::keyClick(signIn->passwordTxtField(), Qt::Key_Return);

        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 5000);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));
        saveScreenshot(f->window.get(), QStringLiteral("journey_home"));

        mainScreen()->showRankings(false);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXRankingsViewController"));
        QTRY_VERIFY_WITH_TIMEOUT(!f->local.server()
                                      .requestsTo(QStringLiteral("result"), QStringLiteral("getMainRanking"))
                                      .isEmpty(),
                                 5000);
        mainScreen()->showPrevious();
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        mainScreen()->showTraining();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), GameViewControllerX::kScreenClass, 5000);
        auto* table = f->current<GameViewControllerX>();
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->gameID().has_value(), 5000);
        saveScreenshot(f->window.get(), QStringLiteral("journey_table"));

        // Leaving the table brings the signed-in main screen back.
        table->close();
        QTRY_COMPARE(f->currentClass(), QStringLiteral("QVXMainViewController"));
    }
};

QTEST_MAIN(TestJourney)
#include "tst_journey.moc"
