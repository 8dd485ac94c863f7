#pragma once

#include "records/TeamPlayer.h"

#include <QWidget>

class QLabel;

namespace qv {

class BidViewX;
class QVXAvatarView;
class QVXPlayerPseudo;
class QVXRoundedButton;

// One column of a candidate's row in the player search: avatar and pseudo, series, performance,
// or the invite button.
class QVXTeamSearchPlayerCell : public QWidget {
    Q_OBJECT
public:
    enum class Kind { player, serie, perf, button };

    explicit QVXTeamSearchPlayerCell(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* pseudo() const { return m_pseudo; }
    BidViewX* serie() const { return m_serie; }
    QLabel* perf() const { return m_perf; }
    QVXRoundedButton* btn() const { return m_btn; }
    // Stands where the button was once the invitation is sent.
    QLabel* sentNote() const { return m_sentNote; }
    const TeamPlayerPtr& player() const { return m_player; }

    void setPlayer(const TeamPlayerPtr& player);
    // Confirmation, then the invitation; the button gives way to a note once the player is invited.
    void onInvite();

    QSize sizeHint() const override { return {160, 60}; }

private:
    Kind m_kind;
    QVXAvatarView* m_avatar = nullptr;
    QVXPlayerPseudo* m_pseudo = nullptr;
    BidViewX* m_serie = nullptr;
    QLabel* m_perf = nullptr;
    QVXRoundedButton* m_btn = nullptr;
    QLabel* m_sentNote = nullptr;
    TeamPlayerPtr m_player;
};

} // namespace qv
