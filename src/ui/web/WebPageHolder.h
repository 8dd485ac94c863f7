#pragma once

#include <QStackedWidget>

class QLabel;
class QWebEngineView;

namespace qv {

class WebView;

// Holds a web view and, in its place, a plain notice when its page cannot be shown: a load that
// fails, or a page process that dies. The page process may die at any time; the client lives on.
class WebPageHolder : public QStackedWidget {
    Q_OBJECT
public:
    explicit WebPageHolder(QWidget* parent = nullptr);

    WebView* web() const { return m_web; }
    // The engine's own view, for code that links the engine itself; null without the engine.
    QWebEngineView* webView() const { return m_view; }
    QLabel* notice() const { return m_notice; }
    bool noticeShown() const;
    // The next load shows whatever the page answers again.
    void showPage();
    void showNotice(const QString& text);

    QSize sizeHint() const override { return {640, 480}; }

private:
    WebView* m_web = nullptr;
    QWebEngineView* m_view = nullptr;
    QLabel* m_notice = nullptr;
};

} // namespace qv
