/*
 * Sets format, font and colour once, at construction; the plain format keeps markup in the text
 * from being interpreted.
 */
#include "ui/teams/TeamCellLabel.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/ViewUtils.h"

namespace qv {

TeamCellLabel::TeamCellLabel(const QFont& font, const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    ViewUtils::setPaletteColor(this, QPalette::WindowText, QVColors::textOnBackground());
}

} // namespace qv
