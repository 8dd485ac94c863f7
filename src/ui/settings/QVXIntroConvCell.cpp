/*
 * Wraps one large toggle button in a row widget and keeps its picture, selected flag and fill
 * colour in step through setMarked(), which the constructor also runs so that a new row starts
 * unmarked.
 */
#include "ui/settings/QVXIntroConvCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/SettingsArt.h"

#include <QHBoxLayout>

namespace qv {

QVXIntroConvCell::QVXIntroConvCell(QWidget* parent)
    : QWidget(parent)
    , m_btn(new QVXRoundedButton(this)) {
    m_btn->setFont(UIDefs::boldFontOfSize(24));
    m_btn->setImageExtended(false);
    m_btn->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_btn->setImageSize(QSizeF(44, 44));
    m_btn->setIsToggle(true);
    m_btn->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_btn->setTitleColor(Qt::white);
    m_btn->setSubtitleFont(UIDefs::fontOfSize(14));
    m_btn->setSubtitleColor(Qt::white);
    m_btn->setSubtitleAlignment(Qt::AlignLeft);
    m_btn->setShadowColor(QColor(0, 0, 0, 90));
    // The minimum of 78 plus the margins of 10 above and below gives the 98 of sizeHint() and of
    // the list's kRowHeight, so these numbers have to change together.
    m_btn->setMinimumHeight(78);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->addWidget(m_btn);
    setMarked(false);
}

void QVXIntroConvCell::setMarked(bool marked) {
    m_marked = marked;
    m_imageName = marked ? QStringLiteral("icon-radio-on") : QStringLiteral("icon-radio-off");
    m_btn->setImage(SettingsArt::named(m_imageName, QSizeF(44, 44)));
    m_btn->setIsSelected(marked);
    m_btn->setColor(marked ? QVColors::green() : QColor(255, 255, 255, 38));
    m_btn->update();
}

} // namespace qv
