#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// Where the badges and arrows of a team's division history go: entries "D03-2" separated by ";",
// each drawn as that many overlapping badges, with an arrow towards the next entry.
class DivisionStrip {
public:
    static constexpr int kStart = 5;
    static constexpr int kBadgeWidth = 40;
    static constexpr int kBadgeStep = 20;
    static constexpr int kGap = 5;
    static constexpr int kArrowWidth = 20;
    static constexpr int kArrowRaise = 4;
    static constexpr int kScrollInset = 15;
    // A bad answer must not make thousands of views.
    static constexpr int kMaxBadges = 50;

    static inline const QString kDown = QStringLiteral("\u2B0A");
    static inline const QString kUp = QStringLiteral("\u2B08");
    static inline const QString kNext = QStringLiteral("\u279E");

    struct Item {
        enum class Kind { badge, arrow };
        Kind kind = Kind::badge;
        int x = 0;
        QString division; // badges
        QString glyph;    // arrows
        int raise = 0;    // arrows: how far the label's centre sits above the strip's
        bool operator==(const Item&) const = default;
    };
    QList<Item> items;
    int width = kStart;

    static DivisionStrip build(const QString& history);

    // The content's width and the strip's left offset in a scroll view of the width: a narrow
    // strip is centred, a wide one starts at 0.
    struct Placement {
        int contentWidth = 0;
        int offset = 0;
        bool operator==(const Placement&) const = default;
    };
    static Placement place(int stripWidth, int scrollWidth);
};

} // namespace qv
