/*
 * Draws a push button in two passes: the style paints the button without a label, then the title
 * is painted over it in its own colour. The title comes from titleText rather than the button's
 * text property, so sizeHint and paintEvent both have to use it, with the same font.
 */
#include "ui/kit/QVXSearchButton.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace qv {

QVXSearchButton::QVXSearchButton(QWidget* parent)
    : QPushButton(parent)
    , m_titleColor(QVColors::red()) {
    setFont(UIDefs::buttonFontSmall());
}

void QVXSearchButton::setTitleColor(const QColor& color) {
    m_titleColor = color;
    update();
}

QString QVXSearchButton::titleText() {
    return Localization::format(QStringLiteral("%@"), {L(QStringLiteral("Search"))});
}

QColor QVXSearchButton::currentTitleColor() const {
    QColor c = m_titleColor;
    // Scales the colour's own alpha, so a title at 0.8 drops to 0.4 while pressed.
    if (isDown())
        c.setAlphaF(c.alphaF() * 0.5f);
    return c;
}

QSize QVXSearchButton::sizeHint() const {
    const QFontMetrics fm(UIDefs::buttonFontSmall());
    const QSize text(fm.horizontalAdvance(titleText()), fm.height());
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
}

void QVXSearchButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without this the style would draw the button's own text and icon beneath the title.
    option.text.clear();
    option.icon = {};
    p.drawControl(QStyle::CE_PushButton, option);
    p.setFont(UIDefs::buttonFontSmall());
    p.setPen(currentTitleColor());
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, titleText());
}

} // namespace qv
