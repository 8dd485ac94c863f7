/*
 * Builds the claim dialog on its own, without a table, and reads back its size, button texts and
 * trick numbers. Each test sets the deal, the tricks left and the seat before it loads the view,
 * because the buttons depend on all three.
 */
#include "model/Deal.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "shell/ClaimText.h"
#include "ui/game/QVXClaimViewController.h"
#include "ui/kit/QVXRoundedButton.h"

#include <QtTest>

using namespace qv;

class TestClaimDialog : public QObject {
    Q_OBJECT

    // A deal in four spades by South with no card played.
    static DealPtr fourSpadesBySouth() {
        // Seats are numbers here: South, the declarer, is 2, so the dummy opposite is 0 and seat 1
        // defends.
        auto deal = std::make_shared<Deal>();
        Contract contract = Contract::fromWebContract(QStringLiteral("4S-S"));
        deal->setContract(contract);
        deal->setDeclarant(2);
        return deal;
    }

private Q_SLOTS:
    void initTestCase() {
        // Keeps the test off the user's stored settings.
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // One button per number of tricks and Cancel, 43 points apart; a declarer's first button
    // claims every remaining trick, a defender's none.
    void buttons_data() {
        // With five tricks left, the declaring side's first button claims 5 and a defender's
        // claims 0.
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<qint64>("firstClaim");
        QTest::newRow("declarer") << 2ll << 5ll;
        QTest::newRow("dummy") << 0ll << 5ll;
        QTest::newRow("defender") << 1ll << 0ll;
    }
    void buttons() {
        QFETCH(qint64, seat);
        QFETCH(qint64, firstClaim);
        QVXClaimViewController dialog;
        dialog.setDeal(fourSpadesBySouth());
        dialog.setNumRemainingTrick(5);
        dialog.setPlayerOnTable(seat);
        dialog.loadViewIfNeeded();
        QCOMPARE(dialog.height(), 351);
        QCOMPARE(dialog.width(), 250);
        // Five tricks left allow claims of 0 to 5, which is six buttons, and Cancel makes seven.
        QCOMPARE(dialog.buttons().size(), 7);
        QCOMPARE(dialog.buttons().last()->text(), L(QStringLiteral("Cancel")));
        QCOMPARE(dialog.tricksForTag(0), firstClaim);
        const bool declaring = seat == 0 || seat == 2;
        QCOMPARE(dialog.buttons().first()->text(),
                 ClaimText::stringForClaimTrick(firstClaim, dialog.deal(), declaring));
        QCOMPARE(dialog.buttons().at(1)->y() - dialog.buttons().at(0)->y(), 43);
    }

    // Without a contract the claim buttons have no text. The loop stops before the last button,
    // which is Cancel.
    void noContractNoTitles() {
        QVXClaimViewController dialog;
        dialog.setDeal(std::make_shared<Deal>());
        dialog.setNumRemainingTrick(2);
        dialog.setPlayerOnTable(2);
        dialog.loadViewIfNeeded();
        for (qsizetype i = 0; i + 1 < dialog.buttons().size(); ++i)
            QVERIFY(dialog.buttons().at(i)->text().isEmpty());
    }
};

QTEST_MAIN(TestClaimDialog)
#include "tst_claimdialog.moc"
