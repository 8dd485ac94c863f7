/*
 * Fills its whole area with the colour of category 15 and centres a 60 by 60 icon on it.
 */
#include "ui/private/QVXPTHeader.h"

#include "ui/kit/UIDefs.h"
#include "ui/private/PTArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

QVXPTHeader::QVXPTHeader(QWidget* parent)
    : QVXViewController(parent) {}

QColor QVXPTHeader::background() const {
    return *UIDefs::colorForCategory(15, false);
}

void QVXPTHeader::initView() {
    m_bg = new QLabel(this);
    m_bg->setObjectName(QStringLiteral("bg"));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setPixmap(PTArt::named(QStringLiteral("header-tp"), QSizeF(60, 60)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->addStretch(1);
    row->addWidget(m_icon);
    row->addStretch(1);
    // Puts the background label beneath its sibling icon in the stacking order.
    m_bg->lower();
}

void QVXPTHeader::paintEvent(QPaintEvent* event) {
    // The temporary painter ends with this statement, before the base class paints; Qt allows one
    // active painter per widget.
    QPainter(this).fillRect(rect(), background());
    QVXViewController::paintEvent(event);
}

} // namespace qv
