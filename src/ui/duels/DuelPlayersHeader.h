#pragma once

#include "model/GamePlayer.h"

#include <QWidget>

class QLabel;

namespace qv {

class QVXAvatarView;

// The two players of a duel side by side, the user ("me") on the left, with the duel's IMP score
// between them on its colour.
class DuelPlayersHeader : public QWidget {
    Q_OBJECT
public:
    explicit DuelPlayersHeader(QWidget* parent = nullptr);

    // The opponent's country shows only where asked.
    void showPlayer1(const GamePlayerPtr& player);
    void showPlayer2(const GamePlayerPtr& player, bool withCountry);
    void showScore(qint64 player1, qint64 player2);
    void showNoScore();

    QLabel* duelResult() const { return m_duelResult; }
    QWidget* duelResultColorView() const { return m_duelResultColorView; }
    QLabel* pseudoPlayer2() const { return m_pseudoPlayer2; }

private:
    QVXAvatarView* m_playerAvatar1 = nullptr;
    QVXAvatarView* m_playerAvatar2 = nullptr;
    QLabel* m_pseudoPlayer1 = nullptr;
    QLabel* m_pseudoPlayer2 = nullptr;
    QLabel* m_scoreTitle = nullptr;
    QLabel* m_duelResult = nullptr;
    QWidget* m_duelResultColorView = nullptr;
};

} // namespace qv
