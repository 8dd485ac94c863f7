#pragma once

#include "records/TeamPlayer.h"
#include "ui/kit/QVXTableCellView.h"

#include <QPointer>

namespace qv {

class QVXAvatarView;
class QVXPlayerPseudo;
class QVXRoundedButton;
class QVXSwitch;
class QVXTeamManageViewController;

// A member on the captain's screen: the starter switch, whose click the screen decides, and the
// exclude button, hidden for the captain.
class QVXManagePlayerCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXManagePlayerCell(QWidget* parent = nullptr);

    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* pseudo() const { return m_pseudo; }
    QVXSwitch* sw() const { return m_sw; }
    QVXRoundedButton* btn() const { return m_btn; }
    QVXTeamManageViewController* parentVC() const { return m_parentVC; }
    const TeamPlayerPtr& player() const { return m_player; }

    void setPlayer(const TeamPlayerPtr& player, QVXTeamManageViewController* screen);
    void switchClicked();
    void onExclude();

    QSize sizeHint() const override { return {500, 50}; }

private:
    QVXAvatarView* m_avatar;
    QVXPlayerPseudo* m_pseudo;
    QVXSwitch* m_sw;
    QVXRoundedButton* m_btn;
    QPointer<QVXTeamManageViewController> m_parentVC;
    TeamPlayerPtr m_player;
};

} // namespace qv
