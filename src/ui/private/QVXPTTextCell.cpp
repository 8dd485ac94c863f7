/*
 * Shows a fixed, translated text, centred and wrapped, and works out its own row height from it.
 */
#include "ui/private/QVXPTTextCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXPTTextCell::QVXPTTextCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_label(new QLabel(this)) {
    setDrawSeparator(false);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_label, QPalette::WindowText, QVColors::textOnBackground());
    m_label->setText(L(QStringLiteral("textepresentation_privates")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(m_label);
}

// The text is measured at 580, which is the width of 600 less the two side margins of 10; the 20
// added are the top and bottom margins.
QSize QVXPTTextCell::sizeHint() const {
    return {600, m_label->heightForWidth(580) + 20};
}

} // namespace qv
