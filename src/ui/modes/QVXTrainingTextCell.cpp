/*
 * Builds a row that holds both a message and a button; reloadTable of the training screen shows
 * one, hides the other and sets the click handler.
 */
#include "ui/modes/QVXTrainingTextCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTrainingTextCell::QVXTrainingTextCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_label(new QLabel(L(QStringLiteral("NoArchives")), this))
    , m_btn(new QVXRoundedButton(this)) {
    // Without auto-fill the palette's Window colour would not be painted and the white background
    // would be missing.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(UIDefs::fontOfSize(16));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_label->setPalette(labelPalette);
    m_btn->setTitle(L(QStringLiteral("voirPlus")));
    m_btn->setColor(QVColors::buttonGrey());
    m_btn->setTitleColor(Qt::white);
    m_btn->setFont(UIDefs::buttonFontMedium());
    m_btn->setCommon(true);
    m_btn->setMinimumSize(150, 34);
    m_btn->setCursor(Qt::PointingHandCursor);
    // The label takes the spare width. A hidden widget takes no room in the layout, so whichever
    // of the two is visible has the row to itself.
    row->addWidget(m_label, 1);
    row->addWidget(m_btn, 0, Qt::AlignCenter);
}

} // namespace qv
