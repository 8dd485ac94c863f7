/*
 * Paints one list row by hand: a white ground with a coloured band and icon on the left, the text,
 * the date on a coloured tab and an optional arrow. heightFor and the area functions share the
 * same constants, so a row given the height computed for its width has room for its whole text
 * above the date. Changing a vertical distance in one of them means changing the others too.
 * paintEvent layers the parts from the ground up, and later ones cover earlier ones.
 */
#include "ui/shell/TableViewCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ShellArt.h"

#include <QPainter>

#include <cmath>

namespace qv {

namespace {
// The row's pictures are drawn in white, so the band is wide enough to carry one.
constexpr int kBandWidth = 44;
constexpr int kIconTop = 12;
constexpr int kIconSize = 28;
constexpr int kTextLeft = 55;
constexpr int kTextTop = 8;
constexpr int kDateHeight = 18;
// Between the text's last line and the date, and under the date.
constexpr int kDateGap = 6;
constexpr int kDateBottom = 4;
} // namespace

TableViewCell::TableViewCell(QWidget* parent)
    : QWidget(parent) {}

int TableViewCell::heightFor(const AttributedText& text, int width) {
    // The width is kept at 1 or more, so a row narrower than the inset still gets a usable
    // measure.
    const QSizeF size = text.size(qMax(1, width - kTextInset));
    // Text 60.2 high rounds up to 61 and gives 8 + 61 + 6 + 18 + 4 = 97, unless kMinHeight is
    // larger.
    return qMax(kMinHeight, kTextTop + int(std::ceil(size.height())) + kDateGap + kDateHeight + kDateBottom);
}

QRect TableViewCell::iconArea() {
    return {(kBandWidth - kIconSize) / 2, kIconTop, kIconSize, kIconSize};
}

QRectF TableViewCell::textArea(const QSize& size) {
    return {double(kTextLeft), double(kTextTop), double(size.width() - kTextInset),
            double(size.height() - kTextTop - kDateGap - kDateHeight - kDateBottom)};
}

QRectF TableViewCell::dateArea(const QSize& size) {
    // Measured from the bottom: in a row 97 high the date starts at 75, 6 below a text area ending
    // at 69.
    return {double(kTextLeft), double(size.height() - kDateBottom - kDateHeight),
            double(size.width() - kTextInset), double(kDateHeight)};
}

void TableViewCell::paintGround(QPainter& p, const QRect& rect, const QColor& band, const QPixmap& icon) {
    p.fillRect(rect, Qt::white);
    // The band starts at the widget's origin and takes only its height from rect, so rect has to
    // start there too.
    p.fillRect(QRect(0, 0, kBandWidth, rect.height()), band.isValid() ? band : defaultBand());
    if (!icon.isNull())
        p.drawPixmap(iconArea(), icon);
}

QColor TableViewCell::defaultBand() {
    return QVColors::mediumGrey();
}

void TableViewCell::paintDate(QPainter& p, const QRectF& area, const QString& date, const QColor& band) {
    if (date.isEmpty())
        return;
    // The same face on every row: grey text on the white ground read faint beside a page row's tab.
    p.save();
    p.setFont(UIDefs::fontOfSize(12));
    // The font must be set before this measure. The extra 12 leaves 6 on each side of the date.
    const qreal tab = p.fontMetrics().horizontalAdvance(date) + 12;
    p.setBrush(band);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(area.left(), area.top(), tab, area.height()), 4, 4);
    p.setPen(Qt::white);
    p.drawText(area.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, date);
    p.restore();
}

void TableViewCell::paintArrow(QPainter& p, const QRect& rect) {
    const QPixmap arrow = ShellArt::named(QStringLiteral("arrow-backward-grey"), QSizeF(20, 20))
                              .transformed(QTransform().rotate(180));
    p.drawPixmap(QRectF(rect.width() - 34, (rect.height() - 20) / 2.0, 20, 20).toRect(), arrow);
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintGround(p, rect(), m_band, m_icon);
    m_text.draw(p, textArea(size()));
    paintDate(p, dateArea(size()), m_date, band());
    if (m_showArrow)
        paintArrow(p, rect());
    // Drawn last, so that the separator also crosses the band.
    p.fillRect(QRectF(0, height() - 1, width(), 1), QVColors::outlineGrey());
}

} // namespace qv
