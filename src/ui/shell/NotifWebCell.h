#pragma once

#include "ui/kit/AttributedText.h"

#include <QColor>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

namespace qv {

class WebViewNoClick;

// The row of a message that carries a web page: the category's band, the icon, the page (which
// lets clicks through to the row), the date in white on the band's colour and the arrow.
class NotifWebCell : public QWidget {
    Q_OBJECT
public:
    explicit NotifWebCell(QWidget* parent = nullptr);

    void setBand(const QColor& color);
    void setIcon(const QPixmap& icon);
    void setDate(const QString& date);
    // Pages other than http and https are not loaded.
    void load(const QUrl& url);
    void setText(const AttributedText& text) { m_text = text; }
    const AttributedText& text() const { return m_text; }

    WebViewNoClick* webView() const { return m_webView; }
    // The page asked for, empty when none was loaded.
    const QUrl& page() const { return m_page; }
    QString date() const { return m_date; }
    QColor band() const { return m_band; }
    // The page's laid-out height, 0 before it is known.
    qreal pageHeight() const { return m_pageHeight; }
    // The row's height that shows the whole page with the date below it; 0 before it is known.
    int heightForPage() const;

    QSize sizeHint() const override { return {500, 65}; }

Q_SIGNALS:
    void pageHeightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_band;
    QPixmap m_icon;
    QString m_date;
    AttributedText m_text;
    QUrl m_page;
    qreal m_pageHeight = 0;
    WebViewNoClick* m_webView;
};

} // namespace qv
