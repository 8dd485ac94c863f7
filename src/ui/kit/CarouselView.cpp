/*
 * Turns a scroll offset, measured in items, into child widget geometry. The item count is read
 * only in reloadData(), so that has to run before anything is shown. A scroll picks a target
 * offset and jumps or animates to it; both routes pass through setOffset() to layoutItems(), which
 * finds the items in sight, pools the views that left and asks the data source for missing ones.
 */
#include "ui/kit/CarouselView.h"

#include <QEasingCurve>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <cmath>

namespace qv {

CarouselView::CarouselView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

CarouselView::~CarouselView() {
    if (m_animation)
        m_animation->stop();
}

void CarouselView::setDataSource(CarouselDataSource* dataSource) {
    m_dataSource = dataSource;
}

void CarouselView::setDelegate(CarouselDelegate* delegate) {
    m_delegate = delegate;
}

bool CarouselView::wraps() const {
    return m_delegate && m_delegate->carouselValueForOption(const_cast<CarouselView*>(this),
                                                            CarouselDelegate::Option::Wrap, 0.0) != 0.0;
}

double CarouselView::itemWidth() const {
    const double w = m_delegate ? m_delegate->carouselItemWidth(const_cast<CarouselView*>(this)) : 0.0;
    return w > 0 ? w : double(width());
}

qint64 CarouselView::normalized(qint64 index) const {
    if (m_count <= 0)
        return 0;
    // In C++ -1 % 5 is -1, so the count is added before the second remainder: with 5 items, -1
    // becomes 4 and 7 becomes 2.
    if (wraps())
        return ((index % m_count) + m_count) % m_count;
    return std::clamp<qint64>(index, 0, m_count - 1);
}

qint64 CarouselView::currentItemIndex() const {
    return normalized(qint64(std::llround(m_offset)));
}

bool CarouselView::isScrolling() const {
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void CarouselView::reloadData() {
    m_count = m_dataSource ? std::max<qint64>(0, m_dataSource->numberOfItemsInCarousel(this)) : 0;
    // Every view goes back to the pool, so each item in sight is asked for afresh.
    for (const QPointer<QWidget>& view : std::as_const(m_views))
        if (view) {
            view->hide();
            m_reusable.append(view);
        }
    m_views.clear();
    // A reload with fewer items could leave the offset past the new last one: offset 7 with 5
    // items becomes 4.
    if (!wraps() && m_count > 0)
        m_offset = std::clamp(m_offset, 0.0, double(m_count - 1));
    layoutItems();
}

void CarouselView::scrollToItemAtIndex(qint64 index, bool animated) {
    if (m_count <= 0)
        return;
    double target = 0;
    if (wraps()) {
        // The shortest way round the ring from where the carousel is heading.
        const double from = isScrolling() ? m_target : m_offset;
        const qint64 base = qint64(std::llround(from));
        // From the index as given, so that a step past either end keeps its direction.
        qint64 delta = index - normalized(base);
        // With 5 items at offset 4, index 0 gives a delta of -4, which folds to 1, so the target
        // is 5 and the move goes one item forward. With 4 items a delta of 2 or -2 is kept, and
        // its sign sets the direction.
        delta %= m_count;
        if (delta > m_count / 2)
            delta -= m_count;
        else if (delta < -(m_count / 2))
            delta += m_count;
        target = double(base + delta);
    } else {
        target = double(normalized(index));
    }
    m_target = target;
    if (!animated || m_scrollDuration <= 0) {
        // Stopping an animation before its end does not emit finished, so an interrupted scroll is
        // closed here for the delegate to get its end call.
        const bool wasScrolling = isScrolling();
        if (wasScrolling)
            m_animation->stop();
        setOffset(target);
        if (wasScrolling)
            endAnimation();
        return;
    }
    // Read before the stop() below: redirecting a running scroll continues from the present offset
    // and gives the delegate no second begin call.
    const bool started = !isScrolling();
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setOffset(value.toDouble()); });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            setOffset(m_target);
            endAnimation();
        });
    }
    m_animation->stop();
    m_animation->setDuration(m_scrollDuration);
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    if (started && m_delegate)
        m_delegate->carouselWillBeginScrollingAnimation(this);
    m_animation->start();
}

void CarouselView::endAnimation() {
    // Offsets stay small however long the ring turns.
    if (wraps() && m_count > 0) {
        // In a ring of 5, an offset of 5 becomes 0 and -1 becomes 4; the same item stays centred,
        // so nothing moves on screen.
        const double turns = std::floor(m_offset / double(m_count));
        m_offset -= turns * double(m_count);
        m_target = m_offset;
        layoutItems();
    }
    if (m_delegate)
        m_delegate->carouselDidEndScrollingAnimation(this);
}

void CarouselView::setOffset(double offset) {
    m_offset = offset;
    layoutItems();
}

QWidget* CarouselView::itemViewAtIndex(qint64 index) const {
    return m_views.value(index).data();
}

QList<QWidget*> CarouselView::visibleItemViews() const {
    QList<QWidget*> views;
    // The hash gives no left-to-right order. isVisibleTo() still counts views while the carousel
    // itself is hidden.
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        if (it.value() && it.value()->isVisibleTo(this))
            views.append(it.value());
    return views;
}

void CarouselView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutItems();
}

void CarouselView::layoutItems() {
    const double w = itemWidth();
    const bool wrapping = wraps();
    QHash<qint64, double> inSight; // index -> left edge
    if (w > 0) {
        for (qint64 i = 0; i < m_count; ++i) {
            double d = double(i) - m_offset;
            // Picks the copy of the item nearest the centre: with 5 items and offset 4, item 0
            // starts at d = -4, the rounded turn is -1, and d becomes 1, one place right of
            // centre.
            if (wrapping)
                d -= double(m_count) * std::round(d / double(m_count));
            const double left = width() / 2.0 + d * w - w / 2.0;
            if (left < width() && left + w > 0)
                inSight.insert(i, left);
        }
    }
    // Recycling comes first so that a view leaving sight can serve an item entering it in the same
    // pass.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (!inSight.contains(it.key()) || !it.value()) {
            if (it.value()) {
                it.value()->hide();
                m_reusable.append(it.value());
            }
            it = m_views.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = inSight.cbegin(); it != inSight.cend(); ++it) {
        QPointer<QWidget> view = m_views.value(it.key());
        if (!view && m_dataSource) {
            QWidget* reuse = nullptr;
            // Pooled views may have been destroyed meanwhile, which leaves null pointers to skip.
            while (!reuse && !m_reusable.isEmpty())
                reuse = m_reusable.takeLast().data();
            view = m_dataSource->viewForItemAtIndex(this, it.key(), reuse);
            if (reuse && view != reuse)
                reuse->deleteLater();
            if (!view)
                continue;
            // setParent() hides the widget, hence the show() after placing it.
            if (view->parentWidget() != this)
                view->setParent(this);
            m_views.insert(it.key(), view);
        }
        view->setGeometry(int(std::lround(it.value())), 0, int(std::lround(w)), height());
        view->show();
    }
}

} // namespace qv
