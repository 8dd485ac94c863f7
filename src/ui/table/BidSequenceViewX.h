#pragma once

#include "model/Deal.h"
#include "model/Table.h"
#include "ui/kit/BidViewX.h"
#include "ui/table/AuctionSource.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QScrollArea;

namespace qv {

class QVXScroller;
class UnderlinedLabel;

// The auction of one deal as a grid: a header of the four seat letters (South, West, North, East)
// and under it one column per seat, filled row by row. Cells only accumulate until clear(); after
// each update the last row is in view. A click zooms a cell and reports the auction up to it.
class BidSequenceViewX : public QWidget {
    Q_OBJECT
public:
    using ClickHandler =
        std::function<void(const std::optional<QString>& sequence, const QVBidPtr& bid, quint64 index)>;
    using LiveClickHandler = std::function<void(const QVBidPtr& bid)>;

    static constexpr float kMargin = 4;
    static constexpr float kFontSize = 18;
    static constexpr float kLabelHeight = 27;
    static constexpr int kLeading = 15;
    static constexpr int kSelectedTag = 1200;

    // Everything the grid places, from the width and height of its scroll area; tops run down.
    struct Geometry {
        float bidSize = 0;
        float step = 0;
        int c0 = 0;
        int rows = 0;
        float contentHeight = 0;
        std::array<QRectF, 4> backgrounds; // x and width in the scroll area; y 0, height visible
        QList<QRectF> cells;               // by bid index
        bool scrollerShown = false;
    };
    // columns: the column of each bid; selected: a bid index or -1; lastBidSize: kept without bids.
    static Geometry geometryFor(const QSizeF& area, const QList<int>& columns, int selected,
                                float lastBidSize);

    explicit BidSequenceViewX(QWidget* parent = nullptr);

    DealPtr deal() const { return m_deal; }
    void setDeal(DealPtr deal) { m_deal = std::move(deal); }
    AuctionSourcePtr qvtvDeal() const { return m_qvtvDeal; }
    void setQvtvDeal(AuctionSourcePtr deal) { m_qvtvDeal = std::move(deal); }
    TablePtr table() const { return m_table; }
    void setTable(TablePtr table) { m_table = std::move(table); }
    bool shortFormat() const { return m_shortFormat; }
    void setShortFormat(bool shortFormat) { m_shortFormat = shortFormat; }
    void setClickHandler(ClickHandler handler) { m_clickHandler = std::move(handler); }
    void setQvtvclickHandler(LiveClickHandler handler) { m_qvtvclickHandler = std::move(handler); }
    // None is ignored.
    void setVScrollerColor(const std::optional<QColor>& color);

    void update(bool animated = false);
    void clear();
    void updateBidsFrames();
    void updateColorLetters();
    void scrollToBottom();
    void unZoomAllBids();
    void updateZoomFrame();
    void hideBackgrounds();

    qint64 getDealer() const;
    std::optional<QString> getVulnerability() const;
    QList<QVBidPtr> getPlayedBids() const;
    int getOffsetForPlayer(qint64 seat) const;
    // The column a bid goes to; a seat outside 0..3 takes that of (dealer + index) mod 4.
    int columnForBid(const QVBid& bid, qint64 index) const;

    static const std::array<qint64, 4>& playerOrder();
    float bidSize() const { return m_geometry.bidSize; }
    const Geometry& geometry() const { return m_geometry; }
    const QList<BidViewX*>& bids() const { return m_bids; }
    BidViewX* selectedBidView() const { return m_selected; }
    const std::array<UnderlinedLabel*, 4>& labels() const { return m_labels; }
    const std::array<QWidget*, 4>& backgrounds() const { return m_backgrounds; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QVXScroller* vScroller() const { return m_scroller; }
    QWidget* contentView() const { return m_content; }

    // The height that shows the header and every row of the auction at the grid's width.
    int wholeHeight() const;
    // The height that shows the header and that many rows at the grid's width.
    int heightForRows(int rows) const;

    QSize sizeHint() const override { return {260, 220}; }
    QSize minimumSizeHint() const override { return {140, 80}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void bidTouched(BidViewX* cell);
    void updateBidsPositions();
    void applyGeometry();
    void hideScrolledOut();
    void sortByTag();
    QSizeF areaSize() const;

    DealPtr m_deal;
    AuctionSourcePtr m_qvtvDeal;
    TablePtr m_table;
    bool m_shortFormat = false;
    ClickHandler m_clickHandler;
    LiveClickHandler m_qvtvclickHandler;
    QList<BidViewX*> m_bids;
    QList<int> m_columns;
    QPointer<BidViewX> m_selected;
    Geometry m_geometry;
    std::array<UnderlinedLabel*, 4> m_labels{};
    std::array<QWidget*, 4> m_backgrounds{};
    QWidget* m_header = nullptr;
    QWidget* m_area = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QVXScroller* m_scroller = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace qv
