#include "ui/shell/PopoverFrame.h"

#include "ui/kit/QVColors.h"
#include "ui/shell/QVXViewController.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace qv {

namespace {
constexpr int kMargin = 6;
// The arrow fits in the margin on the target's side.
constexpr int kArrow = 5;
constexpr int kArrowHalf = 6;
constexpr int kCorner = 6;

// Edge 0 left, 1 below, 2 right, 3 above: the room left on that side of the anchor once a frame of
// that size is there.
int roomBeside(const QRect& a, const QRect& bounds, const QSize& size, uint e) {
    switch (e) {
    case 0:
        return a.left() - size.width() - bounds.left();
    case 2:
        return bounds.right() - a.right() - size.width();
    case 3:
        return a.top() - size.height() - bounds.top();
    default:
        return bounds.bottom() - a.bottom() - size.height();
    }
}

} // namespace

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
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // The anchor's window, on its screen: a popover is part of the window it was opened from.
    const QWidget* window = anchor->window();
    QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (const QScreen* screen = anchor->screen())
        bounds = bounds.intersected(screen->availableGeometry());
    // Where neither side has room it goes below or above: a popover never hides what it points at.
    showBesideRect(a, bounds, rightEdge ? 2 : 1);
}

void PopoverFrame::showBesideRect(const QRect& a, const QRect& bounds, uint edge) {
    m_anchor = a;
    m_bounds = bounds;
    m_edge = edge;
    adjustSize();
    place();
    show();
}

QRect PopoverFrame::contentArea(const QWidget* widget) {
    if (!widget)
        return {};
    const QWidget* window = widget->window();
    const auto* main = qobject_cast<const QMainWindow*>(window);
    const QWidget* content = main && main->centralWidget() ? main->centralWidget() : window;
    return {content->mapToGlobal(QPoint(0, 0)), content->size()};
}

int PopoverFrame::contentRoom() const {
    if (!m_anchor || !m_bounds.isValid())
        return -1;
    const QRect& a = *m_anchor;
    // Beside the anchor it slides along the whole height; below or above it has the larger side.
    const int room = m_edge % 2 == 0 ? m_bounds.height()
                                     : std::max(a.top() - m_bounds.top(), m_bounds.bottom() - a.bottom());
    return std::max(0, room - 2 * kMargin);
}

bool PopoverFrame::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // A content fitted to the room once shown (a list that scrolls) takes the frame with it, past
    // the two thirds of the screen adjustSize() holds a window to.
    if (event->type() == QEvent::LayoutRequest && m_anchor && isVisible()) {
        const QSize hint = sizeHint();
        if (hint != size() && hint.height() <= contentRoom() + 2 * kMargin)
            resize(hint);
    }
    return done;
}

void PopoverFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A content that grows once its answer is in would spread over what the popover points at.
    if (m_anchor && isVisible())
        place();
}

std::optional<PopoverFrame::Stand> PopoverFrame::clearStand(const QRect& a, const QRect& bounds,
                                                            const QSize& size, uint edge,
                                                            const QList<QRect>& keep,
                                                            const QList<QRect>& reachable) {
    const auto room = [&](uint e) { return roomBeside(a, bounds, size, e); };
    // Clear of `keep`, and leaving some of each of `reachable` in sight.
    const auto fits = [&](const QRect& frame) {
        return std::none_of(keep.begin(), keep.end(),
                            [&](const QRect& kept) { return frame.intersects(kept); }) &&
               std::none_of(reachable.begin(), reachable.end(),
                            [&](const QRect& control) { return frame.contains(control); });
    };
    edge %= 4;
    const std::array<uint, 4> order{edge, (edge + 2) % 4, (edge + 1) % 4, (edge + 3) % 4};
    for (uint e : order) {
        if (room(e) < 0)
            continue;
        const bool across = e == 0 || e == 2;
        const int fixed = e == 0   ? a.left() - size.width()
                          : e == 2 ? a.right() + 1
                          : e == 3 ? a.top() - size.height()
                                   : a.bottom() + 1;
        const int span = across ? size.height() : size.width();
        const int centred = across ? a.center().y() - span / 2 : a.center().x() - span / 2;
        const int least =
            std::max(across ? bounds.top() : bounds.left(), (across ? a.top() : a.left()) - span / 2);
        const int most = std::min((across ? bounds.bottom() : bounds.right()) - span,
                                  (across ? a.bottom() : a.right()) - span / 2);
        constexpr int kStep = 4;
        for (int d = 0; centred - d >= least || centred + d <= most; d += kStep) {
            for (const int along : {centred - d, centred + d}) {
                const QPoint p = across ? QPoint(fixed, along) : QPoint(along, fixed);
                if (along >= least && along <= most && fits(QRect(p, size)))
                    return Stand{p, e};
            }
        }
    }
    return std::nullopt;
}

