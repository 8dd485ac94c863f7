#include "ui/shell/QVXBubbleBackgroundView.h"

#include <QEvent>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace qv {

namespace {

// Whether `top`, what a click reaches at a point of `widget`, lies over it. A target that takes no
// clicks (a marker laid over the card table) is passed by the click: what lies under it is no cover.
bool stackedOver(QWidget* top, QWidget* widget) {
    if (top == widget || widget->isAncestorOf(top) || top->isAncestorOf(widget))
        return false;
    // The two branches from the nearest common ancestor: the later child is drawn over the other.
    QWidget* mine = widget;
    while (mine->parentWidget() && !mine->parentWidget()->isAncestorOf(top))
        mine = mine->parentWidget();
    QWidget* common = mine->parentWidget();
    if (!common)
        return true;
    QWidget* theirs = top;
    while (theirs->parentWidget() != common)
        theirs = theirs->parentWidget();
    const QObjectList& children = common->children();
    return children.indexOf(theirs) > children.indexOf(mine);
}

} // namespace

QVXBubbleBackgroundView::QVXBubbleBackgroundView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

void QVXBubbleBackgroundView::setClearView(QObject* view) {
    m_clearView = view;
    updateMask();
    update();
}

void QVXBubbleBackgroundView::updateMask() {
    // The hole is no part of the dimming: a click there goes to what it shows.
    if (const auto clear = hole())
        setMask(QRegion(rect()) - *clear);
    else
        clearMask();
}

void QVXBubbleBackgroundView::followClearView() {
    updateMask();
    update();
}

void QVXBubbleBackgroundView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateMask();
}

QGraphicsView* QVXBubbleBackgroundView::viewOf(const QGraphicsObject* item) {
    if (!item || !item->scene())
        return nullptr;
    const QList<QGraphicsView*> views = item->scene()->views();
    for (QGraphicsView* view : views)
        if (view->isVisible())
            return view;
    return views.isEmpty() ? nullptr : views.first();
}

std::optional<QRect> QVXBubbleBackgroundView::displayedRect(QObject* sender) {
    if (auto* widget = qobject_cast<QWidget*>(sender)) {
        // The part a user sees: scrolled out or clipped by its parents, it is not on screen.
        const QRect seen = widget->isVisible() ? widget->visibleRegion().boundingRect() : QRect();
        if (seen.isEmpty())
            return std::nullopt;
        // Under another screen of its window (the home below a screen opened over it), it is not
        // on screen either; the dimming of a bubble is no cover.
        QWidget* window = widget->window();
        QWidget* top = window->childAt(widget->mapTo(window, seen.center()));
        if (top && !qobject_cast<QVXBubbleBackgroundView*>(top) && stackedOver(top, widget))
            return std::nullopt;
        return seen.translated(widget->mapToGlobal(QPoint(0, 0)));
    }
    if (auto* item = qobject_cast<QGraphicsObject*>(sender)) {
        QGraphicsView* view = viewOf(item);
        if (!view || !view->isVisible() || !item->isVisible())
            return std::nullopt;
        // The scene's bounding rectangle: a rotated seat marker shows with its sides swapped.
        const QRect inViewport = view->viewportTransform().mapRect(item->sceneBoundingRect()).toAlignedRect();
        return inViewport.translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    return std::nullopt;
}

std::optional<QRect> QVXBubbleBackgroundView::hole() const {
    if (!m_clearView)
        return std::nullopt;
    if (auto* widget = qobject_cast<QWidget*>(m_clearView.data())) {
        if (widget->window() != window())
            return std::nullopt;
        return QRect(widget->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0)), widget->size());
    }
    const std::optional<QRect> global = displayedRect(m_clearView);
    if (!global)
        return std::nullopt;
    return global->translated(-mapToGlobal(QPoint(0, 0)));
}

QSize QVXBubbleBackgroundView::sizeHint() const {
    return parentWidget() ? parentWidget()->size() : QSize(800, 600);
}

bool QVXBubbleBackgroundView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        updateMask();
    }
    return QWidget::eventFilter(watched, event);
}

void QVXBubbleBackgroundView::paintEvent(QPaintEvent* event) {
    // Widgets below show through the hole: it is left unpainted, not painted clear.
    QRegion dimmed(event->rect());
    if (const auto clear = hole())
        dimmed -= *clear;
    QPainter p(this);
    p.setClipRegion(dimmed);
    p.fillRect(event->rect(), QColor(0, 0, 0, 128));
}

void QVXBubbleBackgroundView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_clickHandler)
        m_clickHandler();
}

} // namespace qv
