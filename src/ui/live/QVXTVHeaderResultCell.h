#pragma once

#include "records/QVTVMatchDealResult.h"

#include <QWidget>

class QLabel;

namespace qv {

class FlagViewX;
class LiveScoreLabel;

// The header row of a match in the deal results: each team's flag, name and gain on the deal, the
// home team (blue) on the left, the away team (orange) on the right.
class QVXTVHeaderResultCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFlagWidth = 25;

    explicit QVXTVHeaderResultCell(QWidget* parent = nullptr);

    void setup(const QVTVMatchDealResult& matchResult);

    FlagViewX* flag1() const { return m_flag1; }
    QLabel* name1() const { return m_name1; }
    LiveScoreLabel* score1() const { return m_score1; }
    FlagViewX* flag2() const { return m_flag2; }
    QLabel* name2() const { return m_name2; }
    LiveScoreLabel* score2() const { return m_score2; }

    QSize sizeHint() const override { return {300, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Two names too long for the row share it: a short one stands whole, two long ones get half each.
    void shareNames();

    QWidget* m_separator = nullptr;
    FlagViewX* m_flag1 = nullptr;
    QLabel* m_name1 = nullptr;
    LiveScoreLabel* m_score1 = nullptr;
    FlagViewX* m_flag2 = nullptr;
    QLabel* m_name2 = nullptr;
    LiveScoreLabel* m_score2 = nullptr;
};

} // namespace qv
