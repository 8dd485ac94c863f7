/*
 * Builds a grey row with one centred italic label and leaves the label empty; its text is set from
 * outside through messageLabel().
 */
#include "ui/chat/QVXMultiChatRoomGroupCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXMultiChatRoomGroupCell::QVXMultiChatRoomGroupCell(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    // Its own colours, not the Base and Text of the list's viewport.
    setBackgroundRole(QPalette::Window);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground2());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    m_messageLabel = new QLabel(this);
    // The text is shown literally, even if it contains characters that automatic format detection
    // would take for markup.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setFont(UIDefs::italicFontOfSize(14));
    ViewUtils::setPaletteColor(m_messageLabel, QPalette::WindowText, textColor());
    layout->addWidget(m_messageLabel);
}

} // namespace qv
