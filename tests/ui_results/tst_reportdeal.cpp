/*
 * Checks the deal report popup from the posted report to the page shown in its web view.
 * WindowSessionShell opens the popup with an address and a JSON body, the popup posts the body to
 * a local server, and the HTML that comes back is rendered. The tests then look at the recorded
 * requests, the popup's signals and the reports the server kept, at times typing into the page by
 * script. Every test gets a new server and a reset popup manager. The file has its own main()
 * because the web engine needs settings made before the application exists.
 */
#include "../ui_shell/ShellFixture.h"
#include "LocalServerFixture.h"
#include "Screenshot.h"
#include "services/LocalDealReports.h"

#include "platform/UserDefaults.h"
#include "ui/kit/QVColors.h"
#include "ui/results/QVXReportDealViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowSessionShell.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qv;
using namespace qv::test;

namespace {

// A report of exactly `size` bytes.
QByteArray reportOfSize(qsizetype size) {
    // The pbn text is left empty at first so that the rest can be measured.
    QJsonObject report{{"origin", "TESSEL"},
                       {"pbn", QString()},
                       {"deal", QJsonObject{{"tournamentCategory", 6},
                                            {"tournamentIdstr", "TZ-MP-2"},
                                            {"dealIndex", 4},
                                            {"dealIdstr", "TZ-MP-2-D4"},
                                            {"nbTrick", "-1"}}}};
    // The compact report without pbn text takes 142 bytes, and each x adds exactly one, as it
    // needs no escaping. A size of 600 therefore gets 458 of them. The size asked for must not be
    // below 142.
    const qsizetype bare = QJsonDocument(report).toJson(QJsonDocument::Compact).size();
    report.insert("pbn", QString(size - bare, QLatin1Char('x')));
    return QJsonDocument(report).toJson(QJsonDocument::Compact);
}

} // namespace

// The deal report page, opened by the window's session shell and posted to the local server.
class TestReportDeal : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> f;
    // One shell serves all the tests, while the server behind f is replaced for each.
    WindowSessionShell shell;

    // The ts value is fixed, so the query the server receives can be compared character for
    // character. The host is read at each call because it belongs to the current test's server.
    QUrl pageURL() const {
        return QUrl(QStringLiteral("http://%1/dealsReporting/?ts=787654321.123456").arg(f->server().host()));
    }
    // Picks the report posts out of everything the server recorded, so other requests do not upset
    // the counts.
    QList<RecordedRequest> reports() const {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : f->server().requests())
            if (r.path.endsWith(QLatin1String("/dealsReporting/")))
                out << r;
        return out;
    }
    // Null when no popup is open and also when another kind of popup is, so it serves as a check
    // as well as a lookup.
    static QVXReportDealViewController* shownReport() {
        return qobject_cast<QVXReportDealViewController*>(
            QVXMainWindowController::wController().currentPopup());
    }

