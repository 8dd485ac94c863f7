#pragma once

#include "ui/table/CardView.h"
#include "ui/table/HandLayout.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <span>
#include <vector>

class QAbstractAnimation;

namespace qv {

// Applies a hand layout to its card views as one animation group: position, rotation, size and
// opacity. The completion is queued once the group ends, never run inside apply(); a layout that
// replaces a running one stops it where it stands and still queues the old completion.
class HandAnimator : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void()>;

    explicit HandAnimator(QObject* parent = nullptr);
    ~HandAnimator() override;

    // The hand layouts' duration at animation speed v (0 slow .. 1 fast).
    static double layoutDuration(float speed) { return ((1.0 - double(speed)) - 0.5) * 0.35 + 0.35; }

    // views[i] takes layout.cards[i]; boardHeight turns the table's y-up space into the scene's.
    void apply(std::span<CardView* const> views, const HandLayout::Result& layout, qreal boardHeight,
               double seconds, Completion completion);
    bool isRunning() const { return !m_group.isNull(); }
    // Ends the running group at its final values.
    void finish();
    // A card leaving the hand keeps moving with the group, until a move of its own starts, but is
    // not set to its end any more.
    void release(const CardView* view);

private:
    struct End {
        QPointer<CardView> view;
        HandLayout::Target::Kind kind;
        QPointF pos;
        qreal rotation;
        QSizeF size;
        qreal opacity;
    };

    void interrupt();
    void letGo(QAbstractAnimation* group, const CardView* view);
    void complete();

    QPointer<QAbstractAnimation> m_group;
    std::vector<End> m_ends;
    Completion m_completion;
};

} // namespace qv
