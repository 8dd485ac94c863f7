/*
 * Makes plain-text labels and filled backgrounds. Both change one role in a copy of the widget's
 * palette and set it back, so the other colours stay.
 */
#include "ui/kit/PlainWidgets.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace qv {

QLabel* PlainWidgets::label(QWidget* parent, const QFont& font, const QColor& color,
                            Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void PlainWidgets::paintBackground(QWidget* widget, const QColor& color) {
    // Without this flag Qt leaves a plain child widget's background unpainted, whatever its Window
    // colour.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace qv
