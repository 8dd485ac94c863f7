#pragma once

#include "live/LiveGeometry.h"
#include "model/Deal.h"
#include "ui/table/AuctionSource.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QScrollArea;

namespace qv {

class BidViewX;
class QVXScroller;
class UnderlinedLabel;

// The auction of one deal in four columns, West, North, East and South, under their seat letters
// (coloured by vulnerability, the dealer's underlined). Rows follow the auction and overlap, each
// 0.66 of a bid view below the one before. The source is a card-table deal or a live deal; the
// card-table deal wins when both are set.
class QVXBidSequenceViewController : public QWidget {
    Q_OBJECT
public:
    using BidTouched = std::function<void(BidViewX* view)>;

    explicit QVXBidSequenceViewController(QWidget* parent = nullptr);
    ~QVXBidSequenceViewController() override;

    // Not owned: the handler runs only while receiver lives.
    void setBidViewDelegate(QObject* receiver, BidTouched handler);
    DealPtr deal() const { return m_deal; }
    // Adds the views of bids not shown yet.
    void setDeal(DealPtr deal);
    AuctionSourcePtr qvtvDeal() const { return m_qvtvDeal; }
    // Rebuilds every bid view.
    void setQvtvDeal(AuctionSourcePtr deal);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size) { m_fontSize = size; }
    double bgRadius() const { return m_bgRadius; }
    void setBgRadius(double radius) { m_bgRadius = radius; }
    // Of a row, as a share of a bid's side; below 1 the rows overlap.
    double rowPitch() const { return m_rowPitch; }
    void setRowPitch(double pitch) { m_rowPitch = pitch; }
    double bgAlpha() const { return m_bgAlpha; }
    void setBgAlpha(double alpha);
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color);
    const std::optional<QColor>& textColor() const { return m_textColor; }
    void setTextColor(const std::optional<QColor>& color) { m_textColor = color; }
    const std::array<qint64, 4>& playerOrder() const { return m_playerOrder; }

    // The height that shows every call of the auction, the header included, at that width.
    int heightForBids(int width) const;
    void windowResized();
    void updateHeader();
    void update(bool animated);
    void layoutBids();
    void updateScroller();
    void scrollToBottom();
    void clearBids();
    void bidTouched(BidViewX* view);
    qint64 dealerSeat() const;
    QString vulnerabilityText() const;
    std::optional<QList<QVBidPtr>> sourceBids() const;

    const QList<QVBidPtr>& currentBids() const { return m_currentBids; }
    const QList<double>& bidTops() const { return m_bidTops; }
    const QList<double>& bidWidths() const { return m_bidWidths; }
    QList<BidViewX*> bidViews() const;
    const std::array<UnderlinedLabel*, 4>& columnLabels() const { return m_labels; }
    const std::array<QWidget*, 4>& columnBackgrounds() const { return m_backgrounds; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QVXScroller* verticalScroller() const { return m_scroller; }
    QWidget* contentView() const { return m_content; }

    QSize sizeHint() const override { return {260, 220}; }
    QSize minimumSizeHint() const override { return {140, 80}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutFrame();
    void placeBidViews();
    // The column a bid's view stands on; none for a seat no column shows.
    QWidget* columnFor(qint64 seat) const;
    int headerHeight() const;

    QPointer<QObject> m_delegateReceiver;
    BidTouched m_delegate;
    DealPtr m_deal;
    AuctionSourcePtr m_qvtvDeal;
    float m_fontSize = 18;
    double m_bgRadius = 6.0;
    double m_bgAlpha = 0.8;
    double m_rowPitch = LiveGeometry::kBidRowPitch;
    QColor m_bgColor = Qt::black;
    QList<QVBidPtr> m_currentBids;
    QList<double> m_bidTops;
    QList<double> m_bidWidths;
    QList<QPointer<BidViewX>> m_bidViews;
    QPointer<BidViewX> m_lastBidView;
    std::array<qint64, 4> m_playerOrder{3, 0, 1, 2};
    std::optional<QColor> m_textColor;

    std::array<UnderlinedLabel*, 4> m_labels{};
    std::array<QWidget*, 4> m_backgrounds{};
    QWidget* m_area = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QVXScroller* m_scroller = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace qv
