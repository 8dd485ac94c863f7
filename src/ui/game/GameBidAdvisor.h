#pragma once

#include "ui/table/TableExplViewControllerX.h"

#include <QObject>
#include <QPointer>

#include <limits>

class QWidget;

namespace qv {

class BidItemX;
class CardTable;
class QVXBidAdvisorViewController;
class StopItemX;

// The meaning of the bids at the table: a popover beside a selected bid, with Play for a bid of
// the bidding box, and the side bar's advisor kept on the last bid of the player's side.
class GameBidAdvisor : public QObject {
    Q_OBJECT
public:
    static constexpr quint64 kNotFound = quint64(std::numeric_limits<qint64>::max());

    explicit GameBidAdvisor(CardTable& table, QObject* parent = nullptr);
    ~GameBidAdvisor() override;

    // index: the bid's place in the auction; kNotFound for a bid of the bidding box.
    void showRegletteForBid(BidItemX* view, quint64 index);
    // Closes the meaning popover and the STOP explanation.
    void hideReglette();
    // The selected bid has moved with the table: its meaning goes beside it again.
    void followBid(BidItemX* view);
    void updateSideAdvisorToLastPlayed();
    // What a STOP flag means, in a popup over the table centre; the flag stays zoomed while it shows.
    void showStopExplanation(StopItemX* flag);
    TableExplViewControllerX* stopExplanation() const { return m_stopExplanation; }

    QVXBidAdvisorViewController* reglette() const { return m_reglette; }
    // The widget the popover stands beside: over the bid on the felt.
    QWidget* anchor() const { return m_anchor; }

private:
    // Where the popover's anchor goes over the bid, in the felt's viewport.
    QRect anchorFrame(const BidItemX& view) const;

    CardTable* m_table;
    QPointer<QVXBidAdvisorViewController> m_reglette;
    QPointer<BidItemX> m_shownFor;
    quint64 m_shownIndex = kNotFound;
    QPointer<QWidget> m_anchor;
    QPointer<TableExplViewControllerX> m_stopExplanation;
    QPointer<QWidget> m_stopHost;
};

} // namespace qv
