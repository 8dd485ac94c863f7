#pragma once

#include "records/PlayerDuelData.h"
#include "records/QVQuaPlayer.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

class QLabel;
class QTableWidget;

namespace qv {

class QVXPlayerDuelsCell;

// A player's duel record opponent by opponent, under a row of the player's totals; read-only and
// loaded once, the first page of opponents only.
class QVXPlayerDuelsViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 5;

    explicit QVXPlayerDuelsViewController(QVQuaPlayerPtr player, QWidget* parent = nullptr);

    QString screenClass() const override { return QStringLiteral("QVXPlayerDuelsViewController"); }

    const QVQuaPlayerPtr& player() const { return m_player; }
    const QList<PlayerDuelData>& duelsResult() const { return m_duelsResult; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QTableWidget* tableView() const { return m_tableView; }
    QVXPlayerDuelsCell* cell(int row, int column) const;

protected:
    void initView() override;

private:
    void reloadData();

    QVQuaPlayerPtr m_player;
    QList<PlayerDuelData> m_duelsResult;
    QLabel* m_titleLabel = nullptr;
    QTableWidget* m_tableView = nullptr;
};

} // namespace qv
