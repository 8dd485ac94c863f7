#pragma once

#include <QWidget>

class QUrl;

namespace qv {

class WebView;

// A web page shown for reading only: the mouse passes through it to what lies below, so a click
// on a row that shows a page reaches the row.
class WebViewNoClick : public QWidget {
    Q_OBJECT
public:
    explicit WebViewNoClick(QWidget* parent = nullptr);

    void load(const QUrl& url);

    QSize sizeHint() const override { return {400, 65}; }

Q_SIGNALS:
    // The laid-out page's height; never less than the view's own.
    void contentHeightChanged(qreal height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WebView* m_web;
};

} // namespace qv
