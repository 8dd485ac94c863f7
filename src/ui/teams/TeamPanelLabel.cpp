#include "ui/teams/TeamPanelLabel.h"

#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

namespace qv {

TeamPanelLabel::TeamPanelLabel(float fontSize, const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(UIDefs::fontOfSize(fontSize));
    ViewUtils::setPaletteColor(this, QPalette::WindowText, Qt::white);
}

} // namespace qv
