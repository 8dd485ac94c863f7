#pragma once

#include "ui/kit/CountDownDelegate.h"
#include "ui/shell/QVXViewController.h"

#include <QJsonObject>

class QLabel;

namespace qv {

class CountDownLabelX;
class QVXAvatarView;
class QVXRoundedButton;

// A partner-training invitation reaching the invited player (accept or refuse before it expires),
// or the partner's acceptance reaching the inviter away from the invitation screen (play or
// ignore).
class QVXPairInvitationPopup : public QVXViewController, public CountDownDelegate {
    Q_OBJECT
public:
    explicit QVXPairInvitationPopup(QWidget* parent = nullptr);
    ~QVXPairInvitationPopup() override;

    QString screenClass() const override { return QStringLiteral("QVXPairInvitationPopup"); }

    void setDatas(const QJsonObject& datas) { m_datas = datas; }
    const QJsonObject& datas() const { return m_datas; }
    void setIsInvitation(bool isInvitation) { m_isInvitation = isInvitation; }
    bool isInvitation() const { return m_isInvitation; }
    qint64 partnerID() const { return m_partnerID; }

    // Fills the popup from the event once its data and form are set.
    void initialize();
    void onAccept();
    void onRefuse();
    void countDownExpired() override;
    void close();

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QVXAvatarView* avatarView() const { return m_avatarView; }
    QVXRoundedButton* acceptButton() const { return m_acceptButton; }
    QVXRoundedButton* refuseButton() const { return m_refuseButton; }
    CountDownLabelX* countDown() const { return m_countDown; }

    QSize sizeHint() const override { return {420, 300}; }

protected:
    void initView() override;
    // An invitation whose expiry has already passed goes as soon as it shows.
    void showEvent(QShowEvent* event) override;

private:
    qint64 challengeID() const;

    QJsonObject m_datas;
    bool m_isInvitation = true;
    qint64 m_partnerID = -1;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QVXAvatarView* m_avatarView = nullptr;
    QVXRoundedButton* m_acceptButton = nullptr;
    QVXRoundedButton* m_refuseButton = nullptr;
    CountDownLabelX* m_countDown = nullptr;
};

} // namespace qv
