#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class FlagViewX;

// One country of the players-by-country list: flag, name and number of players.
class QVXCountryCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXCountryCell(QWidget* parent = nullptr);

    FlagViewX* flag() const { return m_flag; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* numberLabel() const { return m_numberLabel; }

    QSize sizeHint() const override { return {400, 44}; }

private:
    FlagViewX* m_flag;
    QLabel* m_nameLabel;
    QLabel* m_numberLabel;
};

} // namespace qv
