/*
 * Builds a row with one centred, localized message that fills the width between its side margins.
 */
#include "ui/private/QVXPTNoResultCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXPTNoResultCell::QVXPTNoResultCell(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this)) {
    m_label->setObjectName(QStringLiteral("label"));
    // Plain text, so a message that a screen puts here shows markup characters as typed instead of
    // being read as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_label, QPalette::WindowText, QVColors::textOnBackground());
    m_label->setText(L(QStringLiteral("No results...")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 0, 10, 0);
    column->addWidget(m_label);
}

} // namespace qv
