#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// The heading of the starters or the substitutes on the captain's screen, with the legend that
// stands above the column of switches.
class QVXTeamHeaderCompositionCell : public QWidget {
    Q_OBJECT
public:
    // Shared with the player rows, so that the legend sits over the switches.
    static constexpr int kSwitchColumn = 70;
    static constexpr int kButtonColumn = 110;
    static constexpr int kSpacing = 12;
    static constexpr int kMargin = 15;

    explicit QVXTeamHeaderCompositionCell(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* lgdLabel() const { return m_lgdLabel; }

    QSize sizeHint() const override { return {400, 50}; }

private:
    QLabel* m_titleLabel;
    QLabel* m_lgdLabel;
};

} // namespace qv
