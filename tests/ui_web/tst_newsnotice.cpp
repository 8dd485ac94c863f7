/*
 * Follows one news item that comes as a web page from sign-in to its full article, in a window
 * over a local server session. The popup that appears after sign-in is closed, the News list is
 * opened and its page row awaited. The row's page is then loaded a second time in a bare
 * QWebEnginePage, where scripts ask for its computed fonts. A click near the row's right edge
 * opens the article as a popup, whose text is polled until it holds the expected words. Each stage
 * needs the one before it.
 */
#include "../ui_shell/MainScreenFixture.h"
#include "../ui_shell/MainSessionFixture.h"
#include "Screenshot.h"

#include "session/QVMessageManager.h"
#include "shell/QVTooltipManager.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/NotifWebCell.h"
#include "ui/shell/QVXMessagesViewController.h"
#include "ui/shell/QVXNotificationsViewController.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/web/QVXWebViewController.h"

#include <QListWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qv;
using namespace qv::test;

namespace {

// What the page's script answers, waited for.
QVariant evaluate(QWebEnginePage& page, const QString& script) {
    QVariant result;
    bool done = false;
    // The answer arrives through this callback while the event loop runs. If none comes within 10
    // seconds, the result stays an invalid QVariant, which reads as an empty string.
    page.runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    // The macro's bare return on failure would not compile in a function that returns QVariant, so
    // a void lambda holds it.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
    return result;
}

} // namespace

// The local server's news that comes as a page, in the signed-in player's News list.
class TestNewsNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UIDefs::installApplicationFont(); }

    // Its row reads in the list's face and sizes, and its arrow opens the whole article.
    void pageRowReadsAsTheListAndOpens() {
        const QList<QSize> sizes{QSize(1280, 800), QSize(800, 600)};
        QVMessageManager::resetShared();
        MainSessionFixture s;
        QVERIFY(s.listen());
        for (const QString& key : QVTooltipManager::allTooltipKeys())
            QVTooltipManager::sharedInstance().hasShownWithTooltip(key);
        s.showWindow(sizes.first());
        QVXWebViewController::registerScreens();
        s.installSession();
        // Declared after the fixture and so destroyed before it, while what the session uses still
        // exists.
        SessionTeardown teardown;
        QVERIFY(s.signIn().value_or(false));
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.showMain();
        auto* main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
        // The service's popup message comes first; closed, it leaves the news to the list.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup()), 5000);
        wc.closePopup();
        QVERIFY(!wc.popupShown());
        main->showNotif();
        auto* screen = qobject_cast<QVXMessagesViewController*>(main->getCurrentViewController());
        QVERIFY(screen);
        QListWidget* list = screen->tvc()->tableView();
        // The list may be built again as its marks come back: the row is looked for each time.
        const auto pageRow = [list]() -> std::pair<int, NotifWebCell*> {
            // Rows with another widget or none cast to null and are passed over. Until a page row
            // exists the answer is -1 with null, so second is tested before it is used.
            for (int i = 0; i < list->count(); ++i)
                if (auto* cell = qobject_cast<NotifWebCell*>(list->itemWidget(list->item(i))))
                    return {i, cell};
            return {-1, nullptr};
        };
        QTRY_VERIFY_WITH_TIMEOUT(pageRow().second && pageRow().second->pageHeight() > 0, 20000);
        const QUrl shortPage = pageRow().second->page();
        QVERIFY(shortPage.isValid());

        QWebEnginePage page;
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.load(shortPage);
        QVERIFY(loaded.wait(20000));
        // fontFamily gives the whole fallback list, so only its start is compared; the sizes below
        // come back as text, resolved to pixels.
        QVERIFY(evaluate(page, QStringLiteral("getComputedStyle(document.querySelector('p')).fontFamily"))
                    .toString()
                    .startsWith(QStringLiteral("Inter")));
        QCOMPARE(evaluate(page, QStringLiteral("getComputedStyle(document.querySelector('p')).fontSize")),
                 QVariant(QStringLiteral("14px")));
        QCOMPARE(evaluate(page, QStringLiteral("getComputedStyle(document.querySelector('h1')).fontSize")),
                 QVariant(QStringLiteral("18px")));
        // The last size stays in force, so the click below lands in the 800x600 window. The row is
        // awaited again after each resize, as the picture needs a page that has a height.
        for (const QSize size : sizes) {
            s.window.resize(size);
            QTRY_VERIFY(pageRow().second && pageRow().second->pageHeight() > 0);
            QTest::qWait(150);
            saveScreenshot(&s.window,
                           QStringLiteral("news_page_row_%1x%2").arg(size.width()).arg(size.height()));
        }

        // visualItemRect() is in viewport coordinates, so the click goes to the viewport.
        // QRect::right() is left + width - 1: a row 600 wide starting at 0 ends at 599 and is
        // clicked at 575.
        const QRect rowRect = list->visualItemRect(list->item(pageRow().first));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rowRect.right() - 24, rowRect.center().y()));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXWebViewController*>(wc.currentPopup()), 5000);
        auto* article = qobject_cast<QVXWebViewController*>(wc.currentPopup());
        QCOMPARE(article->url().path(), QStringLiteral("/news/rankings-full.html"));
        QVERIFY(article->webView());
        // document.body can still be null early in a load; the empty string then lets the polling
        // go on in place of a script error.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(*article->webView()->page(),
                                          QStringLiteral("document.body ? document.body.textContent : ''"))
                                     .toString()
                                     .contains(QStringLiteral("within the hour")),
                                 20000);
        for (const QSize size : sizes) {
            s.window.resize(size);
            QTest::qWait(150);
            saveScreenshot(&s.window,
                           QStringLiteral("news_article_%1x%2").arg(size.width()).arg(size.height()));
        }
        wc.closePopup();
        QVMessageManager::resetShared();
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestNewsNotice test;
    // qExec() returns the number of failed tests, so the program exits with zero when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_newsnotice.moc"
