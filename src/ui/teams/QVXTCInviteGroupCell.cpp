/*
 * Lays out a section header as a full-width band over a bold title, where only the title is inset
 * by 15 pixels at the sides.
 */
#include "ui/teams/QVXTCInviteGroupCell.h"

#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXTCInviteGroupCell::QVXTCInviteGroupCell(QWidget* parent)
    : QWidget(parent)
    , m_label(PlainWidgets::label(this, UIDefs::boldFontOfSize(16), QVColors::textOnBackground(),
                                  Qt::AlignLeft | Qt::AlignVCenter))
    , m_separator(new QWidget(this)) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    m_separator->setAttribute(Qt::WA_StyledBackground);
    m_separator->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;")
                                   .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without spacing, the title's area begins right at the band, or at the top edge when the band
    // is hidden.
    column->setSpacing(0);
    column->addWidget(m_separator);
    auto* title = new QVBoxLayout;
    title->setContentsMargins(15, 0, 15, 0);
    title->addWidget(m_label, 1);
    column->addLayout(title, 1);
    // A new header has no band until a caller gives it a height.
    setSeparatorHeight(0);
}

// Height 0 also hides the band, while a height of 8, say, fixes it at 8 pixels and shows it.
void QVXTCInviteGroupCell::setSeparatorHeight(int height) {
    m_separator->setFixedHeight(height);
    m_separator->setVisible(height > 0);
}

} // namespace qv
