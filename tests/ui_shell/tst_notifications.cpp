/*
 * Drives the message list of the main screen with hand-made messages and checks the rows it
 * builds: their text, height, date, icon, colour and order. The screen tests share one path: reset
 * the shared message manager, call showNotif(), post a list of messages as a notification, then
 * examine the row widgets. The manager outlives a single test, so its state has to be dropped
 * between them. The last test goes another way, signing in to a test session and checking the rows
 * that come from there. main() prepares the web engine before the application object exists,
 * because some rows hold a web view.
 */
#include "MainScreenFixture.h"
#include "MainSessionFixture.h"

#include "Screenshot.h"
#include "TestGameServer.h"
#include "platform/Localization.h"
#include "session/QVMessageManager.h"
#include "session/SessionNotifications.h"
#include "shell/QVTooltipManager.h"
#include "shell/QVXNotificationCenter.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/shell/NotifWebCell.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMessagesViewController.h"
#include "ui/shell/QVXNotificationsViewController.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/shell/TableViewCell.h"
#include "ui/shell/WebViewNoClick.h"

#include <QJsonObject>
#include <QListWidget>

#include <cmath>

using namespace qv;
using namespace qv::test;

namespace {

// An empty title or body leaves its setter uncalled, so a test can make a message that really
// lacks that part instead of one holding an empty string.
QVMessagePtr message(const QString& title, const QString& body) {
    auto m = std::make_shared<QVMessage>();
    if (!title.isEmpty())
        m->setTitle(title);
    if (!body.isEmpty())
        m->setBody(body);
    // The current time gives the row a date to show without the test having to supply one.
    m->setReceptionDate(QDateTime::currentDateTime());
    return m;
}

// Plays the part of the message manager towards the list. The id decides who listens: the list
// under test takes -1 and ignores 42. The values are wrapped as a qint64 and a QList of
// QVMessagePtr, so a change of either type has to be made on the receiving side too.
void postList(qint64 id, const QList<QVMessagePtr>& list) {
    NotificationCenter::defaultCenter().post(kNotifupdatedMessageForID, nullptr,
                                             {{QStringLiteral("ID"), QVariant::fromValue(id)},
                                              {QStringLiteral("messages"), QVariant::fromValue(list)}});
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row.
class TestNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. The language is fixed here so that the texts do not follow the
    // settings of the machine.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // A row's text joins title, body and action label, and its height follows from that text and
    // the width it is wrapped to.
    void rowText() {
        const AttributedText empty = QVXNotificationsViewController::textForMessage(*message({}, {}));
        QVERIFY(empty.isEmpty());
        // With nothing to show the height stops exactly at the minimum, so an empty message still
        // gets a full row.
        QCOMPARE(TableViewCell::heightFor(empty, 600), TableViewCell::kMinHeight);
        auto full = message(QStringLiteral("Title"), QStringLiteral("<b>Body</b>"));
        full->setActionText(QStringLiteral("Open"));
        const AttributedText text = QVXNotificationsViewController::textForMessage(*full);
        // The markup of the body is gone, a blank line parts it from the title, and the action
        // label follows after U+2028, a line break within the same paragraph.
        QCOMPARE(text.text(), QStringLiteral("Title\n\nBody\u2028Open"));
        // Longer texts make taller rows; narrower lists too.
        auto longer = message(QStringLiteral("Title"), QString(QStringLiteral("word ")).repeated(200));
        // 200 times five characters make a body of 1000 characters, enough to wrap at both widths
        // compared below.
        const AttributedText wide = QVXNotificationsViewController::textForMessage(*longer);
        QVERIFY(TableViewCell::heightFor(wide, 400) > TableViewCell::heightFor(wide, 900));
        QVERIFY(TableViewCell::heightFor(wide, 900) > TableViewCell::kMinHeight);
    }

    // A row's text ends clear above its date, at the list's width as the row gets it, also when
    // the list is long enough to scroll.
    void dateClearOfText_data() {
        // The third case differs from the second in its number of rows alone. A scroll bar can
        // take width from the rows, and narrower text wraps onto more lines.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rows");
        QTest::newRow("1280x800") << QSize(1280, 800) << 3;
        QTest::newRow("800x600") << QSize(800, 600) << 3;
        QTest::newRow("800x600, scrolling") << QSize(800, 600) << 12;
    }
    // Measures the rows as they are laid out in the window, not as heightFor() predicts them, so a
    // row sized for the wrong width is caught.
    void dateClearOfText() {
        QFETCH(QSize, size);
        QFETCH(int, rows);
        MainScreenFixture f(size);
        f.window->show();
        // A failed check returns from the test at once and skips the reset at its end. Resetting
        // before the screen opens keeps such leftovers out of the next test.
        QVMessageManager::resetShared();
        f.main->showNotif();
        auto* screen = qobject_cast<QVXMessagesViewController*>(f.main->getCurrentViewController());
        QVERIFY(screen);
        QVXNotificationsViewController* list = screen->tvc();
        QList<QVMessagePtr> messages;
        // The body is repeated 1 + i % 3 times: rows 0, 1 and 2 get one, two and three copies, and
        // row 3 starts again with one. Short and tall rows are thus mixed.
        for (int i = 0; i < rows; ++i)
            messages << message(QStringLiteral("Weekend festival"),
                                QStringLiteral("Play the <b>day tournaments</b> this weekend for <i>double "
                                               "points</i>!\nGood luck at the table!")
                                    .repeated(1 + i % 3));
        postList(-1, messages);
        // The sizes read below are those of the finished layout, so pending layout and resize
        // events have to run first.
        QCoreApplication::processEvents();
        for (int i = 0; i < list->tableView()->count(); ++i) {
            auto* cell =
                qobject_cast<TableViewCell*>(list->tableView()->itemWidget(list->tableView()->item(i)));
            QVERIFY(cell);
            const QSize shown = cell->size();
            // The text's bottom is the top of its area plus its height when wrapped to that area's
            // width. If the area starts at 10 and the text is 60 high, it ends at 70, and the date
            // may start at 74 at the earliest.
            const qreal textBottom = TableViewCell::textArea(shown).top() +
                                     cell->text().size(TableViewCell::textArea(shown).width()).height();
            QVERIFY2(textBottom + 4 <= TableViewCell::dateArea(shown).top(),
                     qPrintable(QStringLiteral("row %1: text to %2, date from %3")
                                    .arg(i)
                                    .arg(textBottom)
                                    .arg(TableViewCell::dateArea(shown).top())));
        }
        // Size and row count are part of the name, so the cases do not overwrite each other's
        // picture; the last one becomes notifications_text_800x600_12.
        saveScreenshot(
            f.window.get(),
            QStringLiteral("notifications_text_%1x%2_%3").arg(size.width()).arg(size.height()).arg(rows));
        QVMessageManager::resetShared();
    }

    // Each row shows its category's picture, white on the band of the row's colour, whether the
    // message is a text or a page.
    void rowsShowTheirIcon_data() {
        // Three text rows and one page row, since the two kinds of row are different widgets that
        // have to paint the icon alike.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QJsonObject>("extra");
        const QJsonObject page{{"URL_SHORT", "http://127.0.0.1:9/notice.html"}};
        QTest::newRow("service news") << qint64(1) << QJsonObject();
        QTest::newRow("friends") << qint64(2) << QJsonObject();
        QTest::newRow("day tournaments") << qint64(4) << QJsonObject();
        QTest::newRow("duels, as a page") << qint64(7) << page;
    }
    // Counts pixels in the icon's area of the painted row, which proves that the picture is drawn
    // without comparing it with a stored image.
    void rowsShowTheirIcon() {
        QFETCH(qint64, category);
        QFETCH(QJsonObject, extra);
        MainScreenFixture f(QSize(800, 600));
        f.window->show();
        QVMessageManager::resetShared();
        f.main->showNotif();
        auto* screen = qobject_cast<QVXMessagesViewController*>(f.main->getCurrentViewController());
        QVERIFY(screen);
        QListWidget* table = screen->tvc()->tableView();
        auto m = message(QStringLiteral("News"), QStringLiteral("The rankings are now updated every hour."));
        m->setCategory(category);
        m->setOptionalFields(extra);
        postList(-1, {m});
        QTRY_COMPARE_WITH_TIMEOUT(table->count(), 1, 2000);
        QWidget* cell = table->itemWidget(table->item(0));
        QVERIFY(cell);
        // The extra fields hold the page address or nothing, so whether they are empty tells which
        // kind of row is expected.
        QCOMPARE(qobject_cast<NotifWebCell*>(cell) != nullptr, !extra.isEmpty());
        const QColor band = QVMessage::colorForCategory(category);
        // The icon area is given in widget coordinates and used below as image pixels. The two
        // agree at a device pixel ratio of 1.
        const QImage shot = cell->grab().toImage();
        const QRect icon = TableViewCell::iconArea();
        int white = 0, coloured = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Two colours count as the same when their channel differences add up to less than
                // 24. Against white, (248, 248, 248) differs by 21 and counts, while (247, 247,
                // 247) differs by 24 and does not. This leaves room for smoothed edges.
                const auto near = [&c](const QColor& o) {
                    return qAbs(c.red() - o.red()) + qAbs(c.green() - o.green()) + qAbs(c.blue() - o.blue()) <
                           24;
                };
                white += near(Qt::white);
                coloured += near(band);
            }
        // Both counts are needed: a bare band without a picture has no white, and a white picture
        // on another colour lacks the band.
        QVERIFY2(white >= 20 && coloured >= 200,
                 qPrintable(QStringLiteral("%1 white and %2 coloured pixels").arg(white).arg(coloured)));
        QVMessageManager::resetShared();
    }

