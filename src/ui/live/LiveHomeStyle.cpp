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
                             Qt::Alignment alignment) {
    QLabel* label = PlainWidgets::label(parent, isBold ? bold() : regular(), color, alignment);
    label->setObjectName(QLatin1String(name));
    return label;
}

QWidget* LiveHomeStyle::block(QWidget* parent, const char* name, const QColor& color) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    PlainWidgets::paintBackground(view, color);
    return view;
}

} // namespace qv
