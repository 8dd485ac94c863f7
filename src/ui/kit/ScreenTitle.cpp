/*
 * Builds a title label in the kit's light font and its text-on-background colour; the given parent
 * owns it, and the caller places it.
 */
#include "ui/kit/ScreenTitle.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>

namespace qv {

QLabel* ScreenTitle::make(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace qv
