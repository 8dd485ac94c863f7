#pragma once

#include "model/Card.h"
#include "model/Deal.h"
#include "model/QVBid.h"
#include "server/Error.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace qv {

// One request for the robot's advice: the server call, its watchdog and the reading of the answer
// for the seat captured when it was asked. It ends once, shown or failed; an empty answer from the
// server waits for the "ADVICE" event or the watchdog.
class RobotAdvice : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchdogMs = 10000;
    static inline const QString kUsageEvent = QStringLiteral("Ulvane Advice");

    using Answer = std::function<void(const std::optional<QString>& advice, const ErrorPtr& error)>;
    using Request = std::function<void(Answer answer)>;

    enum class State { Idle, Waiting, Shown, Failed };

    RobotAdvice(bool isBids, qint64 currentPlayer, DealPtr deal, QObject* parent = nullptr);

    void setWatchdogInterval(int milliseconds) { m_watchdog.setInterval(milliseconds); }
    void start(const Request& request);
    // The advice of the server's answer or of an "ADVICE" event.
    void receivedAdvice(const QString& advice);
    void stopWatchdog() { m_watchdog.stop(); }

    bool isBids() const { return m_isBids; }
    qint64 currentPlayer() const { return m_currentPlayer; }
    State state() const { return m_state; }
    const QVBidPtr& bid() const { return m_bid; }
    const CardPtr& card() const { return m_card; }
    bool watchdogRunning() const { return m_watchdog.isActive(); }

Q_SIGNALS:
    void shown();
    void failed();

private:
    void fail(const QVariantMap& usage);

    bool m_isBids;
    qint64 m_currentPlayer;
    DealPtr m_deal;
    State m_state = State::Idle;
    QVBidPtr m_bid;
    CardPtr m_card;
    QTimer m_watchdog;
};

} // namespace qv