    // The patterns leave the month as a run of non-blank characters, so they check the order of
    // day and month and not the spelling of the month.
    void dates_data() {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("today") << 0 << false << "^08:05$";
        // 31 days before 16 March 2026 is 13 February, hence the 13. The day comes last here and
        // first in the French form.
        QTest::newRow("a month ago") << 31 << false << "^\\S+ 13$";
        QTest::newRow("a month ago in France") << 31 << true << "^13 \\S+$";
    }
    void dates() {
        QFETCH(int, daysBack);
        QFETCH(bool, french);
        QFETCH(QString, pattern);
        // The present moment is passed in as a fixed value, so the result does not depend on the
        // day the test runs.
        const QDateTime now(QDate(2026, 3, 16), QTime(10, 0));
        const QDateTime date(now.date().addDays(-daysBack), QTime(8, 5));
        const QString text = QVXNotificationsViewController::dateString(date, now, french);
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(text));
    }

    // Follows the list from loading through empty to filled. No event loop runs between a post and
    // its check, so the list has to update itself during the post.
    void listFollowsTheManager() {
        MainScreenFixture f;
        QVMessageManager::resetShared();
        f.main->showNotif();
        auto* screen = qobject_cast<QVXMessagesViewController*>(f.main->getCurrentViewController());
        QVERIFY(screen);
        QVXNotificationsViewController* list = screen->tvc();
        // Before the first fetch: loading, no placeholder.
        QVERIFY(list->isLoading());
        // isVisibleTo() tells whether the placeholder would show if the list did, so the answer
        // does not depend on the window being on screen.
        QVERIFY(!list->placeholder()->isVisibleTo(list));
        // An empty list is an answer too: loading is over and the placeholder has to appear.
        postList(-1, {});
        QVERIFY(list->placeholder()->isVisibleTo(list));
        // The first message has a title and no body; it must still get a row of its own.
        postList(-1, {message(QStringLiteral("A"), {}), message(QStringLiteral("B"), QStringLiteral("b"))});
        QCOMPARE(list->tableView()->count(), 2);
        QVERIFY(!list->placeholder()->isVisibleTo(list));
        // Another sender's list changes nothing.
        postList(42, {});
        // Had the list accepted the empty one sent under id 42, the count would now be 0.
        QCOMPARE(list->tableView()->count(), 2);
        // A message without an action does nothing when clicked.
        list->clickRow(0);
        // There are two rows, so index 7 lies past the end and has to be ignored.
        list->clickRow(7);
        QCOMPARE(f.main->getCurrentViewController(), screen);
        // Shown again: the same screen is not opened twice.
        f.main->showNotif();
        // The pointers are compared, so a second screen of the same class put in its place would
        // fail.
        QCOMPARE(f.main->getCurrentViewController(), screen);
        QVMessageManager::resetShared();
    }

    // A message with a web address gets the page row, with or without an action, in its category's
    // colour; only http and https pages are loaded; any other message keeps the text row.
    void webRows_data() {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("arrow");
        QTest::addColumn<QSize>("size");
        const QString page = QStringLiteral("http://127.0.0.1:9/notice.html");
        QTest::newRow("page, no action")
            << QJsonObject{{"URL_SHORT", page}} << true << true << QSize(1280, 800);
        QTest::newRow("page and action")
            << QJsonObject{{"URL_SHORT", page}, {"ACTION", "OPEN_URL"}} << true << true << QSize(800, 600);
        // A file address does not qualify as a page. With no action either, the message ends up as
        // a text row without an arrow.
        QTest::newRow("not a web page")
            << QJsonObject{{"URL_SHORT", "file:///etc/passwd"}} << false << false << QSize(1200, 800);
        QTest::newRow("text with action")
            << QJsonObject{{"ACTION", "OPEN_URL"}} << false << true << QSize(1200, 800);
    }
    // Posts one message with the extra fields under test and a plain one after it, then checks
    // which widget the first row became.
    void webRows() {
        QFETCH(QJsonObject, extra);
        QFETCH(bool, web);
        QFETCH(bool, arrow);
        QFETCH(QSize, size);
        MainScreenFixture f(size);
        f.window->show();
        QVMessageManager::resetShared();
        f.main->showNotif();
        auto* screen = qobject_cast<QVXMessagesViewController*>(f.main->getCurrentViewController());
        QVERIFY(screen);
        QVXNotificationsViewController* list = screen->tvc();
        auto m = message(QStringLiteral("Tournament of the week"), QStringLiteral("Read all about it."));
        m->setCategory(2);
        // The message's own title colour is set to differ from its category's colour, so the check
        // of the band shows which of the two wins.
        m->setTitleBackgroundColor(QStringLiteral("00ff00"));
        m->setOptionalFields(extra);
        postList(-1, {m, message(QStringLiteral("Welcome"), QStringLiteral("Good game!"))});
        QWidget* row = list->tableView()->itemWidget(list->tableView()->item(0));
        auto* webCell = qobject_cast<NotifWebCell*>(row);
        QCOMPARE(webCell != nullptr, web);
        if (webCell) {
            QCOMPARE(webCell->band(), QVMessage::colorForCategory(2));
            QCOMPARE(webCell->page(), QUrl(extra.value("URL_SHORT").toString()));
            // The web view lets mouse events through to the row beneath it, so a click on the page
            // still counts as a click on the row.
            QVERIFY(webCell->webView()->testAttribute(Qt::WA_TransparentForMouseEvents));
            QVERIFY(!webCell->date().isEmpty());
            QCoreApplication::processEvents();
            saveScreenshot(f.window.get(),
                           QStringLiteral("notifications_web_%1x%2").arg(size.width()).arg(size.height()));
            // A resize keeps the row, so its page is not loaded again.
            f.window->resize(size + QSize(40, 0));
            QCoreApplication::processEvents();
            // A rebuilt row would be a new widget, so the same pointer shows that the page's view
            // survived the change of width by 40 pixels.
            QCOMPARE(list->tableView()->itemWidget(list->tableView()->item(0)), row);
        } else {
            auto* cell = qobject_cast<TableViewCell*>(row);
            QVERIFY(cell);
            // The arrow marks a row that leads somewhere: the message with OPEN_URL has it, the
            // one with the refused file address has not.
            QCOMPARE(cell->showsArrow(), arrow);
        }
        QVMessageManager::resetShared();
    }

    // A page with a large heading gets a row that shows it whole; a page longer than the list
    // scrolls in a row as high as the list.
    void webRowFitsPage_data() {
        // One paragraph under the heading fits into the list; forty of them exceed it and bring
        // the upper limit into play.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("heading, 1280x800") << QSize(1280, 800) << 1;
        QTest::newRow("heading, 800x600") << QSize(800, 600) << 1;
        QTest::newRow("longer than the list") << QSize(800, 600) << 40;
    }
    // Serves a real page from a local server, because the row's height depends on what the web
    // engine measures after laying the page out.
    void webRowFitsPage() {
        QFETCH(QSize, size);
        QFETCH(int, paragraphs);
        TestGameServer server;
        QVERIFY(server.listen());
        QString body = QStringLiteral("<h1 style=\"font-size:40px\">Rankings every hour</h1>");
        for (int i = 0; i < paragraphs; ++i)
            body += QStringLiteral("<p>The rankings are now worked out every hour.</p>");
        // The answer has to be in place before the list is posted, since the page is requested
        // once its row exists.
        server.setGetAnswer(
            QStringLiteral("/news.html"),
            ScriptedAnswer::raw(
                200, QStringLiteral("<!DOCTYPE html><html><body>%1</body></html>").arg(body).toUtf8(),
                "text/html; charset=utf-8"));
        MainScreenFixture f(size);
        f.window->show();
        QVMessageManager::resetShared();
        f.main->showNotif();
        auto* screen = qobject_cast<QVXMessagesViewController*>(f.main->getCurrentViewController());
        QVERIFY(screen);
        QVXNotificationsViewController* list = screen->tvc();
        auto m = message(QString(), QStringLiteral("Rankings every hour"));
        m->setOptionalFields(
            QJsonObject{{"URL_SHORT", server.baseUrl().resolved(QUrl("/news.html")).toString()}});
        postList(-1, {m, message(QStringLiteral("Welcome"), QStringLiteral("Good game!"))});
        auto* cell = qobject_cast<NotifWebCell*>(list->tableView()->itemWidget(list->tableView()->item(0)));
        QVERIFY(cell);
        // The page is loaded and laid out outside this thread, so its height arrives later. The
        // long limit leaves time for the engine to start.
        QTRY_VERIFY_WITH_TIMEOUT(cell->pageHeight() > TableViewCell::kMinHeight, 20000);
        const int viewport = list->tableView()->viewport()->height();
        // The row has settled when the view is as high as the page or when the row has reached the
        // list's height. Widget heights are whole pixels, so a page of 150.4 needs a view of 151.
        QTRY_VERIFY_WITH_TIMEOUT(
            cell->webView()->height() >= std::ceil(cell->pageHeight()) || cell->height() >= viewport, 10000);
        QVERIFY(cell->height() <= viewport);
        // The short page must stay below the limit. Otherwise the wait above could have ended
        // through its second condition without the row fitting its page.
        if (paragraphs == 1)
            QVERIFY(cell->height() < viewport);
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("notifications_page_%1x%2_%3")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(paragraphs));
        QVMessageManager::resetShared();
    }

    // Every row of the service's list, a page's as a text's, shows its date in one face: white on
    // a tab of the row's colour, right of the text's left edge; the rows come newest first.
    void listDatesInOneFace() {
        MainSessionFixture s;
        QVERIFY(s.listen());
        // Marks the tooltips as shown before the window opens, so that none gets in the way of the
        // click and the screenshot.
        for (const QString& key : QVTooltipManager::allTooltipKeys())
            QVTooltipManager::sharedInstance().hasShownWithTooltip(key);
        // Both shared objects are dropped before the session is installed, so the rows come from
        // this sign-in alone.
        QVXNotificationCenter::resetShared();
        QVMessageManager::resetShared();
        s.showWindow(QSize(1280, 800));
        s.installSession();
        // Declared after the fixture and therefore destroyed before it, also when a failed check
        // leaves the test early.
        SessionTeardown teardown;
        const std::optional<bool> signedIn = s.signIn();
        // The optional is empty when no result came and false when the sign-in was refused; both
        // end the test here.
        QVERIFY(signedIn && *signedIn);
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.showMain();
        // The event loop runs several times below and the controller could be deleted meanwhile.
        // The guarded pointer then turns null instead of dangling.
        const QPointer<QVXMainViewController> main =
            qobject_cast<QVXMainViewController*>(wc.mainViewController());
        QVERIFY(main);
        // The home's popup message first, as the player meets it.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup()), 5000);
        QTest::mouseClick(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup())->closeBtn(),
                          Qt::LeftButton);
        QVERIFY(main);
        main->showNotif();
        // Looks the table up afresh on each call and returns null while a link in the chain is
        // missing, so the wait below can simply try again.
        const auto list = [main]() -> QListWidget* {
            if (!main)
                return nullptr;
            auto* screen = qobject_cast<QVXMessagesViewController*>(main->getCurrentViewController());
            return screen && screen->tvc() ? screen->tvc()->tableView() : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(list() && list()->count() >= 3, 5000);
        QListWidget* table = list();
        const auto* screen = qobject_cast<QVXMessagesViewController*>(main->getCurrentViewController());
        QVERIFY(screen->tvc()->messages());
        const QList<QVMessagePtr> shown = *screen->tvc()->messages();
        QCOMPARE(shown.size(), table->count());
        // The comparison is strict, so two neighbouring rows with equal dates fail as well.
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY2(shown.at(i - 1)->receptionDate() > shown.at(i)->receptionDate(),
                     qPrintable(QStringLiteral("row %1 is newer than the row above it").arg(i)));
        int pages = 0;
        for (int row = 0; row < table->count(); ++row) {
            QWidget* cell = table->itemWidget(table->item(row));
            auto* text = qobject_cast<TableViewCell*>(cell);
            auto* page = qobject_cast<NotifWebCell*>(cell);
            // A row has to be one of the two known kinds; the checks below use whichever pointer
            // is set.
            QVERIFY(text || page);
            pages += page != nullptr;
            QVERIFY(!(text ? text->date() : page->date()).isEmpty());
            const QColor band = text ? text->band() : page->band();
            const QImage shot = cell->grab().toImage();
            const int left = int(TableViewCell::textArea(cell->size()).left());
            int tab = 0, white = 0;
            for (int y = shot.height() - 28; y < shot.height() - 2; ++y)
                for (int x = left; x < shot.width() - 50; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    const auto near = [&c](const QColor& o) {
                        return qAbs(c.red() - o.red()) + qAbs(c.green() - o.green()) +
                                   qAbs(c.blue() - o.blue()) <
                               24;
                    };
                    tab += near(band);
                    white += near(Qt::white);
                }
            // The colour needs 150 pixels to pass for a tab, while one white pixel is enough to
            // show that something is written on it.
            QVERIFY2(tab >= 150 && white > 0,
                     qPrintable(QStringLiteral("row %1: %2 pixels of its colour").arg(row).arg(tab)));
        }
        // Exactly one page row must have been among them; without it the loop would have compared
        // text rows with each other only.
        QCOMPARE(pages, 1);
        saveScreenshot(&s.window, QStringLiteral("notifications_session_1280x800"));
        QVXNotificationCenter::resetShared();
    }
};

// Written out instead of using the Qt Test macro, because the next two settings have to be made
// before the application object is created.
int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine reads these flags when it starts. Without the GPU it draws in software, which
    // does not need a graphics driver.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestNotifications test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notifications.moc"
