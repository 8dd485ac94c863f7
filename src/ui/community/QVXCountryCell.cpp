/*
 * Builds one row of a country table, a bordered flag, a name that takes the spare width and a
 * number at the right edge; the constructor only lays them out, and their content comes in later
 * through the accessors.
 */
#include "ui/community/QVXCountryCell.h"

#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXCountryCell::QVXCountryCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_flag(new FlagViewX(this))
    , m_nameLabel(new QLabel(this))
    , m_numberLabel(new QLabel(this)) {
    m_flag->setObjectName(QStringLiteral("flag"));
    m_flag->setBorder(true);
    m_flag->setFixedSize(36, 24);
    for (QLabel* label : {m_nameLabel, m_numberLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(UIDefs::fontOfSize(20));
        ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    }
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_nameLabel->setMinimumWidth(0);
    // Ignored keeps the text's width out of the layout, so a long country name is cut short
    // instead of pushing the number out of the row.
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_numberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMarginLeft(0);
    setSeparatorColor(QVColors::outlineGrey());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(m_flag);
    row->addWidget(m_nameLabel, 1);
    row->addWidget(m_numberLabel);
}

} // namespace qv
