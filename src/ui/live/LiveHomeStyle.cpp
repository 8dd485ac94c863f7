/*
 * Builds the labels and flat blocks of the live home, coloured by style sheet.
 */
#include "ui/live/LiveHomeStyle.h"

#include "ui/kit/PlainWidgets.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>

namespace qv {

QFont LiveHomeStyle::bold() {
    return UIDefs::boldFontOfSize(16);
}

QFont LiveHomeStyle::regular() {
    return UIDefs::fontOfSize(16);
}

QLabel* LiveHomeStyle::label(QWidget* parent, const char* name, bool isBold, const QColor& color,
                             Qt::Alignment alignment, const QColor& background) {
    QLabel* label = PlainWidgets::label(parent, isBold ? bold() : regular(), color, alignment);
    label->setObjectName(QLatin1String(name));
    // HexArgb keeps the alpha, so the default transparent background stays transparent.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                             .arg(color.name(QColor::HexArgb), background.name(QColor::HexArgb)));
    return label;
}

QWidget* LiveHomeStyle::block(QWidget* parent, const char* name, const QColor& color) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    fill(view, color);
    return view;
}

void LiveHomeStyle::fill(QWidget* widget, const QColor& color) {
    // Lets a QWidget subclass show the style sheet's background too.
    widget->setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, which keeps the colour off child widgets; the name must
    // therefore be set first, as block does.
    widget->setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(widget->objectName(), color.name(QColor::HexArgb)));
}

} // namespace qv
