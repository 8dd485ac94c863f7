/*
 * Shows a fixed list of characters as a grid of buttons in a pop-up window. A click emits chosen
 * and then closes the palette, and closing deletes it, so a palette serves for one showing. It
 * must therefore be created with new, and callers must not keep a plain pointer to it after it
 * closes.
 */
#include "ui/chat/EmojiPalette.h"

#include "ui/kit/EmojiFont.h"
#include "ui/kit/UIDefs.h"

#include <QGridLayout>
#include <QScreen>
#include <QToolButton>

namespace qv {

EmojiPalette::EmojiPalette(QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(2);
    const QStringList& list = characters();
    for (int i = 0; i < list.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(list.at(i));
        button->setAutoRaise(true);
        button->setFont(EmojiFont::forEmoji(UIDefs::fontOfSize(20)));
        button->setFixedSize(36, 36);
        button->setCursor(Qt::PointingHandCursor);
        const QString character = list.at(i);
        connect(button, &QToolButton::clicked, this, [this, character] {
            Q_EMIT chosen(character);
            close();
        });
        // Index 9 lands in row 1, column 1; the 24 characters fill three rows of eight.
        grid->addWidget(button, i / kColumns, i % kColumns);
    }
}

const QStringList& EmojiPalette::characters() {
    static const QStringList list{
        QStringLiteral("\u2660\ufe0f"), QStringLiteral("\u2665\ufe0f"), QStringLiteral("\u2666\ufe0f"),
        QStringLiteral("\u2663\ufe0f"), QStringLiteral("\U0001F600"),   QStringLiteral("\U0001F602"),
        QStringLiteral("\U0001F609"),   QStringLiteral("\U0001F60A"),   QStringLiteral("\U0001F60D"),
        QStringLiteral("\U0001F914"),   QStringLiteral("\U0001F62E"),   QStringLiteral("\U0001F622"),
        QStringLiteral("\U0001F621"),   QStringLiteral("\U0001F44D"),   QStringLiteral("\U0001F44E"),
        QStringLiteral("\U0001F44F"),   QStringLiteral("\U0001F64F"),   QStringLiteral("\U0001F44B"),
        QStringLiteral("\U0001F389"),   QStringLiteral("\U0001F3C6"),   QStringLiteral("\U0001F525"),
        QStringLiteral("\u2764\ufe0f"), QStringLiteral("\u2705"),       QStringLiteral("\u274C")};
    return list;
}

void EmojiPalette::popUpOver(QWidget* anchor) {
    // The height is read on the next line, so the size must be settled before the palette is
    // shown.
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(0, -height() - 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. On an area from 0 to 1919, a palette 300 wide starts at 1619 at most.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::max(at.y(), area.top()));
    }
    move(at);
    show();
}

} // namespace qv
