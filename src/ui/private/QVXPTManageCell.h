#pragma once

#include "records/PrivateTournamentProperties.h"
#include "ui/kit/QVXTableCellView.h"

#include <QPointer>

class QLabel;
class QSpacerItem;

namespace qv {

class QVXPTManageViewController;
class QVXRoundedButton;

// One of the player's own tournament settings: name, deals, scoring and schedule, followers, and
// the delete and change-password buttons, whose popups and calls the cell runs itself.
class QVXPTManageCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXPTManageCell(QWidget* parent = nullptr);

    // Sets every control and button it manages, so a reused row keeps nothing of its last record.
    void setupWithProperties(const PrivateTournamentPropertiesPtr& properties);
    void onDelete();
    void onChangePassword();

    QVXPTManageViewController* vc() const { return m_vc; }
    void setVc(QVXPTManageViewController* vc) { m_vc = vc; }
    const PrivateTournamentPropertiesPtr& properties() const { return m_properties; }

    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }
    QLabel* passwordIcon() const { return m_passwordIcon; }
    QLabel* favLabel() const { return m_favLabel; }
    QVXRoundedButton* btnPassword() const { return m_btnPassword; }
    QVXRoundedButton* btnDelete() const { return m_btnDelete; }
    bool showsLock() const { return m_lock; }
    int btnDeleteCenterX() const { return m_centerX; }
    int btnDeleteH() const { return m_deleteH; }
    int btnDeleteTop() const { return m_deleteTop; }

private:
    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_passwordIcon;
    QLabel* m_favLabel;
    QLabel* m_favStar;
    QWidget* m_buttons;
    QVXRoundedButton* m_btnPassword;
    QVXRoundedButton* m_btnDelete;
    QSpacerItem* m_topSpace;
    QPointer<QVXPTManageViewController> m_vc;
    PrivateTournamentPropertiesPtr m_properties;
    bool m_lock = false;
    int m_centerX = 0;
    int m_deleteH = 50;
    int m_deleteTop = 10;
};

} // namespace qv
