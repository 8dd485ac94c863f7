#pragma once

#include <QWebEngineView>

namespace qv {

// A web page shown for reading only: the mouse passes through it to what lies below, so a click
// on a row that shows a page reaches the row.
class WebViewNoClick : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebViewNoClick(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {400, 65}; }
};

} // namespace qv
