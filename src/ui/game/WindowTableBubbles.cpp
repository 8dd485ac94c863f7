#include "ui/game/WindowTableBubbles.h"

#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace qv {

void WindowTableBubbles::addBubble(const QString& text, QWidget* view, const QRect& anchor, qint32 edge,
                                   qint32 playerPos, std::function<void()> shown,
                                   std::function<void()> closed) {
    if (!view) {
        // Nothing to point at: it ends as if it had closed.
        if (closed)
            QMetaObject::invokeMethod(qApp, std::move(closed), Qt::QueuedConnection);
        return;
    }
    // The rectangle of a graphics view is in its viewport's coordinates. The marker takes no
    // clicks: they go on to the table below it.
    auto* scroll = qobject_cast<QAbstractScrollArea*>(view);
    auto* marker = new QWidget(scroll ? scroll->viewport() : view);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->setGeometry(anchor);
    marker->show();

    auto* bubble = new QVXBubbleViewController;
    bubble->setMessage(text);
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
