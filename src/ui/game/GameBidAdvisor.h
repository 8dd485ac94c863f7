#pragma once

#include <QObject>
#include <QPointer>

#include <limits>

class QWidget;

namespace qv {

class BidItemX;
class GameViewControllerX;
class QVXBidAdvisorViewController;

// The meaning of the bids at the table: a popover beside a selected bid, with Play for a bid of
// the bidding box, and the side bar's advisor kept on the last bid of the player's side.
class GameBidAdvisor : public QObject {
    Q_OBJECT
public:
    static constexpr quint64 kNotFound = quint64(std::numeric_limits<qint64>::max());

    explicit GameBidAdvisor(GameViewControllerX* table);
    ~GameBidAdvisor() override;

    // index: the bid's place in the auction; kNotFound for a bid of the bidding box.
    void showRegletteForBid(BidItemX* view, quint64 index);
    void hideReglette();
    void updateSideAdvisorToLastPlayed();

    QVXBidAdvisorViewController* reglette() const { return m_reglette; }
    // The widget the popover stands beside: over the bid on the felt.
    QWidget* anchor() const { return m_anchor; }

private:
    GameViewControllerX* m_table;
    QPointer<QVXBidAdvisorViewController> m_reglette;
    QPointer<QWidget> m_anchor;
};

} // namespace qv
