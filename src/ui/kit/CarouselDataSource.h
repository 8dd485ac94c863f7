#pragma once

#include <QtGlobal>

class QWidget;

namespace qv {

class CarouselView;

// What a carousel shows: its item count and the view of an item.
class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    virtual qint64 numberOfItemsInCarousel(CarouselView* carousel) = 0;
    // `reusingView` is a view the carousel no longer shows, or none; the carousel takes the view
    // returned as its child.
    virtual QWidget* viewForItemAtIndex(CarouselView* carousel, qint64 index, QWidget* reusingView) = 0;
};

} // namespace qv
