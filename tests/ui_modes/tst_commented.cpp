/*
 * Drives the list of comment authors and the pane of a single author as live widgets, with the
 * fixture's local server answering and recording their requests. Tests of the list show its
 * controller and reach the pane through it. Tests of the pane alone either put it in the main
 * screen with authorOnMain(), where the screens it opens are stubs, or give it a bare parent of
 * fixed size to measure its layout. Input is mostly JSON rows built by the helpers and turned into
 * data with fromDictionary(). Answers and layout arrive through the event loop, so a test has to
 * wait with a QTRY_ macro before it reads what depends on them.
 */
#include "ModeScreenFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "services/LocalModeRoutes.h"

#include "platform/Localization.h"
#include "records/TournamentArchive.h"
#include "ui/kit/AttributedLabel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/QVXAuthorViewController.h"
#include "ui/modes/QVXCommentedDealsRowView.h"
#include "ui/modes/QVXCommentedDealsViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ScreenFactory.h"

#include <QAbstractScrollArea>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// One object serves the whole run, so the fixture member outlives each test; init() and cleanup()
// have to bring it up and down around each one. Qt Test finds the private slots through the
// meta-object and pairs a slot with the one of the same name ending in _data, which supplies its
// rows.
class TestCommented : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    // Column 0 holds the row's widget. The result is null when the row has no such widget, and
    // callers use it unchecked, so they first wait for the row count they expect.
    static QVXCommentedDealsRowView* rowView(QVXCommentedDealsViewController* screen, int row) {
        return qobject_cast<QVXCommentedDealsRowView*>(screen->tableView()->cellWidget(row, 0));
    }
    // Null while the screen has no author pane or one of another class.
    QVXAuthorViewController* author(QVXCommentedDealsViewController* screen) {
        return qobject_cast<QVXAuthorViewController*>(screen->authorVC());
    }
    // The screen asks again, as it does each time it is shown.
    void showAgain(QVXCommentedDealsViewController* screen) {
        // The server's log keeps growing, so the count is taken before the showing and compared
        // with itself plus one. A fixed number would depend on how often the test had already
        // shown the screen.
        const qsizetype before = f.local->server().requestsTo("tournament", "listAuthorComments").size();
        screen->viewWillAppear();
        QTRY_COMPARE_WITH_TIMEOUT(f.local->server().requestsTo("tournament", "listAuthorComments").size(),
                                  before + 1, 5000);
        // The screen holds the overlay until its answer is in.
        QTRY_COMPARE_WITH_TIMEOUT(f.wc().activityHolds(), 0, 5000);
    }

    // The author screen alone in the main screen, the screens it opens stood in for.
    QVXAuthorViewController* authorOnMain(const QJsonObject& row) {
        QVXMainViewController::registerScreens();
        DealResultStub::install();
        ScreenFactory::registerScreen<CategorySetup>(QStringLiteral("QVXArchiveViewController"),
                                                     [](const CategorySetup&) { return new ArchiveStub; });
        f.window->resize(1280, 800);
        f.window->show();
        f.wc().showMain();
        auto* screen =
            qobject_cast<QVXAuthorViewController*>(ScreenFactory::create(AuthorScreen::kScreenClass));
        // QVERIFY returns without a value and so can't be used in a function that returns a
        // pointer. Failure is reported as null instead, and callers check it before going on.
        if (!screen || !ModeScreenFixture::main())
            return nullptr;
        ModeScreenFixture::main()->showViewController(screen);
        screen->setData(AuthorComments::fromDictionary(row));
        return screen;
    }
    // The name occurs twice in the description, first at offset 11, which figures() relies on. The
    // "tournament" key is left out altogether when the argument is empty: that is how a row says
    // that no tournament is under way.
    static QJsonObject authorRow(qint64 total, qint64 played, const QJsonObject& tournament = {}) {
        QJsonObject row{{"authorID", "A2"},
                        {"name", "Peter Holm"},
                        {"description", "Since 1990 Peter Holm plays; Peter Holm writes."},
                        {"commentsLang", "English"},
                        {"commentsLangCode", "EN"},
                        {"nbTournamentTotal", total},
                        {"nbTournamentPlayed", played},
                        {"resultType", 2}};
        if (!tournament.isEmpty())
            row.insert("tournament", tournament);
        return row;
    }
    // Four deals, of which the first dealsPlayed count as played. With 0 the tournament is begun
    // but has no result to show yet; with 1 the last played deal is "A2-D1".
    static QJsonObject tournament(qint64 dealsPlayed) {
        return QJsonObject{{"tourIDstr", "A2"},
                           {"categoryID", 9},
                           {"countDeal", 4},
                           {"arrayDealIDstr", QJsonArray{"A2-D1", "A2-D2", "A2-D3", "A2-D4"}},
                           {"resultPlayer", QJsonObject{{"nbDealPlayed", dealsPlayed}}}};
    }
    // The total is given apart from the count, so a page can say that the server holds more than
    // it carries, as page(12, 10) does. The first three rows differ on purpose: row 0 has no rank
    // (-1), row 1 is unfinished and row 2 has no played deals. A test that needs one of them must
    // ask for enough rows. Dates go up by one day per row.
    static Archives page(qint64 totalSize, int count) {
        QList<TournamentArchivePtr> list;
        for (int i = 0; i < count; ++i)
            list << TournamentArchive::dataWithDictionary(
                QJsonObject{{"date", 1765000000000LL + i * 86400000LL},
                            {"rank", i == 0 ? -1 : i},
                            {"nbPlayers", 1234},
                            {"result", 0.5},
                            {"resultType", 1},
                            {"finished", i != 1},
                            {"listPlayedDeals", i == 2 ? QJsonArray() : QJsonArray{"A2-D1", "A2-D2"}}});
        Archives archives;
        archives.setTotalSize(totalSize);
        archives.setArchives(list);
        return archives;
    }