private Q_SLOTS:
    // The popup manager is shared by the whole process, so it is reset before a test as well as
    // after it.
    void init() {
        f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->start());
        QVXPopupManager::resetShared();
        QVXReportDealViewController::registerScreen();
    }
    // Popups are let go while the server they talk to still exists.
    void cleanup() {
        QVXPopupManager::resetShared();
        f.reset();
    }

    // The report goes out with its headers, and the page that comes back is shown on its address.
    void postsAndShowsThePage() {
        ShellFixture window;
        window.window->resize(1280, 800);
        const QByteArray body = reportOfSize(1234);
        QCOMPARE(body.size(), 1234);
        shell.showReportDealPage(pageURL(), body);
        QVXReportDealViewController* page = shownReport();
        QVERIFY(page);
        QCOMPARE(page->closeBtn()->title(), QStringLiteral("CLOSE"));
        QCOMPARE(page->closeBtn()->color(), QVColors::red());
        // Both spies must be in place before the event loop runs, because the answer arrives
        // through it. The first signal tells that the page was handed to the view, the second that
        // the view finished loading it.
        QSignalSpy shown(page, &QVXReportDealViewController::pageShown);
        QSignalSpy rendered(page->webview(), &QWebEngineView::loadFinished);
        QVERIFY(shown.wait(qv::test::stretchedWait(10000)));
        QCOMPARE(reports().size(), 1);
        const RecordedRequest& sent = reports().first();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.body, body);
        QCOMPARE(sent.header("content-length"), QByteArray("1234"));
        QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.header("charset"), QByteArray("utf-8"));
        // The timestamp differs on every run, so only its form is checked: ten digits, a dot and
        // six digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{10}\\.\\d{6}$"))
                     .match(QString::fromLatin1(sent.header("timestamp")))
                     .hasMatch(),
                 sent.header("timestamp").constData());
        QCOMPARE(sent.query, QStringLiteral("ts=787654321.123456"));
        // The player reads the tournament and the deal's number in it, not the server's deal id.
        QVERIFY(
            page->shownHtml()->contains(QStringLiteral("<span id=\"deal\">Day tournament, deal 4</span>")));
        // Only the id as the whole text of an element is refused. It may still stand elsewhere in
        // the page, for example in an attribute.
        QVERIFY(!page->shownHtml()->contains(QStringLiteral(">TZ-MP-2-D4<")));
        // The base address keeps its query, so it has to equal the posted address in full.
        QCOMPARE(page->shownBase(), pageURL());
        // wait() counts only signals that arrive while it waits. Nothing since the wait for
        // pageShown has run the event loop, so loadFinished cannot have slipped by.
        QVERIFY(rendered.wait(qv::test::stretchedWait(10000)));
        saveScreenshot(window.window.get(), QStringLiteral("deal-report-1280x800"));
        window.window->resize(800, 600);
        // The web engine renders in another process, so the view needs a moment to repaint at the
        // new size before the picture is taken.
        QTest::qWait(200);
        saveScreenshot(window.window.get(), QStringLiteral("deal-report-800x600"));
        QTest::mouseClick(page->closeBtn(), Qt::LeftButton);
        QVERIFY(!QVXMainWindowController::wController().popupShown());
    }

    // In a window lower than the page (800 × 600 under its title bar and menu), the page and its close
    // button stay wholly inside the window, and grow back with it.
    void fitsALowWindow() {
        ShellFixture window;
        // The page is 800 by 600 at full size, so a window 560 high cannot hold it whole.
        window.window->resize(800, 560);
        shell.showReportDealPage(pageURL(), reportOfSize(600));
        QVXReportDealViewController* page = shownReport();
        QVERIFY(page);
        QWidget* content = page->parentWidget();
        QVERIFY(content);
        // A widget's geometry is given in its parent's coordinates, which are those of the
        // parent's rect(), so the two can be compared directly. The check is repeated until the
        // layout has settled.
        QTRY_VERIFY(content->rect().contains(page->geometry()));
        // The button's own position is relative to the widget it sits in, so it is mapped to the
        // content area before the comparison.
        const QRect close(page->closeBtn()->mapTo(content, QPoint(0, 0)), page->closeBtn()->size());
        QVERIFY2(content->rect().contains(close), qPrintable(QStringLiteral("close button at %1,%2 %3x%4")
                                                                 .arg(close.x())
                                                                 .arg(close.y())
                                                                 .arg(close.width())
                                                                 .arg(close.height())));
        window.window->resize(1280, 800);
        // Once there is room again the page must return to its full size and not stay shrunk.
        QTRY_COMPARE(page->size(), QSize(800, 600));
        QTest::mouseClick(page->closeBtn(), Qt::LeftButton);
        QVERIFY(!QVXMainWindowController::wController().popupShown());
    }

    // Send on the page that came back keeps the report with what was typed, and the page then says
    // it was sent, in the look of the service's other pages.
    void sendKeepsTheReport() {
        ShellFixture window;
        window.window->resize(1280, 800);
        shell.showReportDealPage(pageURL(), reportOfSize(600));
        QVXReportDealViewController* page = shownReport();
        QVERIFY(page);
        QSignalSpy rendered(page->webview(), &QWebEngineView::loadFinished);
        // The form exists only after the page has loaded; a script run sooner would find no
        // comment field.
        QVERIFY(rendered.wait(qv::test::stretchedWait(10000)));
        // Fills in and submits the form inside the page, so the post is made by the page itself
        // and not by the popup.
        page->webview()->page()->runJavaScript(
            QStringLiteral("document.getElementById('comment').value = 'The robot revoked';"
                           "document.querySelector('button[type=submit]').click();"));
        // The title changes only when the server's next page has replaced the form, so the report
        // has been handled by then.
        QTRY_COMPARE_WITH_TIMEOUT(page->webview()->title(), QStringLiteral("Report sent"),
                                  qv::test::stretchedWait(10000));
        const QList<QJsonObject> kept = f->local.findChild<local::LocalDealReports*>()->kept();
        QCOMPARE(kept.size(), 1);
        // The kept entry holds the deal's id, which equals the dealIdstr of the posted report, and
        // the typed comment beside the report itself.
        QCOMPARE(kept.first().value("dealID").toString(), QStringLiteral("TZ-MP-2-D4"));
        QCOMPARE(kept.first().value("comment").toString(), QStringLiteral("The robot revoked"));
        QCOMPARE(kept.first().value("report").toObject().value("origin").toString(),
                 QStringLiteral("TESSEL"));
        QTest::qWait(200);
        saveScreenshot(window.window.get(), QStringLiteral("deal-report-sent-1280x800"));
    }

    // Sent while the server is away, the page keeps what was typed and says why nothing went;
    // sent again once the server is back, the report is kept with it.
    void sendWhileTheServerIsAway() {
        ShellFixture window;
        window.window->resize(800, 600);
        shell.showReportDealPage(pageURL(), reportOfSize(600));
        QVXReportDealViewController* page = shownReport();
        QVERIFY(page);
        QSignalSpy rendered(page->webview(), &QWebEngineView::loadFinished);
        QVERIFY(rendered.wait(qv::test::stretchedWait(10000)));
        // runJavaScript() delivers its result later through a callback, so this turns the event
        // loop until the result is there. It gives up after 200 rounds of 25 ms, about 5 seconds,
        // and then returns an invalid QVariant.
        const auto js = [page](const QString& script) {
            std::optional<QVariant> answer;
            page->webview()->page()->runJavaScript(script, [&answer](const QVariant& v) { answer = v; });
            for (int i = 0; i < 200 && !answer; ++i)
                QTest::qWait(25);
            return answer.value_or(QVariant());
        };
        // Returns the typed text only if the unsent notice is on the page and visible, and an
        // empty string otherwise. One comparison thus proves both that the warning is up and that
        // the text was kept.
        const QString typedAndWarned = QStringLiteral(
            "(function(){var u=document.getElementById('unsent'),c=document.getElementById('comment');"
            "return u&&c&&!u.hidden?c.value:'';})()");
        // The port is noted before closing, since the page goes on posting to the address it was
        // loaded with and the server must come back on it.
        const quint16 port = f->server().port();
        f->server().close();
        js(QStringLiteral("document.getElementById('comment').value = 'The robot revoked';"
                          "document.querySelector('button[type=submit]').click();"));
        QTRY_COMPARE_WITH_TIMEOUT(js(typedAndWarned).toString(), QStringLiteral("The robot revoked"),
                                  qv::test::stretchedWait(10000));
        saveScreenshot(window.window.get(), QStringLiteral("deal-report-unsent-800x600"));
        QVERIFY(f->server().listen(port));
        // The comment is not typed again, so the text found in the kept report must have survived
        // the failed attempt in the page.
        js(QStringLiteral("document.querySelector('button[type=submit]').click();"));
        QTRY_COMPARE_WITH_TIMEOUT(page->webview()->title(), QStringLiteral("Report sent"),
                                  qv::test::stretchedWait(10000));
        const QList<QJsonObject> kept = f->local.findChild<local::LocalDealReports*>()->kept();
        // Exactly one report: the failed attempt must not leave a second.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().value("comment").toString(), QStringLiteral("The robot revoked"));
    }

    // Sent after the server restarted on its data, which forgot the reports waiting for their Send:
    // the report is kept whole with what was typed, as the page showed it.
    void sendAfterTheServerRestarts() {
        ShellFixture window;
        window.window->resize(800, 600);
        QTemporaryDir data;
        const QString path = data.filePath(QStringLiteral("data"));
        // The state is opened on disk before the report is posted, so the second server can start
        // from the same data.
        QVERIFY(f->state().open(path));
        const QByteArray body = reportOfSize(600);
        shell.showReportDealPage(pageURL(), body);
        QVXReportDealViewController* page = shownReport();
        QVERIFY(page);
        QSignalSpy rendered(page->webview(), &QWebEngineView::loadFinished);
        QVERIFY(rendered.wait(qv::test::stretchedWait(10000)));
        const quint16 port = f->server().port();
        f->server().close();
        // A new server object shares only the files with the first one; what the first held in
        // memory alone does not reach it.
        LocalServer restarted;
        QVERIFY(restarted.state().open(path));
        // The first server has stopped listening, which frees the port the page's form still
        // points to.
        QVERIFY(restarted.listen(port));
        page->webview()->page()->runJavaScript(
            QStringLiteral("document.getElementById('comment').value = 'The robot revoked';"
                           "document.querySelector('button[type=submit]').click();"));
        QTRY_COMPARE_WITH_TIMEOUT(page->webview()->title(), QStringLiteral("Report sent"),
                                  qv::test::stretchedWait(10000));
        // The report is looked for in the restarted server, as the fixture's own one never
        // received the Send.
        const QList<QJsonObject> kept = restarted.findChild<local::LocalDealReports*>()->kept();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().value("dealID").toString(), QStringLiteral("TZ-MP-2-D4"));
        QCOMPARE(kept.first().value("comment").toString(), QStringLiteral("The robot revoked"));
        // Compares the whole report as JSON objects, so the order of keys does not matter but
        // every field does, the long pbn text included.
        QCOMPARE(kept.first().value("report").toObject(), QJsonDocument::fromJson(body).object());
    }

    // The status is not looked at: the server's error page is shown like any other.
    void errorPageShown() {
        ShellFixture window;
        // A report with no deal in it is one the server answers with its error page.
        shell.showReportDealPage(pageURL(), QByteArray(R"({"origin":"TESSEL"})"));
        QVXReportDealViewController* page = shownReport();
        QSignalSpy shown(page, &QVXReportDealViewController::pageShown);
        QVERIFY(shown.wait(qv::test::stretchedWait(10000)));
        QVERIFY(page->shownHtml()->contains(QStringLiteral("Report not saved")));
        // The same popup must still be the current one, not an error popup in its place.
        QCOMPARE(shownReport(), page);
    }

    // Without a body nothing is posted.
    void noBodyNoRequest() {
        ShellFixture window;
        shell.showReportDealPage(pageURL(), std::nullopt);
        QVXReportDealViewController* page = shownReport();
        QVERIFY(page);
        QVERIFY(!page->postData());
        // There is no event to wait for when nothing should happen, so the test allows time for a
        // stray request to show up.
        QTest::qWait(200);
        QVERIFY(reports().isEmpty());
        // No page is different from an empty page: shownHtml() must hold no value at all.
        QVERIFY(!page->shownHtml());
    }

    // An answer that comes after the popup closed is dropped, and no error is reported.
    void closedBeforeTheAnswer() {
        ShellFixture window;
        f->server().injectPathFault(QStringLiteral("/dealsReporting/"),
                                    {AnswerFault::Kind::delay, 1, 300, {}});
        shell.showReportDealPage(pageURL(), reportOfSize(300));
        // Closing may delete the popup, so it is held by a QPointer.
        QPointer<QVXReportDealViewController> page = shownReport();
        QVERIFY(page);
        // Waits until the server has the request, so that the close below falls between the
        // request and its delayed answer.
        QTRY_COMPARE_WITH_TIMEOUT(reports().size(), 1, 5000);
        QSignalSpy shown(page.data(), &QVXReportDealViewController::pageShown);
        page->onCloseBtn();
        QVERIFY(!QVXMainWindowController::wController().popupShown());
        // Twice the 300 given to the delay, so the answer has had its chance to arrive before the
        // checks that nothing was shown.
        QTest::qWait(600);
        QVERIFY(shown.isEmpty());
        QVERIFY(!QVXMainWindowController::wController().popupShown());
    }

    // A report nobody answers goes to the central error handler; the popup can still be closed.
    void failureGoesToTheHandler() {
        ShellFixture window;
        // A server that listens and is closed again yields a real local address on which nobody
        // answers. The address has to be read while it is still listening.
        TestGameServer closed;
        QVERIFY(closed.listen());
        const QUrl url(QStringLiteral("http://%1/dealsReporting/").arg(closed.host()));
        closed.close();
        shell.showReportDealPage(url, reportOfSize(300));
        // The cast gives null for the report popup, so this waits until a basic popup has taken
        // its place.
        QTRY_VERIFY_WITH_TIMEOUT(
            qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup()), 10000);
    }
};

int main(int argc, char** argv) {
    // Qt WebEngine needs shared OpenGL contexts, and this attribute takes effect only if it is set
    // before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium reads these flags when the engine starts. Without the GPU the pages are drawn in
    // software, so the tests do not depend on a graphics driver.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestReportDeal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportdeal.moc"
