/*
 * Brings a hand's card views to the targets of a HandLayout::Result, either at once or through a
 * timed animation group. apply() first interrupts a group still running, then records in m_ends
 * where the placed and faded cards must finish. The animations head for those values, and
 * complete() sets them exactly. m_group names the group in charge, so signals of a replaced group
 * are ignored. Completions go through the event loop, so a caller may start another layout from
 * one.
 */
#include "ui/table/HandAnimator.h"

#include "game/TableSpace.h"
#include "ui/table/CardView.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <cmath>

namespace qv {

HandAnimator::HandAnimator(QObject* parent)
    : QObject(parent) {}

HandAnimator::~HandAnimator() {
    // Disconnected before it stops, so that the group's end cannot call complete() on an animator
    // being destroyed. A completion still waiting is dropped, not run.
    if (QAbstractAnimation* group = m_group) {
        group->disconnect(this);
        group->stop();
        delete group;
    }
}

void HandAnimator::interrupt() {
    QAbstractAnimation* group = m_group;
    if (!group)
        return;
    // Cleared before stop(): the moveStarted handlers compare m_group with their own group and
    // must take this one as replaced while it waits for deletion.
    m_group = nullptr;
    group->disconnect(this);
    group->stop();
    group->deleteLater();
    m_ends.clear();
    // The call is bound to this object, so it is discarded if the animator is destroyed before the
    // event loop reaches it.
    if (m_completion)
        QMetaObject::invokeMethod(this, std::move(m_completion), Qt::QueuedConnection);
    // A moved-from std::function has no defined content; clearing it keeps the same completion
    // from being queued twice.
    m_completion = nullptr;
}

void HandAnimator::apply(std::span<CardView* const> views, const HandLayout::Result& layout,
                         qreal boardHeight, double seconds, Completion completion) {
    interrupt();
    // Whole milliseconds: 0.35 s gives 350. Zero or negative seconds give 0, which skips the
    // group.
    const int ms = seconds > 0 ? int(std::lround(seconds * 1000.0)) : 0;
    const qsizetype count = std::min<qsizetype>(qsizetype(views.size()), layout.cards.size());
    m_ends.clear();
    m_ends.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        CardView* view = views[size_t(i)];
        const HandLayout::Target& t = layout.cards[i];
        if (!view)
            continue;
        if (t.kind == HandLayout::Target::Keep) {
            if (t.upright)
                view->setRotation(0);
            if (t.resized)
                view->setSize(t.size);
        }
        if (t.tag >= 0)
            view->setTag(t.tag);
        if (t.show)
            view->setVisible(true);
        // Set now, the opacity animation below starts and ends at the same value, so the card does
        // not fade.
        if (t.kind == HandLayout::Target::Place && !t.alphaAnimated)
            view->setOpacity(t.alpha);
        // A faded card only turns upright and changes opacity. Its current position and size fill
        // the record but are not applied.
        if (t.kind == HandLayout::Target::Place)
            m_ends.push_back({view, t.kind, TableSpace::toScene(t.centre, boardHeight),
                              TableSpace::toSceneAngle(t.angle), t.size, t.alpha});
        else if (t.kind == HandLayout::Target::Fade)
            m_ends.push_back({view, t.kind, view->pos(), 0, view->size(), t.alpha});
    }
    m_completion = std::move(completion);
    if (ms == 0 || m_ends.empty()) {
        complete();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    for (const End& end : m_ends) {
        auto add = [&](const QByteArray& property, const QVariant& value) {
            auto* animation = new QPropertyAnimation(end.view, property, group);
            animation->setDuration(ms);
            animation->setEndValue(value);
            animation->setEasingCurve(QEasingCurve::InOutQuad);
            group->addAnimation(animation);
        };
        // From the current angle: Qt turns about the centre whatever the position does.
        add("rotation", end.rotation);
        add("opacity", end.opacity);
        if (end.kind == HandLayout::Target::Place) {
            add("pos", end.pos);
            add("size", end.size);
        }
        CardView* view = end.view;
        // A card that starts a move of its own leaves the group, or two animations would write its
        // position. The group is the context object, so the connection ends with it.
        connect(view, &CardView::moveStarted, group, [this, group, view] {
            if (m_group == group)
                letGo(group, view);
        });
    }
    connect(group, &QAbstractAnimation::finished, this, [this, group] {
        if (m_group == group) {
            m_group = nullptr;
            complete();
        }
        group->deleteLater();
    });
    m_group = group;
    group->start();
}

void HandAnimator::complete() {
    // The last frame may fall short by rounding: every card ends exactly where it was laid.
    for (const End& end : m_ends) {
        CardView* view = end.view;
        if (!view)
            continue;
        view->setRotation(end.rotation);
        view->setOpacity(end.opacity);
        if (end.kind == HandLayout::Target::Place) {
            view->setPos(end.pos);
            view->setSize(end.size);
        }
        view->update();
    }
    m_ends.clear();
    if (m_completion)
        QMetaObject::invokeMethod(this, std::move(m_completion), Qt::QueuedConnection);
    m_completion = nullptr;
}

void HandAnimator::letGo(QAbstractAnimation* group, const CardView* view) {
    auto* parallel = qobject_cast<QParallelAnimationGroup*>(group);
    if (!parallel)
        return;
    // Backwards, because a removal shifts the later indexes. removeAnimation() hands the animation
    // to the caller, hence the deletion here.
    for (int i = parallel->animationCount() - 1; i >= 0; --i) {
        auto* animation = qobject_cast<QPropertyAnimation*>(parallel->animationAt(i));
        if (animation && animation->targetObject() == view) {
            parallel->removeAnimation(animation);
            animation->deleteLater();
        }
    }
    release(view);
}

// Forgets only the end values; the animations run on, unlike in letGo().
void HandAnimator::release(const CardView* view) {
    std::erase_if(m_ends, [view](const End& end) { return end.view == view; });
}

// Jumping to the total duration makes the group emit finished, so the handler set in apply()
// places the cards and queues the completion.
void HandAnimator::finish() {
    if (QAbstractAnimation* group = m_group)
        group->setCurrentTime(group->totalDuration());
}

} // namespace qv
