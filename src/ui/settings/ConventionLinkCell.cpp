/*
 * Builds a row from a text and a named picture. The picture's side decides not only the order in
 * the layout but also the font size, the picture size and the left margin. Everything is set up
 * once in the constructor.
 */
#include "ui/settings/ConventionLinkCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/SettingsArt.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

ConventionLinkCell::ConventionLinkCell(const QString& text, const QString& image, ImageSide side,
                                       QWidget* parent)
    : ConventionCell(parent)
    , m_text(new QLabel(text, this))
    , m_image(new QLabel(this))
    , m_imageName(image) {
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(UIDefs::fontOfSize(side == ImageSide::Left ? 14 : 16));
    ConventionLook::setTextColor(m_text, QVColors::textOnBackground());
    // A picture at the left is 28 pixels wide beside 14-size text, one at the right 18 pixels
    // beside 16-size text.
    const int side_ = side == ImageSide::Left ? 28 : 18;
    m_image->setPixmap(SettingsArt::named(image, QSizeF(side_, side_)));
    m_image->setFixedSize(side_, side_);
    passClicks(m_text);
    passClicks(m_image);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(side == ImageSide::Left ? 16 : 20, 8, 16, 8);
    row->setSpacing(14);
    if (side == ImageSide::Left) {
        row->addWidget(m_image);
        // The stretch gives the text all spare width, so the picture stays at its edge.
        row->addWidget(m_text, 1);
    } else {
        row->addWidget(m_text, 1);
        row->addWidget(m_image);
    }
}

} // namespace qv
