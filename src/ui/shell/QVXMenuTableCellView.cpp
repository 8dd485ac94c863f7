/*
 * Lays out one menu row from left to right as icon, avatar, title and badge, and paints the
 * background and top separator itself. The constructor builds the children, and code that fills
 * the row reaches them through the accessors. The separator fields are read afresh in paintEvent,
 * so a change to them shows only at the next repaint.
 */
#include "ui/shell/QVXMenuTableCellView.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

QVXMenuTableCellView::QVXMenuTableCellView(QWidget* parent)
    : QWidget(parent)
    , m_image(new QLabel(this))
    , m_text(new QLabel(this))
    , m_badge(new QVXBadgeView(this))
    , m_avatar(new QVXURLAvatarView(this)) {
    separatorColor = QVColors::QVColorMainMenuSeparator();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 14, 0);
    layout->setSpacing(12);
    m_image->setFixedSize(24, 24);
    m_image->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(26, 26);
    m_avatar->setClickable(false);
    m_avatar->setHideConnectionStatus(true);
    // A hidden widget takes no room in the layout, so the icon alone holds the left slot until the
    // avatar is shown.
    m_avatar->hide();
    m_text->setFont(UIDefs::fontOfSize(12));
    // The list's style sheet reaches its cells: the colour goes through a style sheet too.
    m_text->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    m_text->setTextFormat(Qt::PlainText);
    m_badge->setNumMax(9);
    m_badge->setColor(QVColors::red());
    m_badge->setFixedSize(m_badge->sizeHint());
    layout->addWidget(m_image);
    layout->addWidget(m_avatar);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_badge);
    // Under this attribute Qt does not erase the background first, so paintEvent must keep
    // covering the whole rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QVXMenuTableCellView::setMarked(bool marked) {
    m_marked = marked;
    update();
}

void QVXMenuTableCellView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(),
               m_marked ? QColor::fromRgbF(0.333f, 0.333f, 0.333f) : QColor::fromRgbF(0.11f, 0.13f, 0.15f));
    if (!hideSeparator)
        p.fillRect(QRectF(separatorLeftMargin, 0, width() - separatorLeftMargin - separatorRigthMargin, 1),
                   separatorColor);
}

} // namespace qv
