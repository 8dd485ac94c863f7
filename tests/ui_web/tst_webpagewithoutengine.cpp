#include "LocalServerFixture.h"
#include "Screenshot.h"
#include "ServedMainScreen.h"

#include "platform/Localization.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/WebEngine.h"
#include "ui/web/QVXWKWebViewController.h"
#include "ui/web/QVXWebViewController.h"
#include "ui/web/WebPageHolder.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

// Without the engine's module the web screens still open: the page's place says it cannot be
// shown, and each load ends, failed, once. Beside this program lies a file of the module's name
// that is no module, which the lookup takes as it would an installed one.
class TestWebPageWithoutEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UIDefs::installApplicationFont();
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void conventionsPageFromTheMainScreen_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    void conventionsPageFromTheMainScreen() {
        QFETCH(QSize, size);
        ServedMainScreen screen(size);
        QVERIFY(screen.started());
        QMainWindow& window = screen.window;
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        QVXMainViewController* main = screen.main;

        main->openUlvaneSpecs(QString());
        auto* page = qobject_cast<QVXWKWebViewController*>(wc.currentPopup());
        QVERIFY(page);
        QVERIFY(!WebEngine::isLoaded());
        QVERIFY(!page->webView());
        QSignalSpy ended(page, &QVXWKWebViewController::loadEnded);
        QSignalSpy timedOut(page, &QVXWKWebViewController::loadTimedOut);
        QVERIFY(ended.wait(qv::test::stretchedWait(5000)));
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY(!page->isLoading());
        QVERIFY(page->pageHolder()->noticeShown());
        QCOMPARE(page->pageHolder()->notice()->text(), L(QStringLiteral("webViewUnavailable")));
        QTest::qWait(100);
        QCOMPARE(ended.size(), 1);
        QVERIFY(timedOut.isEmpty());
        saveScreenshot(&window,
                       QStringLiteral("web_popup_without_engine_%1x%2").arg(size.width()).arg(size.height()));

        QTest::mouseClick(page->closeButton(), Qt::LeftButton);
        QVERIFY(!wc.popupShown());
    }

    // The help page from the menu, under the main screen's back button: one way back, and the title on
    // that button's centre line, centred on the page, at both window sizes.
    void helpPageUnderTheMainBackButton_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    void helpPageUnderTheMainBackButton() {
        QFETCH(QSize, size);
        ServedMainScreen screen(size);
        QVERIFY(screen.started());
        QVXMainViewController* main = screen.main;
        main->showCommunity();
        main->showHelp();
        auto* page = qobject_cast<QVXWebViewController*>(main->getCurrentViewController());
        QVERIFY(page);
        QVXRoundedButton* back = main->backButton();
        QTRY_VERIFY(back->isVisible());
        for (QVXRoundedButton* own : {page->backButton(), page->forwardButton()})
            QVERIFY(!own->isVisible());
        const auto inMain = [main](const QWidget* w) {
            return QRect(w->mapTo(main->rightView(), QPoint(0, 0)), w->size());
        };
        QTRY_COMPARE(inMain(page->pageTitle()).top() * 2 + page->pageTitle()->height(),
                     back->y() * 2 + back->height());
        const QRect title = inMain(page->pageTitle());
        QVERIFY(!title.intersects(back->geometry()));
        QCOMPARE(title.left() - page->x(), page->x() + page->width() - title.right() - 1);
        saveScreenshot(&screen.window,
                       QStringLiteral("help_in_main_%1x%2").arg(size.width()).arg(size.height()));
    }

    // The help screen's own page: shown once, with the stand-in's notice in its place.
    void helpPageEndsOnce() {
        QVXWebViewController page;
        page.setUrl(QUrl(QStringLiteral("http://127.0.0.1:1/help.html")));
        QSignalSpy shown(&page, &QVXWebViewController::pageShown);
        page.resize(800, 600);
        page.show();
        page.loadViewIfNeeded();
        QVERIFY(page.hasRequested());
        QVERIFY(shown.wait(qv::test::stretchedWait(5000)));
        QVERIFY(page.pageHolder()->noticeShown());
        QTest::qWait(100);
        QCOMPARE(shown.size(), 1);
        QVERIFY(!page.webView());
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebPageWithoutEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webpagewithoutengine.moc"
