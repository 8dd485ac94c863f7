#pragma once

#include "game/RobotAdvice.h"
#include "ui/game/QVXUlvaneAdviceViewController.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qv {

class CardTable;
class QVXRoundedButton;
class QVXViewController;

// The table's side of the robot's advice on a replayed deal: the bulb button on the felt, one
// advice popup at a time, the "ADVICE" event and playing the advised bid or card.
class TableAdvice : public AdviceOwner {
    Q_OBJECT
public:
    static constexpr int kButtonTag = 1000000;

    // The window and the server; tests replace them.
    struct Hooks {
        std::function<void(QVXViewController* popup)> showPopup;
        std::function<void()> closePopup;
        std::function<void(const QString& message)> unavailable;
        RobotAdvice::Request request;
        int watchdogMs = RobotAdvice::kWatchdogMs;
    };

    explicit TableAdvice(CardTable& table, QObject* parent = nullptr);
    ~TableAdvice() override;

    Hooks& hooks() { return m_hooks; }

    // Only on a replay; outside one the button does not exist and nothing here acts.
    void createButton();
    QVXRoundedButton* adviceButton() const { return m_adviceButton; }
    QVXUlvaneAdviceViewController* adviceVC() const { return m_adviceVC; }
    void layoutButton();

    // The seat to act changed; canPlay tells whether the user acts for it, autoPlayed whether the
    // table plays its only card by itself.
    void updateButton(bool canPlay, bool autoPlayed);
    void showUlvaneAdvice();
    void receivedAdvice(const QString& advice);
    void dismissAdvice(const std::function<void()>& completion) override;
    void playBidAdvice(const QVBid& bid) override;
    void playCardAdvice(const Card& card) override;
    RobotAdvice::Request adviceRequest() const override { return m_hooks.request; }
    // The user's own bid or card goes out: the button and any popup go.
    void userActed();
    // The popup failed: forgotten, so that a new request can be made.
    void adviceFailed(const QString& message) override;

private:
    void setButtonEnabled(bool enabled);

    CardTable* m_table;
    QPointer<QVXRoundedButton> m_adviceButton;
    QPointer<QVXUlvaneAdviceViewController> m_adviceVC;
    Hooks m_hooks;
};

} // namespace qv
