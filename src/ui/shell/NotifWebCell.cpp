/*
 * Places a web view inside a painted row and passes on the page's height, so that the row's owner
 * can resize it. Painting and layout share the same margins, which also make up the reported row
 * height.
 */
#include "ui/shell/NotifWebCell.h"

#include "ui/shell/TableViewCell.h"
#include "ui/shell/WebViewNoClick.h"

#include <QPainter>

#include <cmath>

namespace qv {

namespace {
constexpr int kPageLeft = 55;
constexpr int kArrowArea = 47;
constexpr int kDateHeight = 18;
constexpr int kPageTop = 4;
// Between the page and the date.
constexpr int kPageGap = 4;
} // namespace

NotifWebCell::NotifWebCell(QWidget* parent)
    : QWidget(parent)
    , m_webView(new WebViewNoClick(this)) {
    connect(m_webView, &WebViewNoClick::contentHeightChanged, this, [this](qreal height) {
        // Repeated reports of one height stop here, so the signal does not cause needless layout
        // rounds.
        if (qFuzzyCompare(height, m_pageHeight))
            return;
        // Stored before the signal, because listeners will read heightForPage.
        m_pageHeight = height;
        Q_EMIT pageHeightChanged();
    });
}

int NotifWebCell::heightForPage() const {
    // A page of 120.3 gives 121 + 4 + 18 + 4 = 147.
    return m_pageHeight > 0 ? int(std::ceil(m_pageHeight)) + kPageTop + kDateHeight + kPageGap : 0;
}

void NotifWebCell::setBand(const QColor& color) {
    m_band = color;
    update();
}

void NotifWebCell::setIcon(const QPixmap& icon) {
    m_icon = icon;
    update();
}

void NotifWebCell::setDate(const QString& date) {
    m_date = date;
    update();
}

void NotifWebCell::load(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // A refused address leaves the earlier page in place.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    m_page = url;
    m_webView->load(url);
}

void NotifWebCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The reverse of heightForPage: a row of 147 leaves the page 121. Tiny rows still get a size
    // of at least 1.
    m_webView->setGeometry(kPageLeft, kPageTop, qMax(1, width() - kPageLeft - kArrowArea),
                           qMax(1, height() - kPageTop - kDateHeight - kPageGap));
}

void NotifWebCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor band = m_band.isValid() ? m_band : TableViewCell::defaultBand();
    TableViewCell::paintGround(p, rect(), band, m_icon);
    const QRect dateRect(kPageLeft, height() - kDateHeight - 3, qMax(1, width() - kPageLeft - kArrowArea),
                         kDateHeight);
    TableViewCell::paintDate(p, dateRect, m_date, band);
    TableViewCell::paintArrow(p, rect());
}

} // namespace qv