private Q_SLOTS:
    // Expected texts such as "1,234 / 1,234" need a comma as group separator, so the default
    // locale is fixed once before any test, whatever the machine's own settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs before each row of a data-driven test as well as before each plain test, so each row
    // starts with a freshly started fixture.
    void init() {
        QVERIFY(f.start());
        QVXCommentedDealsViewController::registerScreen();
        QVXAuthorViewController::registerScreen();
    }
    // Takes back the registrations of init() and also those of authorOnMain(), whether or not the
    // test called it. Otherwise a stub could still be registered when the next test starts.
    void cleanup() {
        f.stop();
        ScreenFactory::unregisterScreen(QVXCommentedDealsViewController::kScreenClass);
        ScreenFactory::unregisterScreen(AuthorScreen::kScreenClass);
        DealResultStub::uninstall();
        ScreenFactory::unregisterScreen(QStringLiteral("QVXArchiveViewController"));
    }

    // The three authors of the local server: the first selected and shown, no badge for a new
    // player, avatars fetched from the server's own host, column legends that read on the pane; an
    // author is played from the pane.
    void authorsFromTheLocalServer() {
        // Created by name through the factory, so the registration made in init() is exercised
        // too; the other tests of the list construct the controller directly.
        auto* screen = qobject_cast<QVXCommentedDealsViewController*>(
            ScreenFactory::create(QVXCommentedDealsViewController::kScreenClass));
        // The flag has to be unset before the showing and set after it, so this test depends on
        // starting with user defaults in which the list has never been shown.
        QVERIFY(!UserDefaults::standard().boolForKey(QVXCommentedDealsViewController::kNewFlag));
        f.show(screen);
        QVERIFY(UserDefaults::standard().boolForKey(QVXCommentedDealsViewController::kNewFlag));
        // The rows come with the server's answer. Everything read below, the selected author
        // included, depends on this wait.
        QTRY_COMPARE_WITH_TIMEOUT(screen->tableView()->rowCount(), 3, 5000);
        QVERIFY(author(screen));
        QCOMPARE(author(screen)->nameLabel()->text(), QStringLiteral("Marion Leclerc"));
        QCOMPARE(screen->idxSelectedRow(), 0);
        for (int row = 0; row < 3; ++row) {
            QVXCommentedDealsCellView* cell = rowView(screen, row)->cell();
            QCOMPARE(rowView(screen, row)->selectedRow(), row == 0);
            // A new player has begun none of their tournaments.
            QVERIFY(!cell->badge()->isVisibleTo(cell));
            QCOMPARE(cell->badgeWidth(), 0);
            // The selected row has the wide arrow, 30, and the others 5. Separators lie between
            // rows only, so of three rows the last draws none.
            QCOMPARE(cell->arrowWidth(), row == 0 ? 30 : 5);
            QCOMPARE(cell->drawSeparator(), row < 2);
        }
        // The avatar is fetched by a plain GET that can fall anywhere among the other requests, so
        // the whole log is searched by method and path.
        const auto avatarAsked = [this] {
            for (const RecordedRequest& r : f.local->server().requests())
                if (r.method == QLatin1String("GET") && r.path == QLatin1String("/authors/A1/avatar.png"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(avatarAsked(), 5000);
        // archives() has no value until the author's page of archives has been answered. The
        // events still pending are then run, so the legends and the screenshot are taken from the
        // filled pane.
        QTRY_VERIFY_WITH_TIMEOUT(author(screen)->archives().has_value(), 5000);
        QCoreApplication::processEvents();
        // Compared with an empty string rather than tested as a condition, so a failure prints
        // what the helper returned.
        QCOMPARE(faintLegends(author(screen)), QString());
        saveScreenshot(f.window.get(), QStringLiteral("commented_1280x800"));
        f.window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("commented_800x600"));

        QTest::mouseClick(author(screen)->playButton(), Qt::LeftButton);
        // A new tournament in French, asked in English: the player confirms first.
        const auto popup = [] {
            // Asked afresh at each use instead of being kept in a variable, because the popup goes
            // away once it is answered.
            return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
        };
        QTRY_VERIFY(popup());
        // The button is looked for by its title in both lists, so the test does not depend on
        // which of them holds it. The loop stops straight after the click, which may close the
        // popup and take its buttons with it.
        for (QVXRoundedButton* b : popup()->btnArray() + popup()->btnStaticArray())
            if (b->title() == L("Continue")) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
        // The table comes up only after the request has been sent and answered, so from here the
        // log can be read without waiting.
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
        // Kept to compare with later: the pane must be the same object after a second showing,
        // after being hidden and after being shown again.
        QVXViewController* pane = screen->authorVC();
        // The last of the three authors is chosen so that removing the last entry further down is
        // exactly what loses the selection.
        screen->selectItem(2);
        QCOMPARE(screen->idxSelectedRow(), 2);
        QCOMPARE(author(screen)->nameLabel()->text(), QStringLiteral("Lucia Ferri"));
        QVERIFY(rowView(screen, 2)->selectedRow());
        QVERIFY(!rowView(screen, 0)->selectedRow());

        // The server gives the same three authors again, so the reload alone must not move the
        // selection back to the first row, where a first showing puts it.
        showAgain(screen);
        QCOMPARE(screen->idxSelectedRow(), 2);
        QCOMPARE(author(screen)->nameLabel()->text(), QStringLiteral("Lucia Ferri"));
        QCOMPARE(screen->authorVC(), pane);

        QJsonArray two = LocalModeRoutes::authors();
        two.removeLast();
        // The author whose tournament is under way is marked.
        QJsonObject begun = two.at(1).toObject();
        begun.insert("tournament", QJsonObject{{"tourIDstr", "A2"},
                                               {"categoryID", 9},
                                               {"countDeal", 4},
                                               {"currentDealIndex", 2},
                                               {"resultType", 2},
                                               {"resultPlayer", QJsonObject{{"nbDealPlayed", 1}}}});
        two.replace(1, begun);
        // Queued before the showing, whose request is the one that takes it. The author at index 1
        // is the only one with a tournament, hence the badge, 20 wide, on row 1 alone.
        f.local->server().enqueueAnswer("tournament", "listAuthorComments",
                                        ScriptedAnswer::data(QJsonObject{{"authors", two}}));
        showAgain(screen);
        QCOMPARE(screen->tableView()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            QVXCommentedDealsCellView* cell = rowView(screen, row)->cell();
            QCOMPARE(cell->badge()->isVisibleTo(cell), row == 1);
            QCOMPARE(cell->badgeWidth(), row == 1 ? 20 : 0);
        }
        // Both halves are checked: the table has no selected row, and the pane is hidden.
        // isVisibleTo() looks at the pane's state relative to the screen, so the result does not
        // depend on whether the window itself is visible.
        QVERIFY(screen->tableView()->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!screen->authorVC()->isVisibleTo(screen));

        // A failure keeps the list.
        f.local->server().enqueueAnswer("tournament", "listAuthorComments",
                                        ScriptedAnswer::exception("COMMON_INTERNAL", "down"));
        showAgain(screen);
        QCOMPARE(screen->tableView()->rowCount(), 2);
        // visualRect() is in the viewport's coordinates, so the click is sent to the viewport and
        // not to the table. It reaches the viewport directly, past any widget in the cell; clicks
        // on the row's own parts are the matter of the next test.
        QTest::mouseClick(
            screen->tableView()->viewport(), Qt::LeftButton, {},
            screen->tableView()->visualRect(screen->tableView()->model()->index(1, 0)).center());
        QCOMPARE(screen->idxSelectedRow(), 1);
        QVERIFY(screen->authorVC()->isVisibleTo(screen));
        QCOMPARE(screen->authorVC(), pane);
    }

    // A click anywhere on an author's row, delivered by the window to what lies under the pointer
    // as a pointer's is, shows that author: no part of the row keeps the press to itself.
    void rowClickedOnItsParts_data() {
        // "part" is the object name of a child of the cell. Rows 1 and 2 are used because row 0 is
        // selected from the start, so a click that did nothing would go unnoticed there.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("name");
        QTest::newRow("the name") << 1 << "name"
                                  << "Peter Holm";
        QTest::newRow("the avatar") << 2 << "avatar"
                                    << "Lucia Ferri";
        QTest::newRow("the flag") << 1 << "flag"
                                  << "Peter Holm";
    }
    void rowClickedOnItsParts() {
        QFETCH(int, row);
        QFETCH(QString, part);
        QFETCH(QString, name);
        auto* screen = new QVXCommentedDealsViewController;
        f.show(screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->tableView()->rowCount(), 3, 5000);
        // The click goes in through the window, so an overlay still in place would lie between it
        // and the row.
        QTRY_COMPARE_WITH_TIMEOUT(f.wc().activityHolds(), 0, 5000);
        QWidget* target = rowView(screen, row)->cell()->findChild<QWidget*>(part);
        QVERIFY(target);
        QWidget* top = screen->window();
        // Clicking the QWindow lets Qt work out which widget lies under the point. The overload
        // that takes a widget would hand it the event directly and could not show that another
        // part keeps the press. The point therefore has to be mapped to the top-level window.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(top, target->rect().center()));
        QTRY_COMPARE_WITH_TIMEOUT(screen->idxSelectedRow(), qint64(row), 5000);
        QCOMPARE(author(screen)->nameLabel()->text(), name);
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
        // "?" and "#" are encoded as %3F and %23. Left as they are, they would end the path and
        // start a query and a fragment.
        QTest::newRow("query in the path") << "https://"
                                           << "a.png?x=1#y"
                                           << "https://127.0.0.1:8080/a.png%3Fx=1%23y";
        // Without a scheme no address is built at all: the result is empty, not a relative one.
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

    // The pane of a window of 800 beside the menu and the list of authors: the name still reads
    // whole on the band, beside the picture.
    void nameInANarrowPane() {
        QJsonObject row = authorRow(5, 2);
        // insert() replaces the value under an existing key. This name is longer than the helper's
        // "Peter Holm" and so asks more of a narrow band.
        row.insert("name", "Marion Leclerc");
        auto* screen =
            qobject_cast<QVXAuthorViewController*>(ScreenFactory::create(AuthorScreen::kScreenClass));
        QVERIFY(screen);
        // Held by a pane of that width, as the split view holds it: its own minimum does not widen it.
        QWidget pane;
        pane.resize(285, 600);
        // The stack widget becomes the screen's owner and deletes it when the test ends. Parenting
        // comes before pane.show() because a child is shown along with its parent, while one added
        // later would have to be shown by itself.
        screen->setParent(&pane);
        screen->setData(AuthorComments::fromDictionary(row));
        screen->setGeometry(pane.rect());
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QLabel* name = screen->nameLabel();
        QCOMPARE(name->text(), QStringLiteral("Marion Leclerc"));
        // The text is wrapped at the label's present width, with 1000 as ample height. A word too
        // long to wrap shows up as a width beyond the room, too many lines as a height beyond it.
        // The last condition catches a label that is wide enough but runs past the pane's edge.
        const auto fits = [name, &pane] {
            const QRect room = name->contentsRect();
            const QRect needed = name->fontMetrics().boundingRect(QRect(QPoint(), QSize(room.width(), 1000)),
                                                                  int(Qt::TextWordWrap), name->text());
            return needed.width() <= room.width() && needed.height() <= room.height() &&
                   name->mapTo(&pane, name->contentsRect().topLeft()).x() + needed.width() <= pane.width();
        };
        QTRY_VERIFY_WITH_TIMEOUT(fits(), 5000);
    }

    // The pane of a window of 800 × 600: the presentation is read whole, on the band or by
    // scrolling it, a long one as a short one, and the figures and the play button below it too.
    // How the three text columns share the row: evenly, a column whose text needs more keeps it,
    // and a row too narrow for all gives each a share of its need.
    void columnWidths_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("needs");
        QTest::addColumn<QList<int>>("widths");
        // 300 / 3 = 100 covers the largest need, 60, so all three stay even.
        QTest::newRow("even") << 300 << QList<int>{40, 50, 60} << QList<int>{100, 100, 100};
        // An even share is 67, so the column needing 92 keeps 92. The other two would get 110 / 2
        // = 55, which is short of 60, so that one keeps its need as well and the middle column
        // takes the remaining 50. Settling one column can thus unsettle another.
        QTest::newRow("rank needs more") << 202 << QList<int>{60, 20, 92} << QList<int>{60, 50, 92};
        QTest::newRow("two need more") << 200 << QList<int>{80, 20, 90} << QList<int>{80, 30, 90};
        // The needs add up to exactly 150: each column gets its own and nothing is shared out or
        // scaled down.
        QTest::newRow("exactly") << 150 << QList<int>{50, 40, 60} << QList<int>{50, 40, 60};
        // The needs add up to 200 for 100 available, so each column gets half of what it needs.
        QTest::newRow("too narrow") << 100 << QList<int>{50, 50, 100} << QList<int>{25, 25, 50};
        // 100 / 3 leaves a remainder of 1, which goes to the last column: the widths must always
        // add up to the width available.
        QTest::newRow("rounding to the last") << 100 << QList<int>{10, 10, 10} << QList<int>{33, 33, 34};
    }
    void columnWidths() {
        QFETCH(int, available);
        QFETCH(QList<int>, needs);
        // QTEST compares with the "widths" column of the current data row, so that column is not
        // fetched.
        QTEST(QVXAuthorViewController::columnWidths(available, needs), "widths");
    }

    // The pane of a window of 800 × 600, and a wide one: every date, result and rank reads whole
    // on one line, under its legend.
    void archiveRowsReadWhole_data() {
        QTest::addColumn<int>("paneWidth");
        QTest::newRow("800 × 600") << 250;
        QTest::newRow("wide") << 700;
    }
    void archiveRowsReadWhole() {
        QFETCH(int, paneWidth);
        auto* screen =
            qobject_cast<QVXAuthorViewController*>(ScreenFactory::create(AuthorScreen::kScreenClass));
        QVERIFY(screen);
        QWidget pane;
        pane.resize(paneWidth, 600);
        screen->setParent(&pane);
        screen->setData(AuthorComments::fromDictionary(authorRow(12, 3)));
        screen->setGeometry(pane.rect());
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // Ten archives of twelve, so a further row for "see more" follows them. The check below
        // covers the ten archive rows only, as that row holds a button and not three texts.
        screen->setArchives(page(12, 10));
        QTableWidget* table = screen->archivesList();
        const auto fits = [table] {
            for (int row = 0; row < 10; ++row)
                for (int column = 0; column < 3; ++column) {
                    const QTableWidgetItem* item = table->item(row, column);
                    // Each text is measured in its own item's font and must leave 8 pixels over. A
                    // missing item counts as not fitting, so the check simply goes on being
                    // retried until the table is filled.
                    if (!item || QFontMetrics(item->font()).horizontalAdvance(item->text()) + 8 >
                                     table->columnWidth(column))
                        return false;
                }
            // Columns could pass the check above just by being wider than the table. Their sum has
            // to stay within the viewport too, or the last one would be cut off.
            int used = 0;
            for (int column = 0; column < table->columnCount(); ++column)
                used += table->columnWidth(column);
            return used <= table->viewport()->width();
        };
        QTRY_VERIFY_WITH_TIMEOUT(fits(), 5000);
        QCOMPARE(table->item(1, 2)->text(), L("inProgress"));
        const QStringList names{"dateLabel", "resultLabel", "rankLabel"};
        // Each legend centred over its column.
        const auto underLegends = [&] {
            for (int column = 0; column < 3; ++column) {
                auto* legend = screen->findChild<QLabel*>(names.at(column));
                if (!legend)
                    return false;
                // Legend and table have different parents, so both centres are brought into the
                // pane's coordinates; columnViewportPosition() counts from the viewport. One pixel
                // is allowed for the halves lost in integer division.
                const int legendCentre = legend->mapTo(&pane, legend->rect().center()).x();
                const int columnCentre = table->viewport()
                                             ->mapTo(&pane, QPoint(table->columnViewportPosition(column) +
                                                                       table->columnWidth(column) / 2,
                                                                   0))
                                             .x();
                if (qAbs(legendCentre - columnCentre) > 1)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(underLegends(), 5000);
    }

    // A presentation that is short and one stretched by six repeats of a sentence, so that the
    // same checks hold with and without much to scroll.
    void presentationInANarrowPane_data() {
        QTest::addColumn<QString>("presentation");
        QTest::newRow("the local server's")
            << QStringLiteral("Marion Leclerc is an international player and teacher: defence first.");
        QTest::newRow("long")
            << QStringLiteral("Marion Leclerc has taught bridge for thirty years, in clubs and at "
                              "the national school. %1 Her comments look at the defence first.")
                   .arg(QStringLiteral("She plays the big pairs events each year. ").repeated(6));
    }
    void presentationInANarrowPane() {
        QFETCH(QString, presentation);
        QJsonObject row = authorRow(12, 3);
        row.insert("name", "Marion Leclerc");
        row.insert("description", presentation);
        auto* screen =
            qobject_cast<QVXAuthorViewController*>(ScreenFactory::create(AuthorScreen::kScreenClass));
        QVERIFY(screen);
        QWidget pane;
        pane.resize(250, 448);
        screen->setParent(&pane);
        screen->setData(AuthorComments::fromDictionary(row));
        screen->setGeometry(pane.rect());
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        AttributedLabel* descr = screen->descr();
        // What of the label the pane shows, and how far the scroll area around it, if any, moves it.
        const auto reach = [descr, &pane] {
            QRect shown = descr->rect();
            int scroll = 0;
            for (QWidget* w = descr; w != &pane && w->parentWidget(); w = w->parentWidget()) {
                QWidget* parent = w->parentWidget();
                shown = shown.translated(w->pos()).intersected(parent->rect());
                if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
                    area && area->viewport() == parent)
                    scroll += area->verticalScrollBar()->maximum();
            }
            return shown.height() + scroll;
        };
        // The label must first be as high as its text at its present width, since a squeezed label
        // would cut lines that no scrolling brings back. Only then does it matter how much of it
        // can be reached.
        const auto whole = [&] {
            const int needed = descr->heightForWidth(descr->width());
            return descr->height() >= needed && reach() >= needed;
        };
        QTRY_VERIFY_WITH_TIMEOUT(whole(), 5000);
        const auto inside = [&pane](QWidget* w) {
            return pane.rect().contains(QRect(w->mapTo(&pane, QPoint(0, 0)), w->size()));
        };
        // The button and the figures must lie within the pane as it stands, since they are not
        // meant to be scrolled to. The figures are also checked for height, as a squeezed label
        // could lie inside and still lose lines.
        QVERIFY(inside(screen->playButton()));
        QVERIFY(inside(screen->stats()));
        QVERIFY(screen->stats()->height() >= screen->stats()->heightForWidth(screen->stats()->width()));
    }

    // The pane of a window of 800 × 600: a presentation the band is short of by less than a line
    // is shown whole, without a knob that would move it a few pixels; one short of more scrolls.
    void presentationScrollsOnlyByLines_data() {
        QTest::addColumn<QString>("presentation");
        QTest::addColumn<int>("paneHeight");
        QTest::addColumn<bool>("scrolls");
        const QString fourLines =
            QStringLiteral("Card play for improving players, with a word on the defence too.");
        QTest::newRow("four lines") << fourLines << 448 << false;
        // The pane has no more room to give: the band's own blank has to.
        QTest::newRow("six lines") << fourLines.chopped(1) + QStringLiteral(", and on the bidding of slams.")
                                   << 467 << false;
        QTest::newRow("long")
            << QStringLiteral("Marion Leclerc has taught bridge for thirty years. %1")
                   .arg(QStringLiteral("She plays the big pairs events each year. ").repeated(4))
            << 448 << true;
    }
    void presentationScrollsOnlyByLines() {
        QFETCH(QString, presentation);
        QFETCH(int, paneHeight);
        QFETCH(bool, scrolls);
        QJsonObject row = authorRow(12, 3);
        row.insert("name", "Marion Leclerc");
        row.insert("description", presentation);
        auto* screen =
            qobject_cast<QVXAuthorViewController*>(ScreenFactory::create(AuthorScreen::kScreenClass));
        QVERIFY(screen);
        QWidget pane;
        pane.resize(250, paneHeight);
        screen->setParent(&pane);
        screen->setData(AuthorComments::fromDictionary(row));
        screen->setGeometry(pane.rect());
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        AttributedLabel* descr = screen->descr();
        // The label sits in the area's viewport, and the viewport in the area, hence two steps up.
        // Unlike the test above, this one requires the scroll area to exist.
        auto* area = qobject_cast<QAbstractScrollArea*>(descr->parentWidget()->parentWidget());
        QVERIFY(area);
        // How much of the text, laid out at the area's whole width, the area leaves out.
        const auto shortBy = [descr, area] { return descr->heightForWidth(area->width()) - area->height(); };
        const int line = QFontMetrics(UIDefs::fontOfSize(14)).lineSpacing();
        // Only two states pass: short by at least a whole line with the bar shown, or short by
        // nothing without it. Anything between 1 pixel and just under a line fails in either
        // branch.
        if (scrolls)
            QTRY_VERIFY2_WITH_TIMEOUT(shortBy() >= line && area->verticalScrollBar()->isVisible(),
                                      qPrintable(QString::number(shortBy())), 5000);
        else
            QTRY_VERIFY2_WITH_TIMEOUT(shortBy() <= 0 && !area->verticalScrollBar()->isVisible(),
                                      qPrintable(QString::number(shortBy())), 5000);
        QVERIFY(pane.rect().contains(
            QRect(screen->playButton()->mapTo(&pane, QPoint(0, 0)), screen->playButton()->size())));
    }

    // The four figures: the tournaments left count the one under way, and never go below 0.
    void figures_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<bool>("underWay");
        QTest::addColumn<QString>("available");
        // 5 in all, less 2 played, less the one under way, leaves 2.
        QTest::newRow("one under way") << 5LL << 2LL << true << "2 / 5";
        QTest::newRow("none under way") << 5LL << 2LL << false << "3 / 5";
        // 5 - 5 - 1 would be -1, which is shown as 0.
        QTest::newRow("all played, one under way") << 5LL << 5LL << true << "0 / 5";
        QTest::newRow("grouped") << 1234LL << 0LL << false << "1,234 / 1,234";
    }
    void figures() {
        QFETCH(qint64, total);
        QFETCH(qint64, played);
        QFETCH(bool, underWay);
        QFETCH(QString, available);
        // tournament(0) is under way with no deal played, which is enough for the button to read
        // "Resume".
        QVXAuthorViewController* screen =
            authorOnMain(authorRow(total, played, underWay ? tournament(0) : QJsonObject()));
        QVERIFY(screen);
        const QStringList lines = screen->stats()->text().text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), L("commentsLanguage") + ": English");
        // The row's resultType of 2 is what makes this line name the IMP ranking.
        QCOMPARE(lines.at(1), L("Ranking") + ": " + L("IMPRanking"));
        QCOMPARE(lines.at(3), L("availableTournaments") + ": " + available);
        // The name bold where it first occurs, nowhere else.
        const AttributedText presentation = screen->descr()->text();
        QCOMPARE(presentation.text(), QStringLiteral("Since 1990 Peter Holm plays; Peter Holm writes."));
        // "Since 1990 " is 11 characters and the name 10. Counting the runs shows that the second
        // occurrence stays plain; the comparisons inside the loop alone would also pass if there
        // were no bold run at all.
        int boldRuns = 0;
        for (const QTextLayout::FormatRange& r : presentation.formats())
            if (r.format.font().bold()) {
                ++boldRuns;
                QCOMPARE(r.start, 11);
                QCOMPARE(r.length, 10);
            }
        QCOMPARE(boldRuns, 1);
        QCOMPARE(screen->playButton()->title(), L(underWay ? "Resume" : "Play"));
    }

    // The rows: loading, the page with "see more" when the server holds more, or the empty row.
    void rows_data() {
        QTest::addColumn<qint64>("totalSize");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last"); // "archive", "more" or "none"
        // 10 loaded of 12 gives ten archive rows and one for the button, 11 in all. With 10 of 10
        // the extra row is absent, and with nothing at all a single row says so.
        QTest::newRow("12 on the server, 10 here") << 12LL << 10 << 11 << "more";
        QTest::newRow("all 10 here") << 10LL << 10 << 10 << "archive";
        QTest::newRow("none") << 0LL << 0 << 1 << "none";
    }
    void rows() {
        QFETCH(qint64, totalSize);
        QFETCH(int, loaded);
        QFETCH(int, rows);
        QFETCH(QString, last);
        QVXAuthorViewController* screen = authorOnMain(authorRow(5, 2));
        QVERIFY(screen);
        // No value means still loading, which is different from a page without archives: one row
        // with an indicator instead of the "NoArchives" text. These calls and their checks follow
        // each other without running the event loop, so an answer from the server can't slip in
        // between.
        screen->setArchives(std::nullopt);
        QCOMPARE(screen->archivesList()->rowCount(), 1);
        QVERIFY(screen->archivesList()->cellWidget(0, 0)->findChild<QWidget*>("indicator"));
        screen->setArchives(page(totalSize, loaded));
        QTableWidget* table = screen->archivesList();
        QCOMPARE(table->rowCount(), rows);
        // The static count must agree with what the table really shows.
        QCOMPARE(QVXAuthorViewController::rowCount(page(totalSize, loaded)), rows);
        const int lastRow = rows - 1;
        if (last == "none") {
            QCOMPARE(table->item(0, 0)->text(), L("NoArchives"));
            QVERIFY(!table->cellWidget(0, 0));
            return;
        }
        // A finished archive without a rank, 1234 players; then one in progress.
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("- / 1,234"));
        QCOMPARE(table->item(1, 2)->text(), L("inProgress"));
        QCOMPARE(table->item(1, 0)->background().color(), QVColors::lightBackground());
        // An archive row has no cell widget, so the lookup is guarded. The comparison below then
        // works both ways: the button is there when more is held on the server and absent when it
        // is not.
        auto* more = table->cellWidget(lastRow, 0)
                         ? table->cellWidget(lastRow, 0)->findChild<QVXRoundedButton*>("voirPlus")
                         : nullptr;
        QCOMPARE(more != nullptr, last == "more");
        if (more) {
            QTest::mouseClick(more, Qt::LeftButton);
            QVERIFY(dynamic_cast<ArchiveStub*>(ModeScreenFixture::content()));
        }
    }

    // Clicks on the rows: played deals open the last one's result, none plays, a cleared
    // selection does nothing.
    void rowClicks() {
        QVXAuthorViewController* screen = authorOnMain(authorRow(5, 2));
        QVERIFY(screen);
        screen->setArchives(page(12, 3));
        // -1 stands for no selection; the pane must stay where it is.
        screen->selectRow(-1);
        QCOMPARE(ModeScreenFixture::content(), screen);
        screen->selectRow(0);
        QTRY_VERIFY(DealResultStub::last);
        // Neither the author row nor the archives name a category here, so the 9 is supplied by
        // the screen. The deal is "A2-D2" because it is the last of the two played in row 0.
        QCOMPARE(DealResultStub::last->category, 9);
        QCOMPARE(DealResultStub::last->dealID, std::optional<QString>(QStringLiteral("A2-D2")));
        QCOMPARE(DealResultStub::last->fromArchive, std::optional<bool>(true));
        QCOMPARE(DealResultStub::last->author, screen->data());
        // The result has taken the pane's place in the main screen, so the test goes back before
        // using the next row.
        ModeScreenFixture::main()->showPrevious();
        QCOMPARE(ModeScreenFixture::content(), screen);
        // Row 2 has no played deals and so leads to the table. The table replaces the window's
        // current controller, not the content of the main screen, which is why it is looked for
        // there.
        screen->selectRow(2);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        QCOMPARE(dynamic_cast<TableStub*>(f.wc().currentViewController())->setup.author, screen->data());
    }

    // Play: nothing left warns; a tournament with played deals shows its result; a new
    // tournament in another language asks first, a resumed one does not.
    void playRoads_data() {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("dealsPlayed"); // -1: no current tournament
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("outcome");
        // All 5 played and no current tournament: the button has nothing to start.
        QTest::newRow("nothing left") << 5LL << -1LL << "EN"
                                      << "warning";
        QTest::newRow("a played deal") << 2LL << 1LL << "EN"
                                       << "result";
        QTest::newRow("new, other language") << 2LL << -1LL << "fr"
                                             << "question";
        QTest::newRow("new, same language") << 2LL << -1LL << "en"
                                            << "table";
        // Differs from the question row only in having a tournament with 0 deals played. Being
        // under way is what spares the player the question.
        QTest::newRow("resumed, other language") << 2LL << 0LL << "fr"
                                                 << "table";
    }
    void playRoads() {
        QFETCH(qint64, played);
        QFETCH(qint64, dealsPlayed);
        QFETCH(QString, language);
        QFETCH(QString, outcome);
        // -1 becomes an empty object, for which authorRow() leaves the key out; 0 still gives a
        // tournament.
        QJsonObject row = authorRow(5, played, dealsPlayed >= 0 ? tournament(dealsPlayed) : QJsonObject());
        row.insert("commentsLangCode", language);
        QVXAuthorViewController* screen = authorOnMain(row);
        QVERIFY(screen);
        // The pane asks for its archives by itself. Waiting for them keeps that request from being
        // still under way while the outcome of the click is judged.
        QTRY_VERIFY_WITH_TIMEOUT(screen->archives().has_value(), 5000);
        QTest::mouseClick(screen->playButton(), Qt::LeftButton);
        const auto popup = [] {
            return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
        };
        const auto asked = [this] {
            return f.local->server().requestsTo("tournament", "playTournamentCommented").size();
        };
        if (outcome == "warning") {
            QTRY_VERIFY(popup());
            QCOMPARE(popup()->explStr, L("errorNoMoreCommentedTournaments"));
        } else if (outcome == "result") {
            QTRY_VERIFY(DealResultStub::last);
            // One deal played of four, so the last played is the first of the list. Here the
            // result belongs to the current tournament, hence false, where a click on an archive
            // gives true.
            QCOMPARE(DealResultStub::last->dealID, std::optional<QString>(QStringLiteral("A2-D1")));
            QCOMPARE(DealResultStub::last->fromArchive, std::optional<bool>(false));
        } else if (outcome == "question") {
            QTRY_VERIFY(popup());
            // The popup names the language by the row's "commentsLang", still "English", although
            // the code compared is "fr".
            QCOMPARE(popup()->explStr, L("CommentLangsMismatch").replace("%@", "English"));
            // Nothing may be sent until the player has answered.
            QCOMPARE(asked(), 0);
            // Continue plays.
            QVXRoundedButton* yes = nullptr;
            for (QVXRoundedButton* b : popup()->btnArray() + popup()->btnStaticArray())
                if (b->title() == L("Continue"))
                    yes = b;
            // The button is clicked after the loop has ended, so closing the popup can't affect a
            // list still being walked.
            QVERIFY(yes);
            QTest::mouseClick(yes, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(asked(), qsizetype(1), 5000);
            QVERIFY(!popup());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(asked(), qsizetype(1), 5000);
            QVERIFY(!popup());
        }
        // On these two roads no tournament may be asked for. The short wait gives a request sent
        // by mistake time to reach the log; checked at once, the count would be 0 either way.
        if (outcome != "question" && outcome != "table") {
            QTest::qWait(20);
            QCOMPARE(asked(), 0);
        }
        // Whichever road was taken, each hold on the activity overlay must have been given back,
        // or the window would stay covered.
        QTRY_COMPARE(f.wc().activityHolds(), 0);
    }
};

// Supplies main() with an application object for the widgets. The class is declared in a source
// file, so the moc output has to be included after it for its meta-object to be compiled.
QTEST_MAIN(TestCommented)
#include "tst_commented.moc"
