/*
 * Wraps an avatar view and a close button in a view controller; initView() creates both, and
 * setPlayerID() sets whose avatar appears.
 */
#pragma once

#include "ui/kit/QVXURLAvatarView.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

namespace qv {

// A player's avatar, large, with a close button.
class QVXPopupAvatar : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXPopupAvatar(QWidget* parent = nullptr);

    QVXURLAvatarView* avatar() const { return m_avatar; }
    QVXRoundedButton* btnClose() const { return m_btnClose; }
    void setPlayerID(qint64 playerID, bool hasAvatar);
    void btnCloseHandler();

    QSize sizeHint() const override { return {340, 400}; }

protected:
    void initView() override;

private:
    // Both are null until initView() runs, and turn null again if the child is deleted.
    QPointer<QVXURLAvatarView> m_avatar;
    QPointer<QVXRoundedButton> m_btnClose;
};

} // namespace qv
