#include "ui/game/WindowTableBubbles.h"

#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace qv {

namespace {
// The frame's transparent border around the bubble (PopoverFrame).
constexpr int kFrameMargin = 6;
} // namespace

std::optional<qint32> WindowTableBubbles::clearEdge(const QRect& a, const QRect& bounds, const QSize& size,
                                                    qint32 edge, const QRect& keepClear) {
    const int w = size.width();
    const int h = size.height();
    // Where the popover frame stands on each side, slid along it to stay inside.
    const auto frameAt = [&](qint32 e) -> std::optional<QRect> {
        QPoint at;
        int room = 0;
        switch (e) {
        case 0:
            at = QPoint(a.left() - w, a.center().y() - h / 2);
            room = a.left() - w - bounds.left();
            break;
        case 2:
            at = QPoint(a.right() + 1, a.center().y() - h / 2);
            room = bounds.right() - a.right() - w;
            break;
        case 3:
            at = QPoint(a.center().x() - w / 2, a.top() - h);
            room = a.top() - h - bounds.top();
            break;
        default:
            at = QPoint(a.center().x() - w / 2, a.bottom() + 1);
            room = bounds.bottom() - a.bottom() - h;
            break;
        }
        if (room < 0)
            return std::nullopt;
        if (e == 0 || e == 2)
            at.setY(qBound(bounds.top(), at.y(), qMax(bounds.top(), bounds.bottom() - h)));
        else
            at.setX(qBound(bounds.left(), at.x(), qMax(bounds.left(), bounds.right() - w)));
        return QRect(at, size);
    };
    const qint32 asked = ((edge % 4) + 4) % 4;
    for (const qint32 e : {asked, (asked + 2) % 4, (asked + 1) % 4, (asked + 3) % 4})
        if (const std::optional<QRect> frame = frameAt(e); frame && !frame->intersects(keepClear))
            return e;
    return std::nullopt;
}

void WindowTableBubbles::addBubble(const QString& text, QWidget* view, const QRect& anchor, qint32 edge,
                                   qint32 playerPos, const QRect& keepClear, std::function<void()> shown,
                                   std::function<void()> closed) {
    // Nothing to point at, or no place beside it that leaves free what the user must click now:
    // it ends as if it had closed, and is not marked seen.
    const auto notNow = [&closed] {
        if (closed)
            QMetaObject::invokeMethod(qApp, std::move(closed), Qt::QueuedConnection);
    };
    if (!view)
        return notNow();
    // The rectangle of a graphics view is in its viewport's coordinates.
    auto* scroll = qobject_cast<QAbstractScrollArea*>(view);
    QWidget* surface = scroll ? scroll->viewport() : view;

    auto* bubble = new QVXBubbleViewController;
    bubble->setMessage(text);
    if (!keepClear.isEmpty()) {
        bubble->loadViewIfNeeded();
        const auto frameSize = [bubble] {
            if (QLayout* layout = bubble->layout())
                layout->activate();
            QSize size = bubble->sizeHint();
            if (bubble->hasHeightForWidth())
                size.setHeight(bubble->heightForWidth(size.width()));
            return size + QSize(2 * kFrameMargin, 2 * kFrameMargin);
        };
        const QPoint origin = surface->mapToGlobal(QPoint(0, 0));
        const auto side = [&] {
            return clearEdge(anchor.translated(origin), PopoverFrame::contentArea(surface), frameSize(), edge,
                             keepClear.translated(origin));
        };
        std::optional<qint32> clear = side();
        // On a small window the text in fewer, longer lines may find room: at the bubble's widest,
        // then on one line.
        if (QLabel* label = bubble->bubbleLabel(); !clear && label) {
            label->setMinimumWidth(label->maximumWidth());
            clear = side();
            const int line = label->fontMetrics().horizontalAdvance(label->text()) + 2;
            if (!clear && line > label->maximumWidth()) {
                label->setMaximumWidth(line);
                label->setMinimumWidth(line);
                clear = side();
            }
        }
        if (!clear) {
            delete bubble;
            return notNow();
        }
        edge = *clear;
    }
    // The marker takes no clicks: they go on to the table below it.
    auto* marker = new QWidget(surface);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->setGeometry(anchor);
    marker->show();
    bubble->setShownHandler(std::move(shown));
    bubble->setCloseCompletion(true);
    bubble->setHandler([marker = QPointer<QWidget>(marker), closed = std::move(closed)] {
        if (marker)
            marker->deleteLater();
        if (closed)
            closed();
    });
    QVXPopupManager::sharedManager().addBubble(bubble, marker, uint(edge), playerPos);
}

void WindowTableBubbles::startBubbles() {
    QVXPopupManager::sharedManager().startBubbles();
}

} // namespace qv
