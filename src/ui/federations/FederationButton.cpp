/*
 * Paints a flat button by hand and works out its size from the same icon and gap constants. The
 * icon is tinted once in the constructor, while the plate's shade is chosen at each paint from the
 * button's state.
 */
#include "ui/federations/FederationButton.h"

#include "ui/kit/CornerRadius.h"
#include "ui/kit/FederationArt.h"
#include "ui/kit/FederationCellFont.h"
#include "ui/kit/QVXHelper.h"

#include <QFontMetrics>
#include <QPainter>

namespace qv {

namespace {
constexpr int kIconSide = 16;
constexpr int kGap = 6;
constexpr int kPadding = 12;
} // namespace

FederationButton::FederationButton(const QString& title, const QColor& plate, const QString& icon,
                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_plate(plate) {
    setText(title);
    setFont(federationCellFont());
    setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty())
        m_icon =
            QVXHelper::ipMaskedImage(FederationArt::named(icon, QSizeF(kIconSide, kIconSide)), Qt::white);
}

// A title 50 pixels wide with an icon asks for 50 + 22 + 24 = 96 pixels.
QSize FederationButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int iconWidth = m_icon.isNull() ? 0 : kIconSide + kGap;
    return {metrics.horizontalAdvance(text()) + iconWidth + 2 * kPadding, 32};
}

void FederationButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor plate = m_plate;
    if (isDown())
        plate = plate.darker(115);
    else if (!isEnabled())
        plate.setAlphaF(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(rect()), defaultCornerRadius, defaultCornerRadius);

    const QFontMetrics metrics(font());
    const int iconWidth = m_icon.isNull() ? 0 : kIconSide + kGap;
    // Elides against the smaller kGap margin, so the preferred width never shortens the title: 96
    // - 22 - 12 leaves 62 pixels for 50.
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, width() - iconWidth - 2 * kGap);
    const int textWidth = metrics.horizontalAdvance(shown);
    // Icon, gap and title are centred as one block; in the same example it starts at (96 - 22 -
    // 50) / 2 = 12.
    const int left = (width() - iconWidth - textWidth) / 2;
    if (!m_icon.isNull())
        p.drawPixmap(QRect(left, (height() - kIconSide) / 2, kIconSide, kIconSide), m_icon);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(QRect(left + iconWidth, 0, textWidth, height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, shown);
}

} // namespace qv
