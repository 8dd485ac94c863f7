#pragma once

#include "game/TricksViewerRows.h"
#include "ui/kit/QVXTableCellView.h"

#include <QList>

#include <array>

class QGraphicsPathItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;

namespace qv {

class CardView;
class CustomArrowView;

// One row of the trick list: the trick's number and its cards crossed as on the table, the lead
// marked by an arrow and the winner framed.
class QVXTricksViewerCell : public QVXTableCellView {
    Q_OBJECT
public:
    static constexpr double kCardScale = 0.25;

    explicit QVXTricksViewerCell(QWidget* parent = nullptr);

    // Fills every slot of the row; slots the row leaves empty are hidden, whatever they held.
    void fill(qint64 row, const TricksViewerRows::Row& cards);
    // One slot by screen position; a position outside 0..3 changes nothing.
    void updateCard(const CardPtr& card, qint64 position, bool showArrow, int tag, bool winner);
    void layoutArrows();

    QLabel* trickNumLabel() const { return m_trickNumLabel; }
    CardView* slot(qint64 position) const { return m_cards.at(size_t(position)); }
    bool isFramed(qint64 position) const;
    CustomArrowView* arrow(qint64 position) const { return m_arrowsByPosition.at(size_t(position)); }
    // Top, left, bottom, right.
    const QList<CustomArrowView*>& arrows() const { return m_arrows; }

    QSize sizeHint() const override { return {300, 168}; }
    QSize minimumSizeHint() const override { return {240, 168}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCards();
    QSizeF slotSize() const;
    // The slot's frame in the cell, y up, as unturned: side cards keep their own width and height.
    QRectF slotFrame(qint64 position) const;

    QLabel* m_trickNumLabel = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    std::array<CardView*, 4> m_cards{};
    std::array<QGraphicsPathItem*, 4> m_frames{};
    std::array<CustomArrowView*, 4> m_arrowsByPosition{};
    QList<CustomArrowView*> m_arrows;
};

} // namespace qv
