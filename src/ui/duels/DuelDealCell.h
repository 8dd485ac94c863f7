#pragma once

#include "duels/DuelDealLook.h"
#include "records/Duel.h"
#include "records/DuelDeal.h"
#include "records/DuelHistory.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace qv {

class BidViewX;
class QVXClickView;

// One deal row of a duel: the user's game on the left, the opponent's on the right, the deal's IMP
// result in the centre. A click on a half watches that player's game or plays the duel on.
class DuelDealCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;
    static constexpr int kScoreViewWidth = 90;
    static constexpr int kScoreViewMargin = 8;

    struct Half {
        QVXClickView* seeView = nullptr;
        QWidget* top = nullptr;    // contract, declarer, lead
        QWidget* bottom = nullptr; // tricks, score, see-game button
        BidViewX* contract = nullptr;
        QLabel* declarer = nullptr;
        QWidget* lead = nullptr;
        QLabel* nbTricks = nullptr;
        QLabel* score = nullptr;
        QPushButton* seeGameBtn = nullptr;
        QLabel* unplayed = nullptr;
    };

    explicit DuelDealCell(QWidget* parent = nullptr);

    // The row at `index` of the duel; without a listed deal both halves read unplayed. With
    // robotAhead the robot's half of the user's next deal reads as played.
    void setRow(const DuelPtr& duel, const DuelDealPtr& deal, qsizetype index, const DuelHistoryPtr& history,
                bool robotAhead = false);
    // Wide rows put each half's two groups side by side, narrow ones one above the other.
    void setBigCell(bool bigCell);
    bool bigCell() const { return m_bigCell; }

    const DuelDealHalf& look(int player) const { return m_looks.at(player - 1); }
    const Half& half(int player) const { return m_halves.at(player - 1); }
    QWidget* scoreView() const { return m_scoreView; }
    // The centre's text: the IMP result or "...".
    QString scoreText() const;

    void clickHalf(int player);
    void onPlay();
    void watchGame(const QString& gameID, qint64 score, qint64 nbTricks);

    QSize sizeHint() const override { return {600, kHeight}; }
    QSize minimumSizeHint() const override { return {300, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Half makeHalf(int player);
    void showHalf(int player);
    void showCentre();
    void layOut();
    void seeGame(int player);

    DuelPtr m_duel;
    DuelDealPtr m_deal;
    DuelHistoryPtr m_history;
    std::array<Half, 2> m_halves;
    std::array<DuelDealHalf, 2> m_looks;
    QWidget* m_scoreView = nullptr;
    QWidget* m_score = nullptr;
    bool m_bigCell = true;
};

} // namespace qv
