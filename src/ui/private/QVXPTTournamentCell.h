#pragma once

#include "records/PrivateTournament.h"
#include "ui/kit/CountDownDelegate.h"
#include "ui/kit/QVXTableViewCell.h"

#include <QColor>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

namespace qv {

class CountDownLabelX;
class FlagViewX;
class QVXAvatarView;
class QVXPTSearchViewController;

// One run in the search list: owner, name, settings, lock, favourite and player counts, and the
// count-down to its start or end. The star asks the server and lets the screen apply the change.
class QVXPTTournamentCell : public QVXTableViewCell, public CountDownDelegate {
    Q_OBJECT
public:
    explicit QVXPTTournamentCell(QWidget* parent = nullptr);

    // Sets every control it manages, so a reused row keeps nothing of its last run.
    void setupWithTournament(const PrivateTournamentPtr& tournament);
    void refresh();
    void updateFavoriteButton();
    void countDownExpired() override;
    void onFavorite();

    QVXPTSearchViewController* vc() const { return m_vc; }
    void setVc(QVXPTSearchViewController* vc) { m_vc = vc; }
    const PrivateTournamentPtr& tournament() const { return m_tournament; }

    QVXAvatarView* avatar() const { return m_avatar; }
    FlagViewX* flag() const { return m_flag; }
    QLabel* icon() const { return m_icon; }
    QLabel* lblTourName() const { return m_lblTourName; }
    QLabel* lblOwnerName() const { return m_lblOwnerName; }
    QLabel* lbl2() const { return m_lbl2; }
    QLabel* lblStar() const { return m_lblStar; }
    QLabel* lblPlayers() const { return m_lblPlayers; }
    CountDownLabelX* vLabel() const { return m_vLabel; }
    QPushButton* favBtn() const { return m_favBtn; }
    QLabel* arrow() const { return m_arrow; }
    bool showsLock() const { return m_lock; }
    QString favoriteImageName() const { return m_favImage; }
    QColor vLabelBackground() const { return m_vLabelBackground; }

    QSize sizeHint() const override { return {900, 76}; }

private:
    void setVLabelBackground(const QColor& color);

    QVXAvatarView* m_avatar;
    FlagViewX* m_flag;
    QLabel* m_icon;
    QLabel* m_iconPlayers;
    QLabel* m_lblTourName;
    QLabel* m_lblOwnerName;
    QLabel* m_lbl2;
    QLabel* m_lblStar;
    QLabel* m_lblPlayers;
    QFrame* m_vLabelBand;
    CountDownLabelX* m_vLabel;
    QPushButton* m_favBtn;
    QLabel* m_arrow;
    PrivateTournamentPtr m_tournament;
    QPointer<QVXPTSearchViewController> m_vc;
    bool m_lock = false;
    QString m_favImage;
    QColor m_vLabelBackground;
};

} // namespace qv