void PopoverFrame::place() {
    if (m_placing)
        return;
    m_placing = true;
    const QRect a = *m_anchor;
    const QRect& bounds = m_bounds;
    uint edge = m_edge;
    const auto room = [&](uint e, const QSize& size) { return roomBeside(a, bounds, size, e); };
    const QSize natural = size();
    const int w = natural.width();
    const int h = natural.height();
    edge %= 4;
    if (bounds.isValid() && room(edge, natural) < 0) {
        // The side asked for, its opposite, then the two others; else the side with most room.
        const std::array<uint, 4> order{edge, (edge + 2) % 4, (edge + 1) % 4, (edge + 3) % 4};
        const auto fitting =
            std::find_if(order.begin(), order.end(), [&](uint e) { return room(e, natural) >= 0; });
        edge = fitting != order.end() ? *fitting
                                      : *std::max_element(order.begin(), order.end(), [&](uint x, uint y) {
                                            return room(x, natural) < room(y, natural);
                                        });
    }
    QPoint at;
    switch (edge) {
    case 0:
        at = QPoint(a.left() - w, a.center().y() - h / 2);
        break;
    case 2:
        at = QPoint(a.right() + 1, a.center().y() - h / 2);
        break;
    case 3:
        at = QPoint(a.center().x() - w / 2, a.top() - h);
        break;
    default:
        at = QPoint(a.center().x() - w / 2, a.bottom() + 1);
        break;
    }
    // Slid along the target's side to stay inside, never across the target itself.
    if (bounds.isValid()) {
        if (edge == 0 || edge == 2)
            at.setY(qBound(bounds.top(), at.y(), qMax(bounds.top(), bounds.bottom() - h)));
        else
            at.setX(qBound(bounds.left(), at.x(), qMax(bounds.left(), bounds.right() - w)));
    }
    const auto hidden = [](const QRect& frame, const QList<QRect>& keep) {
        QList<QRect> under;
        for (const QRect& kept : keep)
            if (frame.intersects(kept))
                under << kept;
        return under;
    };
    const auto fits = [&](const QRect& frame, const QList<QRect>& keep, const QList<QRect>& reachable) {
        return hidden(frame, keep).isEmpty() &&
               std::none_of(reachable.begin(), reachable.end(),
                            [&](const QRect& control) { return frame.contains(control); });
    };
    const auto search = [&](const QList<QRect>& keep, const QSize& size,
                            const QList<QRect>& reachable = {}) -> std::optional<Stand> {
        return clearStand(a, bounds, size, edge, keep, reachable);
    };
    // Over a control it hides, the pointer tells that the user goes for it.
    const auto stand = [&](const QPoint& p, const QSize& size, uint side) {
        m_side = side;
        if (size != this->size())
            resize(size);
        m_hidden = hidden(QRect(p, size), m_keepClearFirst + m_keepClear);
        setMouseTracking(!m_hidden.isEmpty());
        move(p);
        reshape();
        m_placing = false;
    };
    // Beside the target on a side too narrow for it as it is: narrowed to that room, its text on
    // more lines.
    const auto searchNarrowed =
        [&](const QList<QRect>& keep,
            const QList<QRect>& reachable = {}) -> std::optional<std::pair<Stand, QSize>> {
        constexpr int kNarrowest = 140;
        for (const int side : {bounds.right() - a.right(), a.left() - bounds.left()}) {
            if (!hasHeightForWidth() || side >= w || side < std::max(kNarrowest, minimumSizeHint().width()))
                continue;
            const QSize size(side, heightForWidth(side));
            if (const auto p = search(keep, size, reachable))
                return std::pair{*p, size};
        }
        return std::nullopt;
    };
    const QList<QRect> keep = m_keepClearFirst + m_keepClear;
    const QList<QRect> all = keep + m_keepClearIfRoom;
    const QRect first(at, natural);
    if (hidden(first, all).isEmpty()) {
        stand(at, natural, edge);
        return;
    }
    if (bounds.isValid()) {
        if (const auto p = search(all, natural)) {
            stand(p->at, natural, p->edge);
            return;
        }
        if (!m_keepClearIfRoom.isEmpty()) {
            if (const auto p = searchNarrowed(all)) {
                stand(p->first.at, p->second, p->first.edge);
                return;
            }
            if (hidden(first, keep).isEmpty()) {
                stand(at, natural, edge);
                return;
            }
            if (const auto p = search(keep, natural)) {
                stand(p->at, natural, p->edge);
                return;
            }
        }
        if (!m_keepClearFirst.isEmpty()) {
            // No room clear of every control: it hides some of the others rather than those, and
            // none of them whole; failing that, some of those, none whole either.
            for (const auto& [keepClear, reachable] :
                 {std::pair{m_keepClearFirst, m_keepClear}, std::pair{QList<QRect>(), keep}}) {
                if (fits(first, keepClear, reachable)) {
                    stand(at, natural, edge);
                    return;
                }
                if (const auto p = search(keepClear, natural, reachable)) {
                    stand(p->at, natural, p->edge);
                    return;
                }
                if (const auto p = searchNarrowed(keepClear, reachable)) {
                    stand(p->first.at, p->second, p->first.edge);
                    return;
                }
            }
        }
    }
    stand(at, natural, edge);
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

void PopoverFrame::mousePressEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (rect().contains(event->position().toPoint()) || !m_passThrough.contains(global) || !owner) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    close();
    // The press closed the popup, so the platform keeps its release: the widget below gets the
    // whole click now.
    const QPoint inOwner = owner->mapFromGlobal(global);
    QWidget* below = owner->childAt(inOwner);
    if (!below && owner->rect().contains(inOwner))
        below = owner;
    if (!below)
        return;
    // The press may take the widget away (a button that leaves the screen).
    const QPointer<QWidget> target(below);
    const QPointF local = below->mapFromGlobal(event->globalPosition());
    QMouseEvent press(QEvent::MouseButtonPress, local, event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(below, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, event->globalPosition(), event->button(),
                        event->buttons() & ~event->button(), event->modifiers());
    if (target)
        QCoreApplication::sendEvent(target, &release);
}

void PopoverFrame::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint global = event->globalPosition().toPoint();
    if (rect().contains(event->position().toPoint()))
        return;
    if (std::any_of(m_hidden.begin(), m_hidden.end(),
                    [&](const QRect& under) { return under.contains(global); }))
        close();
}

