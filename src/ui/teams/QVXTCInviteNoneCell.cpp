/*
 * Shows a single left-aligned line of localized text, set once in the constructor and given the
 * whole width between the 15 pixel side margins, so the row needs no filling by its user.
 */
#include "ui/teams/QVXTCInviteNoneCell.h"

#include "platform/Localization.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTCInviteNoneCell::QVXTCInviteNoneCell(QWidget* parent)
    : QWidget(parent)
    , m_label(PlainWidgets::label(this, UIDefs::fontOfSize(16), QVColors::textOnBackground(),
                                  Qt::AlignLeft | Qt::AlignVCenter)) {
    m_label->setText(L(QStringLiteral("noPendingInvite")));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    row->addWidget(m_label, 1);
}

} // namespace qv
