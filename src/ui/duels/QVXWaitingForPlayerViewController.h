#pragma once

#include "records/CreateChallengeResult.h"
#include "records/DealSettings.h"
#include "records/QVPlayerLight.h"
#include "ui/kit/CountDownDelegate.h"
#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class ClockView;
class CountDownLabelX;

// Laid over the invitation screen while the partner has not answered: the partner, the criteria
// and conventions sent, and the time left. At expiry the partner's invitation is reset and the
// user goes back one screen. Both count-downs run only while it is on screen.
class QVXWaitingForPlayerViewController : public QVXViewController, public CountDownDelegate {
    Q_OBJECT
public:
    // partnerPseudo names the partner when no record of him is at hand.
    QVXWaitingForPlayerViewController(const CreateChallengeResult& challenge, QVPlayerLightPtr player,
                                      DealSettingsPtr settings, QString partnerPseudo = {},
                                      QWidget* parent = nullptr);
    ~QVXWaitingForPlayerViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXWaitingForPlayerViewController"); }
    void countDownExpired() override;

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* modeValue() const { return m_modeValue; }
    QLabel* convValue() const { return m_convValue; }
    CountDownLabelX* countdown() const { return m_countdown; }
    ClockView* clock() const { return m_clock; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CreateChallengeResult m_challenge;
    QVPlayerLightPtr m_player;
    DealSettingsPtr m_settings;
    QString m_partnerPseudo;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_modeValue = nullptr;
    QLabel* m_convValue = nullptr;
    CountDownLabelX* m_countdown = nullptr;
    ClockView* m_clock = nullptr;
    bool m_expired = false;
};

} // namespace qv
