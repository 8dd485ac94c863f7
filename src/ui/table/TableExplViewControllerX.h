#pragma once

#include "model/QVBid.h"
#include "ui/kit/StopItemX.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace qv {

class BidViewX;
class QVXRoundedButton;

// What a STOP flag means, with its fixed two-line example; closing is the opener's business.
class TableExplViewControllerX : public QWidget {
    Q_OBJECT
public:
    explicit TableExplViewControllerX(QWidget* parent = nullptr);

    void setup();
    // The bid does not change the content.
    void updateWithBid(const QVBidPtr& bid);
    // Runs the close handler; without one nothing happens.
    void onClose();

    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    StopItemX* stopView() const { return m_stopView; }
    void setStopView(StopItemX* flag) { m_stopView = flag; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* explanations() const { return m_explanations; }
    BidViewX* bidView() const { return m_bidView; }
    QLabel* example() const { return m_example; }
    BidViewX* bid(int i) const { return m_bids[i - 1]; }
    QLabel* puis(int i) const { return m_puis[i - 1]; }
    QLabel* label(int i) const { return m_labels[i - 1]; }
    QVXRoundedButton* closeButton() const { return m_close; }

    QSize sizeHint() const override { return {380, 300}; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_explanations = nullptr;
    BidViewX* m_bidView = nullptr;
    QLabel* m_example = nullptr;
    BidViewX* m_bids[4] = {};
    QLabel* m_puis[2] = {};
    QLabel* m_labels[2] = {};
    QVXRoundedButton* m_close = nullptr;
    QPointer<StopItemX> m_stopView;
    std::function<void()> m_closeHandler;
};

} // namespace qv
