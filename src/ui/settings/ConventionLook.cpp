/*
 * Changes one colour role of a widget by copying its palette, setting the role and assigning the
 * copy, which leaves its other roles as they were.
 */
#include "ui/settings/ConventionLook.h"

#include <QWidget>

namespace qv {

void ConventionLook::fillWhite(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}

void ConventionLook::setTextColor(QWidget* text, const QColor& color) {
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, color);
    text->setPalette(palette);
}

} // namespace qv
