/*
 * Builds a row of centred text on a white background; its label starts empty, to be filled through
 * label().
 */
#include "ui/shell/QVXChatRoomGroupCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXChatRoomGroupCell::QVXChatRoomGroupCell(QWidget* parent)
    : QWidget(parent) {
    // A plain child widget does not fill its background by default, so the white below would not
    // show.
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    m_label = new QLabel(this);
    // Keeps markup in the text literal.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(UIDefs::fontOfSize(12));
    ViewUtils::setPaletteColor(m_label, QPalette::WindowText, QVColors::textOnBackground());
    layout->addWidget(m_label);
}

} // namespace qv
