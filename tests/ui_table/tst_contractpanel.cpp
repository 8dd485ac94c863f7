/*
 * Drives the contract popup, QVXContractSetViewController, against a fake table and a fake shell
 * that record the calls they receive. The tests fill the panel with setContract(), label its
 * buttons as the game table would, then compare button rows, texts and pictures with the expected
 * ones. Other tests run the panel's actions and read both call lists, or grab the contract picture
 * and count its dark pixels. The shell is installed globally, so it has to be in place before a
 * panel is built and is replaced for every test.
 */
#include "CenterFixtures.h"
#include "FakeTable.h"
#include "Screenshot.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/table/QVXContractSetViewController.h"

#include <QLabel>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Action = QVXContractSetViewController::Action;

class TestContractPanel : public QObject {
    Q_OBJECT
    std::shared_ptr<FakeShell> m_shell;
private Q_SLOTS:
    // QtTest runs this before each test function and each data row, so the call list of the shell
    // starts empty and the closePopup counts in actions() cannot include calls from an earlier
    // test.
    void init() {
        m_shell = std::make_shared<FakeShell>();
        TableShell::install(m_shell);
    }
    // Runs after a failed test as well, so no later code reaches the shell of a finished test.
    void cleanup() { TableShell::install(nullptr); }
    void buttons_data();
    void buttons();
    void actions();
    void doubledStrainInSight_data();
    void doubledStrainInSight();
    void gallery();
};

// In `shown`, each character stands for one button row from first to third, and 1 means visible:
// "011" hides the first row and shows the other two.
void TestContractPanel::buttons_data() {
    QTest::addColumn<bool>("passedOut");
    QTest::addColumn<bool>("replay");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QString>("shown"); // rows 1, 2, 3
    QTest::addColumn<QString>("button2");
    QTest::newRow("play") << false << false << false << "010"
                          << "Play";
    QTest::newRow("play, invert") << false << false << true << "010"
                                  << "Play";
    QTest::newRow("replay") << false << true << false << "111"
                            << "Play";
    QTest::newRow("passed out") << true << false << false << "010"
                                << "Close";
    QTest::newRow("passed out, replay") << true << true << false << "011"
                                        << "Continue";
}

void TestContractPanel::buttons() {
    QFETCH(bool, passedOut);
    QFETCH(bool, replay);
    QFETCH(bool, invert);
    QFETCH(QString, shown);
    QFETCH(QString, button2);
    FakeTable table;
    QVXContractSetViewController panel;
    panel.setGameViewController(&table);
    // Level and strain count from zero: Contract(3, 3, 1, 1) is four spades, doubled, by player 1,
    // which is why the picture expected below is fl_4S. The other contract stands for a passed out
    // deal and must give "-" as title and the pass picture.
    const Contract contract = passedOut ? Contract(7, 5, 0, 2) : Contract(3, 3, 1, 1);
    panel.setContract(contract, 0, u'N', invert, replay);
    // What the game table does.
    if (replay)
        panel.configureButton(panel.button1(), QStringLiteral("Restart"), Action::RestartReplay);
    panel.configureButton(panel.button2(), button2, passedOut ? Action::LoadNextScreen : Action::Play);
    if (!replay)
        panel.button3()->hide();
    if (passedOut && replay)
        panel.button1()->show(); // the game table unhides it; it keeps no room
    panel.show();
    // The hidden state is read from the row, not from the button inside it. For a passed out
    // replay button1 has just been shown, yet its row must stay hidden, as "011" says.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(!panel.buttonRow(i)->isHidden(), shown.at(i) == u'1');
    QCOMPARE(panel.button2()->title(), L(button2));
    QCOMPARE(panel.button3()->title(), L(QStringLiteral("Quitter")));
    QCOMPARE(panel.button2()->color(), QVColors::green());
    QCOMPARE(panel.titleLabel()->text(), passedOut
                                             ? QStringLiteral("-")
                                             : Localization::format(L(QStringLiteral("playedBy")),
                                                                    {BridgeUtils::fullStringForPlayer(1)}));
    QCOMPARE(panel.contractView()->face().image(),
             passedOut
                 ? QStringLiteral("fl_") + L(QStringLiteral("bid_pass"), QStringLiteral("LocalizedHelpers"))
                 : QStringLiteral("fl_4S"));
    // isVisible() is true only when the parents are shown too, so these checks depend on the
    // panel.show() above.
    QCOMPARE(panel.messageText()->isVisible(), invert);
    QCOMPARE(panel.invertImage()->isVisible(), invert);
    for (QLabel* letter : panel.seatLetters())
        QCOMPARE(letter->isVisible(), invert);
    if (invert) {
        QCOMPARE(panel.messageText()->text(), L(QStringLiteral("warninginversionnordsud")));
        // At its own size the seat letters stand clear of the picture and the warning is whole.
        panel.resize(panel.sizeHint());
        // The new size may arrive only with later events, so the comparison is retried. The events
        // processed next let the layout place the children before their geometry is read.
        QTRY_COMPARE(panel.size(), panel.sizeHint());
        QCoreApplication::processEvents();
        // geometry() is relative to the parent widget, so the overlap test below holds as long as
        // the picture and the letters share a parent.
        const QRect picture = panel.invertImage()->geometry();
        for (QLabel* letter : panel.seatLetters())
            QVERIFY2(!letter->geometry().intersects(picture), qPrintable(letter->text()));
        QLabel* message = panel.messageText();
        // heightForWidth() gives the height the wrapped text needs at the current width; a lower
        // label would cut off its last lines.
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
    }
    // Filled twice: styled from scratch.
    panel.setContract(Contract(2, 4, 0, 0), 0, u'N', !invert, true);
    // The second filling flips `invert`, so a warning or picture left over from the first one is
    // noticed in both directions.
    QCOMPARE(panel.messageText()->isVisible(), !invert);
    QCOMPARE(panel.button3()->title(), L(QStringLiteral("Quitter")));
}

