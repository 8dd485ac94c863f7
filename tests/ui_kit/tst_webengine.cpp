#include "ui/kit/WebEngine.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace qv;

namespace {

bool engineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

QUrl page(const char* body) {
    return QUrl(QStringLiteral("data:text/html,") + QLatin1String(body));
}

} // namespace

// The engine is loaded by the first view made, and what a screen asks of a view reaches the engine.
// This program does not link the engine, so that its loading shows.
class TestWebEngine : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_parent;

private Q_SLOTS:
    void init() { m_parent = std::make_unique<QWidget>(); }
    void cleanup() { m_parent.reset(); }

    // Must stay the first: nothing before it has made a view.
    void loadedByTheFirstView() {
        QVERIFY(!WebEngine::isLoaded());
        QVERIFY(!engineMapped());
        WebView* view = WebEngine::makeView(m_parent.get());
        QVERIFY(view);
        QVERIFY(WebEngine::isLoaded());
        QVERIFY(engineMapped());
        QCOMPARE(view->widget()->parentWidget(), m_parent.get());
        QVERIFY(WebEngine::makeView(m_parent.get()) != view);
    }

    void viewsLoadPages_data() {
        QTest::addColumn<bool>("privateProfile");
        QTest::newRow("shared profile") << false;
        QTest::newRow("private profile") << true;
    }
    void viewsLoadPages() {
        QFETCH(bool, privateProfile);
        WebView* view = WebEngine::makeView(m_parent.get(), {.privateProfile = privateProfile});
        int started = 0;
        QList<bool> finished;
        view->onLoadStarted(this, [&] { ++started; });
        view->onLoadFinished(this, [&](bool ok) { finished << ok; });
        m_parent->resize(300, 200);
        m_parent->show();
        const QUrl first = page("<p>first</p>");
        view->setUrl(first);
        QTRY_COMPARE_WITH_TIMEOUT(finished, QList<bool>{true}, 20000);
        QCOMPARE(started, 1);
        QCOMPARE(view->url(), first);
        QVERIFY(!view->canGoBack());
        view->setUrl(page("<p>second</p>"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QVERIFY(view->canGoBack());
        QVERIFY(!view->canGoForward());
        view->back();
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), first, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(view->canGoForward(), 20000);
    }

    // A screen that goes first takes its handlers with it; the view's other watchers still hear.
    void handlersGoWithTheirContext() {
        WebView* view = WebEngine::makeView(m_parent.get());
        auto context = std::make_unique<QObject>();
        int gone = 0;
        int kept = 0;
        view->onLoadFinished(context.get(), [&](bool) { ++gone; });
        view->onUrlChanged(context.get(), [&] { ++gone; });
        view->onLoadFinished(this, [&](bool) { ++kept; });
        context.reset();
        view->setUrl(page("<p>page</p>"));
        QTRY_COMPARE_WITH_TIMEOUT(kept, 1, 20000);
        QCOMPARE(gone, 0);
    }

    // The page's answer reaches the screen once; a screen gone by then hears nothing.
    void scriptsAnswer() {
        WebView* view = WebEngine::makeView(m_parent.get());
        bool finished = false;
        view->onLoadFinished(this, [&](bool) { finished = true; });
        view->setUrl(page("<p id='p'>page</p>"));
        QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
        QList<QVariant> answers;
        auto context = std::make_unique<QObject>();
        int gone = 0;
        view->runJavaScript(QStringLiteral("[document.getElementById('p').textContent, 6 * 7]"), this,
                            [&](const QVariant& result) { answers << result; });
        view->runJavaScript(QStringLiteral("1"), context.get(), [&](const QVariant&) { ++gone; });
        context.reset();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 20000);
        QCOMPARE(answers.first().toList(), (QVariantList{QStringLiteral("page"), 42}));
        // A later script answers after the one dropped: that one had its turn.
        view->runJavaScript(QStringLiteral("2"), this, [&](const QVariant& result) { answers << result; });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 20000);
        QCOMPARE(gone, 0);

        // A view closed before its page answers: the screen still hears, once, an invalid value.
        view->runJavaScript(QStringLiteral("3"), this, [&](const QVariant& result) { answers << result; });
        delete view->widget();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 20000);
        QVERIFY(!answers.last().isValid());
    }

    void sizeHintAsAsked() {
        WebView* view = WebEngine::makeView(m_parent.get(), {.sizeHint = QSize(400, 65)});
        QCOMPARE(view->widget()->sizeHint(), QSize(400, 65));
    }
};

int main(int argc, char** argv) {
    // As the client does: the engine shares its GL context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webengine.moc"
