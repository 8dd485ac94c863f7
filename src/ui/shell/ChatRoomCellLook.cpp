/*
 * Both looks go through one helper that writes the label's whole style sheet, so applying a look
 * again replaces the former one.
 */
#include "ui/shell/ChatRoomCellLook.h"

#include "ui/kit/QVColors.h"

#include <QLabel>

namespace qv {

namespace {

QString css(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// The text keeps the field's 2-point left inset inside its frame.
void apply(QLabel* label, const QColor& background, const QColor& text, const QColor& border, int width) {
    // Border and left padding always add up to 2, so the text does not shift when a frame appears:
    // width 1 leaves a padding of 1, width 0 leaves 2. A width above 2 would make the padding
    // negative.
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: %3px solid %4; "
                                        "border-radius: 5px; padding: 0px 0px 0px %5px; }")
                             .arg(css(background), css(text))
                             .arg(width)
                             .arg(css(border))
                             .arg(2 - width));
}

} // namespace

void ChatRoomCellLook::applyBubble(QLabel* label, const QColor& background, const QColor& text,
                                   bool outlined) {
    // Without an outline the border has zero width, so its transparent colour only fills the
    // placeholder.
    apply(label, background, text, outlined ? QVColors::textOnBackground() : QColor(Qt::transparent),
          outlined ? 1 : 0);
}

void ChatRoomCellLook::applyFramedBox(QLabel* label) {
    apply(label, Qt::transparent, QVColors::textOnBackground(), QVColors::green(), 1);
}

QColor ChatRoomCellLook::ownBubbleColor() {
    return QColor::fromRgbF(0.33f, 0.69f, 0.80f, 1.0f);
}

} // namespace qv
