#include "../ui_modes/ModeScreenFixture.h"

#include "ui/federations/QVXMPLicenseEditorViewController.h"
#include "ui/federations/QVXMPTournamentCell.h"
#include "ui/federations/QVXMasterPointsViewController.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/modes/ArchiveListView.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QLabel>
#include <QLineEdit>

using namespace qv;
using namespace qv::test;

// A federation's tournaments on the local server as the player meets them: the real screen and
// session, registration and play through the rows, and a refusal for an outdated client.
class TestFederationTournamentsRoad : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    QVXMasterPointsViewController* open(qint64 category) {
        f.main()->showMastersPoints(category);
        auto* screen = f.shown<QVXMasterPointsViewController>();
        if (!screen || !QTest::qWaitFor([&] { return screen->data() != nullptr; }, 10000))
            return nullptr;
        return screen;
    }
    static void chooseTab(QVXMasterPointsViewController* s, int tab) {
        QTest::mouseClick(s->segmentedControl()->buttonWithIndex(tab), Qt::LeftButton);
    }
    // The row of the tab whose tournament has that id.
    static QVXMPTournamentCell* row(QVXMasterPointsViewController* s, const QString& id) {
        const auto& list =
            s->segmentedControl()->selectedIndex() == 0 ? s->onGoingTournaments() : s->upComingTournaments();
        if (!list)
            return nullptr;
        const int offset =
            s->segmentedControl()->selectedIndex() == 0 && s->data()->instantTournament() ? 1 : 0;
        for (int i = 0; i < list->size(); ++i)
            if (list->at(i)->tourID() == id)
                return qobject_cast<QVXMPTournamentCell*>(s->tableView()->cell(i + offset));
        return nullptr;
    }
    static QVXMPLicenseEditorViewController* editorShown() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* editor = qobject_cast<QVXMPLicenseEditorViewController*>(w);
                editor && editor->isVisible())
                return editor;
        return nullptr;
    }
    GameTableSetup tableShown() {
        if (!QTest::qWaitFor([&] { return dynamic_cast<TableStub*>(f.wc().currentViewController()); }, 5000))
            return {};
        return dynamic_cast<TableStub*>(f.wc().currentViewController())->setup;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(f.startOnMain());
        QVXMasterPointsViewController::registerScreen();
    }
    void cleanup() {
        f.stop();
        ScreenFactory::unregisterScreen(QVXMasterPointsViewController::kScreenClass);
    }

    // The tabs split the book by start; the one ending too soon is left out, the instant one leads.
    void tabsAndScreenshots() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        QCOMPARE(s->segmentedControl()->selectedIndex(), qint64(0));
        QCOMPARE(s->onGoingTournaments()->size(), 3);
        QCOMPARE(s->upComingTournaments()->size(), 5);
        QCOMPARE(s->tableView()->rowCount(), 4);
        QCOMPARE(s->tableView()->rowHeight(0), 130);
        QCOMPARE(s->segmentedControl()->buttonWithIndex(0)->text(), QStringLiteral("Ongoing (4)"));
        QVERIFY(s->timerRunning());
        f.screenshot("federation_ongoing_1280", {1280, 800});
        f.screenshot("federation_ongoing_800", {800, 600});
        chooseTab(s, 1);
        QCOMPARE(s->tableView()->rowCount(), 5);
        QCOMPARE(s->tableView()->objectName(), QStringLiteral("tableView"));
        QCOMPARE(row(s, "FFB-status4")->objectName(), QStringLiteral("MPTournamentCancelledCell"));
        QCOMPARE(s->tableView()->rowHeight(1), 85);
        QVERIFY(row(s, "FFB-special")->band()->isVisible());
        f.screenshot("federation_coming_1280", {1280, 800});
        f.screenshot("federation_coming_800", {800, 600});
        chooseTab(s, 2);
        // The local book holds more than ten: ten rows and the see-more row.
        QTRY_COMPARE(s->tableView()->rowCount(), 11);
        QCOMPARE(s->tableView()->rowHeight(10), 54);
        QCOMPARE(s->tableView()->rowHeight(0), 40);
        f.screenshot("federation_archives_1280", {1280, 800});
        f.screenshot("federation_archives_800", {800, 600});
        // Leaving the screen stops its second-by-second check.
        f.main()->showHome(false);
        QTRY_VERIFY(!s || !s->timerRunning());
    }

    void registerThenUnregister() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        chooseTab(s, 1);
        QVXMPTournamentCell* cell = row(s, "FFB-coming");
        QVERIFY(cell && !cell->badge()->isVisible());
        QTest::mouseClick(cell->button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((cell = row(s, "FFB-coming")) && cell->badge()->isVisible(), 5000);
        QCOMPARE(cell->button()->title(), QStringLiteral("Unregister"));
        QVERIFY(cell->countLabel()->text().startsWith(QStringLiteral("9 registered")));
        QTest::mouseClick(cell->button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((cell = row(s, "FFB-coming")) && !cell->badge()->isVisible(), 5000);
        QVERIFY(cell->countLabel()->text().startsWith(QStringLiteral("8 registered")));
        QVERIFY(!f.wc().popupShown());
    }

    // Registering into a running tournament, or the instant one's Play, sits the player at the table
    // in the federation's own category.
    void playRoads_data() {
        QTest::addColumn<QString>("tourID");
        QTest::newRow("register into a running one") << "FFB-late";
        QTest::newRow("instant") << QString();
    }
    void playRoads() {
        QFETCH(QString, tourID);
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        auto* cell =
            tourID.isEmpty() ? qobject_cast<QVXMPTournamentCell*>(s->tableView()->cell(0)) : row(s, tourID);
        QVERIFY(cell);
        QTest::mouseClick(cell->button(), Qt::LeftButton);
        const GameTableSetup setup = tableShown();
        QVERIFY(setup.deal && setup.tournament);
        QCOMPARE(setup.tournament->categoryID(), qint64(11));
        QVERIFY(!f.local->server().requestsTo("tournament", "playTournamentFederation").isEmpty());
    }

    // A pasted number keeps its digits only; the server gets them and the header shows eight.
    void membershipNumberSaved() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        auto* button = s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"));
        QVERIFY(button && button->isVisible());
        s->editLicense();
        QVXMPLicenseEditorViewController* editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = editorShown()) != nullptr, 5000);
        QVERIFY(!editor->field()->isReadOnly());
        editor->field()->setFocus();
        QTest::keyClicks(editor->field(), QStringLiteral("12a3"));
        QCOMPARE(editor->field()->text(), QStringLiteral("123"));
        QTest::keyClick(editor->field(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(button->title(), QStringLiteral("00000123"), 5000);
        QCOMPARE(f.local->server()
                     .requestsTo("tournament", "setFederationSettings")
                     .last()
                     .json()
                     .value("licence"),
                 QJsonValue("123"));
        f.screenshot("federation_editor_saved_1280", {1280, 800});
    }

    void outdatedClientGoesBack() {
        f.local->server().enqueueAnswer("tournament", "getFederationSummary",
                                        ScriptedAnswer::exception("COMMON_DEPRECATED", "update"));
        f.main()->showMastersPoints(11);
        QTRY_VERIFY_WITH_TIMEOUT(f.wc().popupShown(), 5000);
        auto* popup = qobject_cast<QVXPopupBasic*>(f.wc().currentPopup());
        QVERIFY(popup);
        QCOMPARE(popup->titleLabel()->text(), QStringLiteral("Warning"));
        QVERIFY(f.shown<QVXMasterPointsViewController>());
        QTest::mouseClick(popup->btnArray().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown<QVXMasterPointsViewController>(), 5000);
    }
};

QTEST_MAIN(TestFederationTournamentsRoad)
#include "tst_federationtournamentsroad.moc"
