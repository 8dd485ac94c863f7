#include "ui/game/WindowTableBubbles.h"

#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace qv {

namespace {

// The frame's transparent border around the bubble (PopoverFrame).
constexpr int kFrameMargin = 6;

// The markers of one bubble over the view's surface. They take no clicks: those go on to the table
// below them.
class Markers : public QObject {
public:
    Markers(QWidget* view, QWidget* surface, std::function<TableBubbles::Place()> place,
            QVXBubbleViewController* bubble)
        : QObject(bubble)
        , m_view(view)
        , m_surface(surface)
        , m_place(std::move(place))
        , m_bubble(bubble) {
        m_anchor = marker();
        update();
        view->installEventFilter(this);
    }
    ~Markers() override { clear(); }

    QWidget* anchor() const { return m_anchor; }

    void clear() {
        if (m_view)
            m_view->removeEventFilter(this);
        for (const QPointer<QWidget>& widget : std::exchange(m_keepClear, {}))
            delete widget.data();
        delete m_anchor.data();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::Resize && !m_pending) {
            // The table lays out its new size as the view takes it: the places are read after.
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    update();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* marker() {
        auto* widget = new QWidget(m_surface);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        return widget;
    }

    void update() {
        if (!m_surface || !m_anchor)
            return;
        const TableBubbles::Place place = m_place();
        // The queue watches the markers it was given: they are moved, not replaced.
        while (m_keepClear.size() < place.keepClear.size())
            m_keepClear << marker();
        for (qsizetype i = 0; i < m_keepClear.size(); ++i) {
            QWidget* kept = m_keepClear.at(i);
            const bool shown = i < place.keepClear.size() && !place.keepClear.at(i).isEmpty();
            if (shown)
                kept->setGeometry(place.keepClear.at(i));
            kept->setVisible(shown);
        }
        if (m_bubble)
            m_bubble->setKeepClear(m_keepClear);
        m_anchor->setGeometry(place.anchor);
        m_anchor->show();
    }

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_surface;
    std::function<TableBubbles::Place()> m_place;
    QPointer<QVXBubbleViewController> m_bubble;
    QPointer<QWidget> m_anchor;
    QList<QPointer<QWidget>> m_keepClear;
    bool m_pending = false;
};

} // namespace

void WindowTableBubbles::addBubble(const QString& text, QWidget* view, std::function<Place()> place,
                                   qint32 edge, qint32 playerPos, std::function<void()> shown,
                                   std::function<void()> closed) {
    // Nothing to point at, or no place beside it that leaves free what the user must click now:
    // it ends as if it had closed, and is not marked seen.
    const auto notNow = [&closed] {
        if (closed)
            QMetaObject::invokeMethod(qApp, std::move(closed), Qt::QueuedConnection);
    };
    if (!view || !place)
        return notNow();
    // The rectangles of a graphics view are in its viewport's coordinates.
    auto* scroll = qobject_cast<QAbstractScrollArea*>(view);
    QWidget* surface = scroll ? scroll->viewport() : view;
    const Place now = place();

    auto* bubble = new QVXBubbleViewController;
    bubble->setMessage(text);
    QList<QRect> keepClear;
    for (const QRect& kept : now.keepClear)
        if (!kept.isEmpty())
            keepClear << kept.translated(surface->mapToGlobal(QPoint(0, 0)));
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
        const QRect anchor = now.anchor.translated(surface->mapToGlobal(QPoint(0, 0)));
        const auto side = [&] {
            return PopoverFrame::clearStand(anchor, PopoverFrame::contentArea(surface), frameSize(),
                                            uint(edge), keepClear);
        };
        std::optional<PopoverFrame::Stand> clear = side();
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
        edge = qint32(clear->edge);
    }
    auto* markers = new Markers(view, surface, std::move(place), bubble);
    bubble->setShownHandler(std::move(shown));
    bubble->setCloseCompletion(true);
    bubble->setHandler([markers = QPointer<Markers>(markers), closed = std::move(closed)] {
        if (markers)
            markers->clear();
        if (closed)
            closed();
    });
    QVXPopupManager::sharedManager().addBubble(bubble, markers->anchor(), uint(edge), playerPos);
}

void WindowTableBubbles::startBubbles() {
    QVXPopupManager::sharedManager().startBubbles();
}

} // namespace qv