void PopoverFrame::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT dismissed();
}

std::optional<QPoint> PopoverFrame::arrowTip() const {
    if (!m_anchor)
        return std::nullopt;
    // Along the side that faces the target, level with the target's middle as far as the rounded
    // corners allow.
    const QRect a = *m_anchor;
    const QRect frame = geometry();
    const bool across = m_side == 0 || m_side == 2;
    const int reach = kCorner + kArrowHalf + 1;
    const int along = across ? qBound(frame.top() + reach, a.center().y(), frame.bottom() - reach)
                             : qBound(frame.left() + reach, a.center().x(), frame.right() - reach);
    switch (m_side) {
    case 0:
        return QPoint(frame.right(), along);
    case 2:
        return QPoint(frame.left(), along);
    case 3:
        return QPoint(along, frame.bottom());
    default:
        return QPoint(along, frame.top());
    }
}

QPainterPath PopoverFrame::outline() const {
    QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    if (const auto tip = arrowTip()) {
        // The arrow stands in the margin on the target's side, its tip against the target.
        const QPointF t = QPointF(mapFromGlobal(*tip)) + QPointF(0.5, 0.5);
        QPolygonF arrow;
        switch (m_side) {
        case 0:
            body.setRight(body.right() - kArrow);
            arrow << t << QPointF(body.right() - 1, t.y() - kArrowHalf)
                  << QPointF(body.right() - 1, t.y() + kArrowHalf);
            break;
        case 2:
            body.setLeft(body.left() + kArrow);
            arrow << t << QPointF(body.left() + 1, t.y() - kArrowHalf)
                  << QPointF(body.left() + 1, t.y() + kArrowHalf);
            break;
        case 3:
            body.setBottom(body.bottom() - kArrow);
            arrow << t << QPointF(t.x() - kArrowHalf, body.bottom() - 1)
                  << QPointF(t.x() + kArrowHalf, body.bottom() - 1);
            break;
        default:
            body.setTop(body.top() + kArrow);
            arrow << t << QPointF(t.x() - kArrowHalf, body.top() + 1)
                  << QPointF(t.x() + kArrowHalf, body.top() + 1);
            break;
        }
        outline.addPolygon(arrow);
        outline.closeSubpath();
    }
    QPainterPath rounded;
    rounded.addRoundedRect(body, kCorner, kCorner);
    return outline.united(rounded);
}

void PopoverFrame::reshape() {
    // A window manager without compositing draws a translucent window's empty corners black: the
    // frame is cut to its outline and its pen.
    QPainterPathStroker pen;
    pen.setWidth(2);
    const QPainterPath shape = outline();
    setMask(QRegion(shape.united(pen.createStroke(shape)).toFillPolygon().toPolygon(), Qt::WindingFill));
    update();
}

void PopoverFrame::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QVColors::outlineGrey());
    p.setBrush(Qt::white);
    p.drawPath(outline());
}

} // namespace qv
