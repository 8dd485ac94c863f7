#pragma once

#include "records/PrivateTournament.h"
#include "ui/kit/CountDownDelegate.h"
#include "ui/kit/QVXTableCellView.h"

#include <QColor>
#include <QPointer>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;

namespace qv {

class CountDownLabelX;
class PTListScreen;
class QVXBadgeView;

// One run of the player's private tournaments on the home: name, count-down or start, unread
// badge, the favourite star, and a tinted background once the player has started it. A row too
// narrow for the name and its status on one line shows the status under the name.
class QVXPTMyTournamentsCell : public QVXTableCellView, public CountDownDelegate {
    Q_OBJECT
public:
    explicit QVXPTMyTournamentsCell(QWidget* parent = nullptr);

    // Sets every control it manages, so a reused row keeps nothing of its last run.
    void setupWithTournament(const PrivateTournamentPtr& tournament);
    void countDownExpired() override;
    // Takes the tournament out of the player's favourites.
    void onFavorite();

    PTListScreen* vc() const;
    // The screen must be a QObject; it is held weakly.
    void setVc(PTListScreen* vc);

    const PrivateTournamentPtr& tournament() const { return m_tournament; }
    QPushButton* favIcon() const { return m_favIcon; }
    QLabel* label1() const { return m_label1; }
    CountDownLabelX* label2() const { return m_label2; }
    QVXBadgeView* badge() const { return m_badge; }
    int badgeW() const { return m_badgeW; }
    int badgeLeading() const { return m_badgeLeading; }
    QLabel* arrow() const { return m_arrow; }
    QColor background() const { return m_background; }
    bool stacked() const { return m_stacked; }

    QSize sizeHint() const override { return {600, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBadgeRoom(int width, int leading);
    void fitTexts();

    QPushButton* m_favIcon;
    QLabel* m_label1;
    CountDownLabelX* m_label2;
    QVXBadgeView* m_badge;
    QLabel* m_arrow;
    QHBoxLayout* m_row;
    QBoxLayout* m_texts;
    QSpacerItem* m_badgeSpace;
    int m_badgeW = 0;
    int m_badgeLeading = 0;
    bool m_stacked = false;
    // The name with its dash to the status, and alone over it.
    QString m_name;
    QString m_bareName;
    QColor m_background = Qt::white;
    PrivateTournamentPtr m_tournament;
    PTListScreen* m_vc = nullptr;
    QPointer<QObject> m_vcGuard;
};

} // namespace qv
