#pragma once

#include "records/QVTVLiveEvent.h"
#include "records/QVTVMatch.h"

#include <QWidget>

class QLabel;

namespace qv {

class FlagViewX;

// An ongoing match of the live home: event and contest, the two teams with flags and running
// scores, round and start.
class QVXTVHomeMatchCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTVHomeMatchCell(QWidget* parent = nullptr);

    void setup(const QVTVMatch& match, const QVTVLiveEvent* event);

    QLabel* line1() const { return m_line1; }
    QLabel* line2() const { return m_line2; }
    QLabel* team(int side) const { return side == 0 ? m_team1 : m_team2; }
    QLabel* score(int side) const { return side == 0 ? m_score1 : m_score2; }
    FlagViewX* flag(int side) const { return side == 0 ? m_flag1 : m_flag2; }

private:
    QLabel* m_line1;
    QLabel* m_line2;
    QLabel* m_team1;
    QLabel* m_team2;
    QLabel* m_score1;
    QLabel* m_score2;
    FlagViewX* m_flag1;
    FlagViewX* m_flag2;
};

} // namespace qv
