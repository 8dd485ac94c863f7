#pragma once

#include "ui/kit/CarouselDataSource.h"
#include "ui/kit/CarouselDelegate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace qv {

// A row of item views scrolled one item at a time, each item as wide as its delegate says, the
// current one centred; with wrapping on, the ring has no ends. Only the items in sight have views;
// views that leave sight are offered back to the data source for reuse.
class CarouselView : public QWidget {
    Q_OBJECT
public:
    explicit CarouselView(QWidget* parent = nullptr);
    ~CarouselView() override;

    // Not owned; both must outlive the carousel or be cleared first.
    void setDataSource(CarouselDataSource* dataSource);
    void setDelegate(CarouselDelegate* delegate);

    // Asks the data source again for the count and for every view in sight.
    void reloadData();
    qint64 numberOfItems() const { return m_count; }
    // An index out of range wraps when wrapping is on and is clamped otherwise.
    void scrollToItemAtIndex(qint64 index, bool animated);
    qint64 currentItemIndex() const;
    bool isScrolling() const;
    bool wraps() const;
    double itemWidth() const;
    // The view shown for an item, or none when the item is out of sight.
    QWidget* itemViewAtIndex(qint64 index) const;
    QList<QWidget*> visibleItemViews() const;

    int scrollDuration() const { return m_scrollDuration; }
    void setScrollDuration(int ms) { m_scrollDuration = ms; }

    QSize sizeHint() const override { return {421, 220}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 normalized(qint64 index) const;
    void setOffset(double offset);
    void layoutItems();
    void endAnimation();

    CarouselDataSource* m_dataSource = nullptr;
    CarouselDelegate* m_delegate = nullptr;
    qint64 m_count = 0;
    // In items: 0 centres item 0; grows without bound when wrapping.
    double m_offset = 0;
    double m_target = 0;
    QHash<qint64, QPointer<QWidget>> m_views;
    QList<QPointer<QWidget>> m_reusable;
    QVariantAnimation* m_animation = nullptr;
    int m_scrollDuration = 400;
};

} // namespace qv
