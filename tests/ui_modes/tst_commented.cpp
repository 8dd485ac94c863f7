#include "ModeScreenFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "services/LocalModeRoutes.h"

#include "ui/kit/QVXRoundedButton.h"
#include "ui/modes/QVXAuthorViewController.h"
#include "ui/modes/QVXCommentedDealsRowView.h"
#include "ui/modes/QVXCommentedDealsViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

class TestCommented : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    static QVXCommentedDealsRowView* rowView(QVXCommentedDealsViewController* screen, int row) {
        return qobject_cast<QVXCommentedDealsRowView*>(screen->tableView()->cellWidget(row, 0));
    }
    QVXAuthorViewController* author(QVXCommentedDealsViewController* screen) {
        return qobject_cast<QVXAuthorViewController*>(screen->authorVC());
    }
    // The screen asks again, as it does each time it is shown.
    void showAgain(QVXCommentedDealsViewController* screen) {
        const qsizetype before = f.local->server().requestsTo("tournament", "listAuthorComments").size();
        screen->viewWillAppear();
        QTRY_COMPARE_WITH_TIMEOUT(f.local->server().requestsTo("tournament", "listAuthorComments").size(),
                                  before + 1, 5000);
        QTest::qWait(20);
    }

private Q_SLOTS:
    void init() {
        QVERIFY(f.start());
        QVXCommentedDealsViewController::registerScreen();
        QVXAuthorViewController::registerScreen();
    }
    void cleanup() {
        f.stop();
        ScreenFactory::unregisterScreen(QVXCommentedDealsViewController::kScreenClass);
        ScreenFactory::unregisterScreen(AuthorScreen::kScreenClass);
    }

    // The three authors of the local server: the first selected and shown, badges for those with a
    // tournament, avatars fetched from the server's own host; an author is played from the pane.
    void authorsFromTheLocalServer() {
        auto* screen = qobject_cast<QVXCommentedDealsViewController*>(
            ScreenFactory::create(QVXCommentedDealsViewController::kScreenClass));
        QVERIFY(!UserDefaults::standard().boolForKey(QVXCommentedDealsViewController::kNewFlag));
        f.show(screen);
        QVERIFY(UserDefaults::standard().boolForKey(QVXCommentedDealsViewController::kNewFlag));
        QTRY_COMPARE_WITH_TIMEOUT(screen->tableView()->rowCount(), 3, 5000);
        QVERIFY(author(screen));
        QCOMPARE(author(screen)->nameLabel()->text(), QStringLiteral("Marion Leclerc"));
        QCOMPARE(screen->idxSelectedRow(), 0);
        for (int row = 0; row < 3; ++row) {
            QVXCommentedDealsCellView* cell = rowView(screen, row)->cell();
            QCOMPARE(rowView(screen, row)->selectedRow(), row == 0);
            QCOMPARE(cell->badge()->isVisibleTo(cell), row < 2);
            QCOMPARE(cell->badgeWidth(), row < 2 ? 20 : 0);
            QCOMPARE(cell->arrowWidth(), row == 0 ? 30 : 5);
            QCOMPARE(cell->drawSeparator(), row < 2);
        }
        const auto avatarAsked = [this] {
            for (const RecordedRequest& r : f.local->server().requests())
                if (r.method == QLatin1String("GET") && r.path == QLatin1String("/authors/A1/avatar.png"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(avatarAsked(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !author(screen)->archivesList()->findItems(QStringLiteral("*"), Qt::MatchWildcard).isEmpty(),
            5000);
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("commented_1280x800"));
        f.window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("commented_800x600"));

        QTest::mouseClick(author(screen)->playButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        const auto sent = f.local->server().requestsTo("tournament", "playTournamentCommented");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("authorID").toString(), QStringLiteral("A1"));
    }

    // The selected author survives showings; a shorter list that loses it selects nothing and
    // empties the pane; the author pane is made once.
    void selectionAcrossShowings() {
        auto* screen = new QVXCommentedDealsViewController;
        f.show(screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->tableView()->rowCount(), 3, 5000);
        QVXViewController* pane = screen->authorVC();
        screen->selectItem(2);
        QCOMPARE(screen->idxSelectedRow(), 2);
        QCOMPARE(author(screen)->nameLabel()->text(), QStringLiteral("Lucia Ferri"));
        QVERIFY(rowView(screen, 2)->selectedRow());
        QVERIFY(!rowView(screen, 0)->selectedRow());

        showAgain(screen);
        QCOMPARE(screen->idxSelectedRow(), 2);
        QCOMPARE(author(screen)->nameLabel()->text(), QStringLiteral("Lucia Ferri"));
        QCOMPARE(screen->authorVC(), pane);

        QJsonArray two = LocalModeRoutes::authors();
        two.removeLast();
        f.local->server().enqueueAnswer("tournament", "listAuthorComments",
                                        ScriptedAnswer::data(QJsonObject{{"authors", two}}));
        showAgain(screen);
        QCOMPARE(screen->tableView()->rowCount(), 2);
        QVERIFY(screen->tableView()->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!screen->authorVC()->isVisibleTo(screen));

        // A failure keeps the list.
        f.local->server().enqueueAnswer("tournament", "listAuthorComments",
                                        ScriptedAnswer::exception("COMMON_INTERNAL", "down"));
        showAgain(screen);
        QCOMPARE(screen->tableView()->rowCount(), 2);
        QTest::mouseClick(
            screen->tableView()->viewport(), Qt::LeftButton, {},
            screen->tableView()->visualRect(screen->tableView()->model()->index(1, 0)).center());
        QCOMPARE(screen->idxSelectedRow(), 1);
        QVERIFY(screen->authorVC()->isVisibleTo(screen));
        QCOMPARE(screen->authorVC(), pane);
    }

    // Avatars come from the client's own scheme and host; the server's path cannot reach the host.
    void avatarAddress_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local") << "http://"
                               << "authors/A1/avatar.png"
                               << "http://127.0.0.1:8080/authors/A1/avatar.png";
        QTest::newRow("service") << "https://"
                                 << "authors/A1/avatar.png"
                                 << "https://127.0.0.1:8080/authors/A1/avatar.png";
        QTest::newRow("authority in the path") << "https://"
                                               << "@evil.example/x.png"
                                               << "https://127.0.0.1:8080/@evil.example/x.png";
        QTest::newRow("query in the path") << "https://"
                                           << "a.png?x=1#y"
                                           << "https://127.0.0.1:8080/a.png%3Fx=1%23y";
        QTest::newRow("no scheme") << ""
                                   << "a.png"
                                   << "";
    }
    void avatarAddress() {
        QFETCH(QString, protocol);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(
            QVXCommentedDealsViewController::avatarAddress(protocol, QStringLiteral("127.0.0.1:8080"), path),
            expected);
    }
};

QTEST_MAIN(TestCommented)
#include "tst_commented.moc"
