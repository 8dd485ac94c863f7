#pragma once

namespace qv {

class CarouselView;

// How a carousel lays out its items, and what it tells about its scroll animations.
class CarouselDelegate {
public:
    enum class Option { Wrap };

    virtual ~CarouselDelegate() = default;
    // 0 or less: the carousel's own width.
    virtual double carouselItemWidth(CarouselView* carousel) = 0;
    virtual double carouselValueForOption(CarouselView* carousel, Option option, double defaultValue) {
        (void)carousel;
        (void)option;
        return defaultValue;
    }
    // Only animated scrolls are told.
    virtual void carouselWillBeginScrollingAnimation(CarouselView* carousel) { (void)carousel; }
    virtual void carouselDidEndScrollingAnimation(CarouselView* carousel) { (void)carousel; }
};

} // namespace qv
