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
    adjustSize();
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QPoint at = rightEdge ? QPoint(a.right() + 1, a.center().y() - height() / 2)
                          : QPoint(a.center().x() - width() / 2, a.bottom() + 1);
    if (const QScreen* screen = anchor->screen()) {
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
