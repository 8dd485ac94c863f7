/*
 * Draws a row of pictures looked up by name, each centred in its share of the widget's width. The
 * constructor fixes the list; a layout then asks heightForWidth for the height, and paintEvent
 * puts each picture in the slot that placements gives for the current size. Both measure a picture
 * through the same helper, so the height asked for suits what is painted.
 */
#include "ui/lessons/LessonPictureRow.h"

#include "lessons/LessonPage.h"
#include "ui/kit/ImageRegistry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Gaps lie only between slots: with a gap of 20, a width of 340 and three pictures give (340 - 40)
// / 3 = 100 each.
qreal slotWidth(int width, qsizetype count) {
    return count == 0 ? 0 : (width - qreal(count - 1) * LessonPage::kImageGap) / qreal(count);
}

QSizeF fitted(const QPixmap& picture, qreal width) {
    const QSizeF natural = picture.deviceIndependentSize();
    if (natural.isEmpty())
        return {};
    // Capped at 1, so a picture shrinks to its slot but is not enlarged: 200 by 100 in a slot of
    // 100 becomes 100 by 50.
    const qreal scale = std::min<qreal>(1, width / natural.width());
    return natural * scale;
}

} // namespace

LessonPictureRow::LessonPictureRow(const QStringList& names, QWidget* parent)
    : QWidget(parent) {
    // An unknown name adds a null pixmap, which keeps the picture indexes equal to the name
    // indexes.
    for (const QString& name : names)
        m_pictures.append(ImageRegistry::contains(name) ? ImageRegistry::named(name) : QPixmap());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QRectF> LessonPictureRow::placements() const {
    QList<QRectF> result;
    const qreal w = slotWidth(width(), m_pictures.size());
    for (qsizetype i = 0; i < m_pictures.size(); ++i)
        result.append(QRectF(qreal(i) * (w + LessonPage::kImageGap), 0, w, height()));
    return result;
}

int LessonPictureRow::heightForWidth(int width) const {
    const qreal w = slotWidth(width, m_pictures.size());
    qreal h = 0;
    for (const QPixmap& picture : m_pictures)
        h = std::max(h, fitted(picture, w).height());
    return int(std::ceil(h));
}

QSize LessonPictureRow::sizeHint() const {
    const int w = width() > 0 ? width() : int(LessonPage::kInitialWidth);
    return {w, heightForWidth(w)};
}

void LessonPictureRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QList<QRectF> places = placements();
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        if (m_pictures.at(i).isNull())
            continue;
        const QSizeF size = fitted(m_pictures.at(i), places.at(i).width());
        const QRectF target(places.at(i).center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawPixmap(target, m_pictures.at(i), m_pictures.at(i).rect());
    }
}

} // namespace qv
