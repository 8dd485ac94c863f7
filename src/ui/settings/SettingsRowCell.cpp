/*
 * Sets up the title and the horizontal layout that the derived rows add their controls to.
 */
#include "ui/settings/SettingsRowCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

SettingsRowCell::SettingsRowCell(const QString& title, QWidget* parent)
    : ConventionCell(parent)
    , m_title(new QLabel(title, this))
    , m_row(new QHBoxLayout(this)) {
    setDrawSeparator(false);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(UIDefs::fontOfSize(14));
    ConventionLook::setTextColor(m_title, QVColors::textOnBackground());
    passClicks(m_title);
    m_row->setContentsMargins(24, 4, 24, 4);
    m_row->setSpacing(12);
    // The stretch of 1 gives the title the spare width and pushes a control added without stretch
    // to the right edge; a control with its own stretch shares that width.
    m_row->addWidget(m_title, 1);
}

} // namespace qv
