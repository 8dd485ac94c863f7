/*
 * Gives the green panels their white label and the plate that fills them.
 */
#include "ui/teams/TeamPanelLabel.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QVBoxLayout>

namespace qv {

TeamPanelLabel::TeamPanelLabel(float fontSize, const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(UIDefs::fontOfSize(fontSize));
    ViewUtils::setPaletteColor(this, QPalette::WindowText, Qt::white);
}

QWidget* TeamPanelLabel::plate(QWidget* panel) {
    // This layout takes the panel's only layout slot, so the panel's contents must be laid out on
    // the returned plate instead.
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bg = new QWidget(panel);
    bg->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(bg, QPalette::Window, QVColors::green());
    outer->addWidget(bg);
    return bg;
}

} // namespace qv
