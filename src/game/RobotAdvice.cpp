/*
 * Runs one advice request from Idle through Waiting to either Shown or Failed. The server's
 * answer, an outside call to receivedAdvice and the watchdog compete, and the first to leave
 * Waiting wins, because the others test the state and return. start works once per object.
 */
#include "game/RobotAdvice.h"

#include "game/AdviceRules.h"
#include "platform/UsageTracker.h"

#include <QPointer>

namespace qv {

namespace {
const QString kSuccess = QStringLiteral("success");
}

RobotAdvice::RobotAdvice(bool isBids, qint64 currentPlayer, DealPtr deal, QObject* parent)
    : QObject(parent)
    , m_isBids(isBids)
    , m_currentPlayer(currentPlayer)
    , m_deal(std::move(deal)) {
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(kWatchdogMs);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        fail({{kSuccess, false}, {QStringLiteral("error"), QStringLiteral("watchdog expired")}});
    });
}

void RobotAdvice::start(const Request& request) {
    if (m_state != State::Idle)
        return;
    // Set before the request runs, so that an answer given inside the call is accepted. A null
    // request leaves the object waiting with the watchdog running.
    m_state = State::Waiting;
    m_watchdog.start();
    if (!request)
        return;
    // The answer can arrive after this object is destroyed; the guarded pointer is then null and
    // the answer is dropped.
    const QPointer<RobotAdvice> self(this);
    request([self](const std::optional<QString>& advice, const ErrorPtr& error) {
        if (!self || self->m_state != State::Waiting)
            return;
        if (advice) {
            if (!advice->isEmpty())
                self->receivedAdvice(*advice);
            return;
        }
        // With neither advice nor error the map stays empty, and fail then logs no usage event.
        QVariantMap usage;
        if (error)
            usage = {{kSuccess, false}, {QStringLiteral("error"), error->localizedDescription()}};
        self->fail(usage);
    });
}

void RobotAdvice::receivedAdvice(const QString& advice) {
    // A second advice after a shown one changes nothing: the user already sees one.
    if (m_state != State::Waiting)
        return;
    m_watchdog.stop();
    if (advice.isEmpty()) {
        fail({{kSuccess, false}, {QStringLiteral("wrong answer"), QString()}});
        return;
    }
    if (m_deal && m_isBids)
        m_bid = AdviceRules::adviceBid(advice, *m_deal, m_currentPlayer);
    else if (m_deal)
        m_card = AdviceRules::adviceCard(advice, *m_deal, m_currentPlayer);
    // Without a deal neither is set, so that case fails here too.
    if (!m_bid && !m_card) {
        fail({{kSuccess, false}, {QStringLiteral("wrong answer"), advice}});
        return;
    }
    m_state = State::Shown;
    UsageTracker::shared().logEvent(kUsageEvent, {{kSuccess, true}});
    Q_EMIT shown();
}

void RobotAdvice::fail(const QVariantMap& usage) {
    if (m_state != State::Waiting)
        return;
    m_watchdog.stop();
    m_state = State::Failed;
    if (!usage.isEmpty())
        UsageTracker::shared().logEvent(kUsageEvent, usage);
    Q_EMIT failed();
}

} // namespace qv
