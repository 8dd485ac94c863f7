#include "ui/modes/QVXTimezoneTextCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTimezoneTextCell::QVXTimezoneTextCell(QWidget* parent)
    : QVXTableCellView(parent) {
    // In the list's viewport the label would take the Base role and draw in the Text colour
    // instead of the one each screen sets on it.
    setBackgroundRole(QPalette::Window);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(UIDefs::fontOfSize(16));
    m_label->setText(L(QStringLiteral("NoArchives")));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_label->setPalette(palette);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_btn = new QVXRoundedButton(this);
    m_btn->setObjectName(QStringLiteral("btn"));
    m_btn->setTitle(L(QStringLiteral("voirPlus")));
    m_btn->setColor(QVColors::buttonGrey());
    m_btn->setTitleColor(Qt::white);
    m_btn->setFont(UIDefs::buttonFontMedium());
    m_btn->setCommon(true);
    m_btn->setTextIsCentered(true);
    m_btn->setFixedSize(200, 36);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->addWidget(m_label, 1);
    row->addWidget(m_btn, 0, Qt::AlignCenter);
}

} // namespace qv
