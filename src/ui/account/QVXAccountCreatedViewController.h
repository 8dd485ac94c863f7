#pragma once

#include "ui/shell/AccountPopup.h"

#include <QPointer>

class QLabel;

namespace qv {

// Welcomes a new account and invites the player to fill in the profile now or later.
class QVXAccountCreatedViewController : public AccountPopup {
    Q_OBJECT
public:
    explicit QVXAccountCreatedViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXAccountCreatedViewController"); }

    void onBtnLater();
    void onBtnEditProfile();
    void onClose();

    QLabel* label() const { return m_label; }
    QVXRoundedButton* btnLater() const { return m_btnLater; }
    QVXRoundedButton* btnEditProfile() const { return m_btnEditProfile; }

protected:
    void initView() override;

private:
    QPointer<QLabel> m_label;
    QPointer<QVXRoundedButton> m_btnLater;
    QPointer<QVXRoundedButton> m_btnEditProfile;
};

} // namespace qv
