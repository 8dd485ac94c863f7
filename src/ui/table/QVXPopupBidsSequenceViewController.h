#pragma once

#include "ui/table/EmbeddedAuction.h"

#include <QWidget>

class QLabel;

namespace qv {

// A small titled popup showing the auction of one live deal in the live broadcast's auction view,
// which it embeds while shown and lets go of when it hides.
class QVXPopupBidsSequenceViewController : public QWidget {
    Q_OBJECT
public:
    using BidClickTarget = EmbeddedAuction::BidClickTarget;

    explicit QVXPopupBidsSequenceViewController(QWidget* parent = nullptr);
    ~QVXPopupBidsSequenceViewController() override;

    void loadGameVC(BidClickTarget gameVC) { m_gameVC = std::move(gameVC); }
    void loadDeal(AuctionSourcePtr deal) { m_deal = std::move(deal); }
    void loadBoardVC(BidClickTarget boardVC) { m_boardVC = std::move(boardVC); }
    void setTxtTitle(const std::optional<QString>& title) { m_txtTitle = title; }
    void setTxtColor(const std::optional<QColor>& color) { m_txtColor = color; }

    void loadView();
    void update();

    bool hasGameVC() const { return bool(m_gameVC); }
    AuctionSourcePtr deal() const { return m_deal; }
    EmbeddedAuction* sequenceVC() const { return m_sequenceVC.get(); }
    QLabel* titleLabel() const { return m_title; }
    QWidget* contentView() const { return m_content; }

    QSize sizeHint() const override { return {300, 280}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QString> m_txtTitle;
    std::optional<QColor> m_txtColor;
    BidClickTarget m_gameVC;
    BidClickTarget m_boardVC;
    AuctionSourcePtr m_deal;
    std::unique_ptr<EmbeddedAuction> m_sequenceVC;
    QLabel* m_title = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace qv
