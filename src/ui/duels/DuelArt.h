#pragma once

#include "duels/DuelHistoryRows.h"

#include <QColor>
#include <QPixmap>
#include <QSize>

class QLabel;
class QWidget;

namespace qv {

// Our own pictures and plain parts of the duel screens: the trash bin ("trash_bin_2"), the unknown opponent
// of the random search ("unknow"), the arrow of the selected duel ("arrow-forward-grey") and the watch-a-game
// eye ("eye") and the count-down clock's dial ("rebours").
class DuelArt {
public:
    DuelArt() = delete;
    // A null pixmap for another name.
    static QPixmap named(const QString& name, const QSize& size, const QColor& color);
    // A result's backing: blue when level, green ahead, red behind, at alpha 0.2.
    static QColor tint(DuelHistoryRows::Tint tint);
    // A plain-text label in the font and colour.
    static QLabel* plainLabel(QWidget* parent, const QFont& font, const QColor& color,
                              Qt::Alignment alignment = Qt::AlignCenter);
    static void paintBackground(QWidget* widget, const QColor& color);
    // A one-point line across (Horizontal) or down (Vertical) its layout.
    static QWidget* separator(QWidget* parent, Qt::Orientation orientation, const QColor& color);
};

} // namespace qv