// Calls each action directly, without clicks, and checks the order in which the table hears of
// them. Contract(2, 4, 0, 0) reaches it as "3N": level 2 counts from zero and strain 4 is no
// trump.
void TestContractPanel::actions() {
    FakeTable table;
    QVXContractSetViewController panel;
    panel.setGameViewController(&table);
    panel.setContract(Contract(2, 4, 0, 0), 0, u'N', false, true);
    panel.play();
    panel.loadNextScreen();
    panel.restartReplay();
    panel.forfaitDeal();
    panel.close();
    QCOMPARE(table.calls,
             QStringList({"endBids 3N", "loadNextScreen", "restartReplay", "forfaitDeal", "close"}));
    // Five actions ran but only four closings are expected, so one of them must leave the shell's
    // popup alone.
    QCOMPARE(m_shell->calls.count(QStringLiteral("closePopup")), 4);
    // Without a game table the popup still closes.
    panel.setGameViewController(nullptr);
    panel.play();
    QCOMPARE(m_shell->calls.count(QStringLiteral("closePopup")), 5);
}

namespace {

// Dark ink in the right half of a contract picture, where its strain stands.
int strainInk(QWidget* view) {
    // The picture is grabbed as pixels, and one counts as ink when red, green and blue are all
    // below 90; a bright red or green mark therefore adds nothing. Counts are comparable only
    // between views of equal size.
    const QImage image = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() < 90 && c.green() < 90 && c.blue() < 90;
        }
    return count;
}

} // namespace

// The doubling mark leaves the strain of the contract readable.
void TestContractPanel::doubledStrainInSight_data() {
    // Both contracts are in black suits, whose dark symbols strainInk() can count.
    QTest::addColumn<int>("strain");
    QTest::addColumn<int>("doubling");
    QTest::newRow("4C doubled") << 0 << 1;
    QTest::newRow("4S redoubled") << 3 << 2;
}

void TestContractPanel::doubledStrainInSight() {
    QFETCH(int, strain);
    QFETCH(int, doubling);
    QVXContractSetViewController plain;
    QVXContractSetViewController doubled;
    plain.setContract(Contract(3, strain, 0, 1), 0, u'N', false, false);
    doubled.setContract(Contract(3, strain, doubling, 1), 0, u'N', false, false);
    plain.show();
    doubled.show();
    // The width is awaited because a view that is not laid out yet would give a meaningless
    // picture. Equal sizes are then required so that the two pixel counts can be compared.
    QTRY_VERIFY(doubled.contractView()->width() > 20);
    QCOMPARE(doubled.contractView()->size(), plain.contractView()->size());
    const int whole = strainInk(plain.contractView());
    // Without this check a blank picture would pass, since 0 * 3 >= 0 * 2 holds.
    QVERIFY(whole > 0);
    const int shown = strainInk(doubled.contractView());
    // At least two thirds of the ink must remain, written without a division: with 300 dark pixels
    // in the plain picture, the doubled one needs 200.
    QVERIFY2(shown * 3 >= whole * 2, qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(whole)));
}

void TestContractPanel::gallery() {
    // An unset or empty variable skips the test, so ordinary runs write no pictures.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    for (bool invert : {false, true}) {
        QVXContractSetViewController panel;
        panel.setContract(Contract(3, 2, 1, 2), 0, u'N', invert, true);
        panel.configureButton(panel.button1(), QStringLiteral("Restart"), Action::RestartReplay);
        panel.configureButton(panel.button2(), QStringLiteral("Play"), Action::Play);
        panel.resize(panel.sizeHint());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        test::saveScreenshot(&panel, invert ? QStringLiteral("contract_panel_invert")
                                            : QStringLiteral("contract_panel"));
    }
}

QTEST_MAIN(TestContractPanel)
#include "tst_contractpanel.moc"
