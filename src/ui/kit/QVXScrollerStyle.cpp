#include "ui/kit/QVXScrollerStyle.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScroller.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace qv {

QVXScrollerStyle::QVXScrollerStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void QVXScrollerStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->minimum == bar->maximum)
        return;
    const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    const bool active = (bar->state & State_MouseOver) ||
                        ((bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider));
    QVXScroller::paintKnob(*painter,
                           QVXScroller::knobRect(QRectF(slider), bar->orientation == Qt::Horizontal),
                           QVColors::buttonGrey(), active ? 1.0 : 0.5);
}

} // namespace qv
