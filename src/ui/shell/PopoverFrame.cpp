#include "ui/shell/PopoverFrame.h"

#include "ui/kit/QVColors.h"
#include "ui/shell/QVXViewController.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {
constexpr int kMargin = 6;
}

PopoverFrame::PopoverFrame(QVXViewController* content, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_content(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    content->loadViewIfNeeded();
    layout->addWidget(content);
    content->show();
}

void PopoverFrame::showBeside(QWidget* anchor, bool rightEdge) {
    showBesideRect(QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), anchor->screen(),
                   rightEdge ? 2 : 1);
}

void PopoverFrame::showBesideRect(const QRect& a, const QScreen* screen, uint edge) {
    adjustSize();
    QPoint at;
    switch (edge) {
    case 0:
        at = QPoint(a.left() - width(), a.center().y() - height() / 2);
        break;
    case 2:
        at = QPoint(a.right() + 1, a.center().y() - height() / 2);
        break;
    case 3:
        at = QPoint(a.center().x() - width() / 2, a.top() - height());
        break;
    default:
        at = QPoint(a.center().x() - width() / 2, a.bottom() + 1);
        break;
    }
    if (screen) {
        const QRect avail = screen->availableGeometry();
        at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() - width())));
        at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() - height())));
    }
    move(at);
    show();
}

QVXViewController* PopoverFrame::takeContent() {
    QVXViewController* content = m_content;
    if (content) {
        layout()->removeWidget(content);
        content->hide();
        content->setParent(nullptr);
    }
    m_content = nullptr;
    return content;
}

void PopoverFrame::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT dismissed();
}

void PopoverFrame::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QVColors::outlineGrey());
    p.setBrush(Qt::white);
    p.drawRoundedRect(body, 6, 6);
}

} // namespace qv
