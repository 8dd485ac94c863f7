#include "Screenshot.h"

#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "ui/kit/WebEngine.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

int loggedFailures() {
    return int(
        QString::fromUtf8(QVLog::recentOutput()).count(QLatin1String("web engine module cannot be loaded")));
}

// Lets every queued call of the views run.
void settle() {
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

} // namespace

// Without the engine's module the client goes on: each view asked for is a plain stand-in that says
// the page cannot be shown, and whose loads fail, once each. Beside this program lies a file of the
// module's name that is no module, which the lookup takes as it would an installed one.
class TestWebEngineMissing : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_parent;

private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVLog::setLogLevelWithLevel(1);
        QVLog::clearRecentOutput();
    }
    void init() { m_parent = std::make_unique<QWidget>(); }
    void cleanup() { m_parent.reset(); }

    // Must stay the first: nothing before it has made a view.
    void standInsInPlaceOfTheEngine() {
        QCOMPARE(loggedFailures(), 0);
        WebView* view = WebEngine::makeView(m_parent.get(), {.sizeHint = QSize(400, 65)});
        QVERIFY(view);
        QVERIFY(!WebEngine::isLoaded());
        QVERIFY(!WebEngine::isEngineView(view));
        QCOMPARE(view->widget()->parentWidget(), m_parent.get());
        QCOMPARE(view->widget()->sizeHint(), QSize(400, 65));
        auto* label = qobject_cast<QLabel*>(view->widget());
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), L(QStringLiteral("webViewUnavailable")));
        QVERIFY(!label->text().isEmpty());

        // Tried once, said once.
        WebView* second = WebEngine::makeView(m_parent.get(), {.privateProfile = true});
        QVERIFY(second && second != view);
        QCOMPARE(loggedFailures(), 1);
        second->widget()->hide();
        m_parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            m_parent->resize(size);
            view->widget()->setGeometry(m_parent->rect());
            saveScreenshot(
                m_parent.get(),
                QStringLiteral("web_view_without_engine_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    void eachLoadFailsOnce_data() {
        QTest::addColumn<QString>("call");
        QTest::newRow("load") << "load";
        QTest::newRow("set url") << "setUrl";
        QTest::newRow("set html") << "setHtml";
        QTest::newRow("reload") << "reload";
    }
    void eachLoadFailsOnce() {
        QFETCH(QString, call);
        WebView* view = WebEngine::makeView(m_parent.get());
        QStringList heard;
        view->onLoadStarted(this, [&] { heard << QStringLiteral("started"); });
        view->onLoadFinished(
            this, [&](bool ok) { heard << (ok ? QStringLiteral("ok") : QStringLiteral("failed")); });
        const QUrl address(QStringLiteral("http://127.0.0.1:1/page"));
        const std::function<void()> ask = [&] {
            if (call == QLatin1String("load"))
                view->load(address);
            else if (call == QLatin1String("setUrl"))
                view->setUrl(address);
            else if (call == QLatin1String("setHtml"))
                view->setHtml(QStringLiteral("<p>page</p>"), address);
            else
                view->reload();
        };
        ask();
        // As the engine's: the answer comes from the event loop, after the caller has set up.
        QVERIFY(heard.isEmpty());
        settle();
        QCOMPARE(heard, (QStringList{QStringLiteral("started"), QStringLiteral("failed")}));
        // A stop after the failure, and the other calls, end nothing more.
        view->stop();
        view->back();
        view->forward();
        view->clearHttpCache();
        view->setBackgroundColor(Qt::black);
        settle();
        QCOMPARE(heard.size(), 2);
        QVERIFY(!view->canGoBack());
        QVERIFY(!view->canGoForward());
        // Two more loads, two more failures.
        ask();
        ask();
        settle();
        QCOMPARE(heard.count(QStringLiteral("failed")), 3);
        QCOMPARE(heard.count(QStringLiteral("started")), 3);
    }

    // setUrl takes the address at once; load waits for a page that never answers.
    void addressOfTheView() {
        WebView* view = WebEngine::makeView(m_parent.get());
        int changed = 0;
        view->onUrlChanged(this, [&] { ++changed; });
        const QUrl first(QStringLiteral("http://127.0.0.1:1/first"));
        view->setUrl(first);
        QCOMPARE(view->url(), first);
        view->load(QUrl(QStringLiteral("http://127.0.0.1:1/second")));
        settle();
        QCOMPARE(view->url(), first);
        QCOMPARE(changed, 1);
    }

    // A screen that goes first takes its handlers; a view that goes first answers nothing.
    void handlersGoWithTheirContextOrTheView() {
        WebView* view = WebEngine::makeView(m_parent.get());
        auto context = std::make_unique<QObject>();
        int gone = 0;
        int kept = 0;
        view->onLoadStarted(context.get(), [&] { ++gone; });
        view->onLoadFinished(context.get(), [&](bool) { ++gone; });
        view->onLoadFinished(this, [&](bool) { ++kept; });
        context.reset();
        view->load(QUrl(QStringLiteral("http://127.0.0.1:1/page")));
        settle();
        QCOMPARE(kept, 1);
        QCOMPARE(gone, 0);

        view->load(QUrl(QStringLiteral("http://127.0.0.1:1/page")));
        delete view->widget();
        settle();
        QCOMPARE(kept, 1);
    }

    // No page runs a script: the answer is an invalid value, once, after the call returns; a
    // screen gone by then hears nothing.
    void scriptsAnswerNothing() {
        WebView* view = WebEngine::makeView(m_parent.get());
        QList<QVariant> answers;
        auto context = std::make_unique<QObject>();
        int gone = 0;
        view->runJavaScript(QStringLiteral("1"), this, [&](const QVariant& result) { answers << result; });
        view->runJavaScript(QStringLiteral("1"), context.get(), [&](const QVariant&) { ++gone; });
        QVERIFY(answers.isEmpty());
        context.reset();
        settle();
        QCOMPARE(answers.size(), 1);
        QVERIFY(!answers.first().isValid());
        QCOMPARE(gone, 0);

        // A view closed with its screen still there: the screen hears, once.
        view = WebEngine::makeView(m_parent.get());
        view->runJavaScript(QStringLiteral("1"), this, [&](const QVariant& result) { answers << result; });
        delete view->widget();
        settle();
        QCOMPARE(answers.size(), 2);
        QVERIFY(!answers.last().isValid());
    }

    // A screen that closes when its load fails takes the view with it, between two handlers.
    void handlerClosingTheView() {
        auto* holder = new QWidget(m_parent.get());
        WebView* view = WebEngine::makeView(holder);
        const QPointer<QWidget> widget = view->widget();
        int started = 0;
        int finished = 0;
        view->onLoadStarted(this, [&] {
            ++started;
            delete holder;
        });
        view->onLoadStarted(this, [&] { ++started; });
        view->onLoadFinished(this, [&](bool) { ++finished; });
        view->load(QUrl(QStringLiteral("http://127.0.0.1:1/page")));
        settle();
        QVERIFY(!widget);
        QCOMPARE(started, 1);
        QCOMPARE(finished, 0);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestWebEngineMissing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webenginemissing.moc"
