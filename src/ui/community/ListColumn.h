#pragma once

class QVBoxLayout;
class QWidget;

namespace qv {

// The centred column that holds a community list: as wide as the table may be, narrower only when
// the view is.
class ListColumn {
public:
    ListColumn() = delete;

    static constexpr int kAnimationMs = 100;

    // The column, centred in host at the table's full width, and the layout for its contents.
    static QWidget* make(QWidget* host, QVBoxLayout** contents);
    // Fits the column to host's width and answers the width now wanted; with animated the change
    // lands after the animation's time.
    static int fit(QWidget* host, QWidget* column, int current, bool animated);
};

} // namespace qv
