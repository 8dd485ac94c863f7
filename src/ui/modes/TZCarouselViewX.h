#pragma once

#include "records/Tournament.h"
#include "ui/kit/CountDownDelegate.h"

#include <QWidget>

class QLabel;

namespace qv {

class CountDownLabelX;

// The carousel item of one time zone: the time left to its tournaments and, side by side, the
// player's standing in its IMP and its match-point tournament.
class TZCarouselViewX : public QWidget, public CountDownDelegate {
    Q_OBJECT
public:
    explicit TZCarouselViewX(QWidget* parent = nullptr);

    // Either tournament may be missing; only the IMP one sets the count-down.
    void updateTournament(const TournamentPtr& imp, const TournamentPtr& mp, qint64 index);
    void countDownExpired() override {}

    QLabel* zoneLabel() const { return m_zoneLabel; }
    CountDownLabelX* countdown() const { return m_countdown; }
    QLabel* IMPRank() const { return m_impRank; }
    QLabel* IMPResult() const { return m_impResult; }
    QLabel* IMPDeals() const { return m_impDeals; }
    QLabel* MPRank() const { return m_mpRank; }
    QLabel* MPResult() const { return m_mpResult; }
    QLabel* MPDeals() const { return m_mpDeals; }

    QSize sizeHint() const override { return {421, 230}; }

private:
    QWidget* makeHalf(const QString& prefix, const QString& titleKey, QLabel*& rank, QLabel*& result,
                      QLabel*& deals);
    void fill(const TournamentPtr& tournament, QLabel* rank, QLabel* result, QLabel* deals);

    QLabel* m_zoneLabel = nullptr;
    CountDownLabelX* m_countdown = nullptr;
    QLabel* m_impRank = nullptr;
    QLabel* m_impResult = nullptr;
    QLabel* m_impDeals = nullptr;
    QLabel* m_mpRank = nullptr;
    QLabel* m_mpResult = nullptr;
    QLabel* m_mpDeals = nullptr;
};

} // namespace qv
