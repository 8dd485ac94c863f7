/*
 * Lays out the row's three child widgets once, in the constructor; no later code here touches
 * them.
 */
#include "ui/kit/QVXTCLineCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTCLineCell::QVXTCLineCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_badgeview(new QVXBadgeView(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 5, 15, 5);
    row->setSpacing(12);
    m_icon->setFixedSize(24, 24);
    m_icon->setAlignment(Qt::AlignCenter);
    // Owner-supplied text containing markup is shown literally instead of being detected as rich
    // text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_label, QPalette::WindowText, QVColors::textOnBackground());
    m_badgeview->setNumMax(kNumMax);
    m_badgeview->setColor(QVColors::red());
    m_badgeview->setFontSize(16);
    row->addWidget(m_icon);
    // Only the label stretches: at width 300, margins, icon and two gaps leave 300 - 30 - 24 - 24
    // = 222 for label and badge.
    row->addWidget(m_label, 1);
    row->addWidget(m_badgeview, 0, Qt::AlignVCenter);
}

} // namespace qv
