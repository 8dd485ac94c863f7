/*
 * Builds a list row in one of two shapes, fixed at construction by whether an image name is given,
 * and recolours it as the selection moves. The constructor ends in setSelected, so a new row and a
 * deselected one get their colours by the same path.
 */
#include "ui/settings/SettingsMenuCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/SettingsArt.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

// With no image, a title "Account" is stored in the label as "ACCOUNT"; with one, it stays as
// given.
SettingsMenuCell::SettingsMenuCell(const QString& title, const QString& image, QWidget* parent)
    : ConventionCell(parent)
    , m_title(new QLabel(image.isEmpty() ? title.toUpper() : title, this))
    , m_header(image.isEmpty()) {
    m_title->setTextFormat(Qt::PlainText);
    passClicks(m_title);
    setSeparatorColor(QVColors::outlineGrey());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(12);
    if (m_header) {
        m_title->setFont(UIDefs::boldFontOfSize(14));
        // Replaces the margins set above: the 14 at the top pushes a header's title down, away
        // from the rows before it.
        row->setContentsMargins(16, 14, 12, 0);
        row->addWidget(m_title, 1);
    } else {
        m_title->setFont(UIDefs::fontOfSize(14));
        auto* icon = new QLabel(this);
        icon->setPixmap(SettingsArt::named(image, QSizeF(24, 24)));
        icon->setFixedSize(24, 24);
        auto* arrow = new QLabel(this);
        arrow->setPixmap(SettingsArt::named(QStringLiteral("arrow-forward-grey"), QSizeF(16, 16)));
        arrow->setFixedSize(16, 16);
        passClicks(icon);
        passClicks(arrow);
        row->addWidget(icon);
        // The title takes the spare width, which holds the chevron at the right edge.
        row->addWidget(m_title, 1);
        row->addWidget(arrow);
    }
    setSelected(false);
}

void SettingsMenuCell::setSelected(bool selected) {
    // A header refuses selection, so it stays transparent with a dark blue title whatever the
    // caller passes.
    m_selected = selected && !m_header;
    setBackground(m_selected ? QVColors::darkBlue() : QColor(Qt::transparent));
    ConventionLook::setTextColor(m_title, titleColor());
    // The list's style sheet draws its cells' labels: a colour of the label's own sheet is the one
    // it keeps through the list's restyling, where a palette is replaced.
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(titleColor().name()));
}

QColor SettingsMenuCell::titleColor() const {
    return m_selected ? QColor(Qt::white) : QVColors::darkBlue();
}

} // namespace qv
