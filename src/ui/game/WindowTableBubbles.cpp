#include "ui/game/WindowTableBubbles.h"

#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QPointer>
#include <QWidget>

namespace qv {

void WindowTableBubbles::addBubble(const QString& text, QWidget* view, const QRect& anchor, qint32 edge,
                                   qint32 playerPos, std::function<void()> closed) {
    if (!view)
        return;
    auto* marker = new QWidget(view);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->setGeometry(anchor);
    marker->show();

    auto* bubble = new QVXBubbleViewController;
    bubble->setMessage(text);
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
