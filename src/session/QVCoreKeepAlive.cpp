/*
 * Runs the session's two periodic jobs: refreshing the server context and logging the player out
 * after too long without activity. startTimer arms both timers, and popActivity stamps the moment
 * that checkInactivity measures from. updateContextInfo leaves a recent context alone and
 * otherwise hands over to refreshContextInfo, whose answer feeds the settings queue, the RPC
 * services and the event polling intervals before observers are told.
 */
#include "session/QVCore.h"

#include "calls/PlayerService.h"
#include "events/EventManager.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/LocationProvider.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "server/CoreServer.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"
#include "session/SessionWatching.h"
#include "session/SettingsSaveQueue.h"

#include <QtMath>

namespace qv {

void QVCore::startTimer() {
    m_coreServer->stats().start();
    // Intervals are held in seconds and QTimer takes whole milliseconds: 0.5 becomes 500.
    m_contextInfoTimer.start(qRound(m_contextRefreshInterval * 1000.0));
    if (m_inactivityTimer)
        delete m_inactivityTimer.data();
    m_inactivityTimer = new QTimer(this);
    QObject::connect(m_inactivityTimer, &QTimer::timeout, this, &QVCore::checkInactivity);
    m_inactivityTimer->start(qRound(m_inactivityCheckInterval * 1000.0));
}

// The inactivity timer keeps running: without a last activity its checks do nothing until the
// next startTimer replaces it.
void QVCore::stopTimer() {
    m_coreServer->stats().stop();
    m_contextInfoTimer.stop();
    m_location->stopUpdating();
}

void QVCore::popActivity() {
    m_lastActivity = Clock::now();
}

void QVCore::updateContextInfo() {
    // A context without a valid refresh time counts as stale, and an age of exactly kContextMinAge
    // still counts as recent.
    if (m_contextInfo && m_contextInfo->latestRefreshTime().isValid()) {
        const double age = m_contextInfo->latestRefreshTime().msecsTo(Clock::now()) / 1000.0;
        if (age <= kContextMinAge)
            return;
    }
    refreshContextInfo();
}

void QVCore::refreshContextInfo() {
    if (!m_coreServer->hasSession())
        return;
    const Ref self(this);
    const quint64 request = ++m_contextRequests;
    PlayerService(*m_coreServer)
        .getContextInfo([self, request](const ContextInfoPtr& context, const ErrorPtr&) {
            // A failure is silent: the next tick tries again.
            if (!self || !context || request < self->m_contextKept)
                return;
            // Answers may arrive out of order: if request 2 is kept first, request 1 is then below
            // m_contextKept and is dropped, so an older context never replaces a newer one.
            self->m_contextKept = request;
            self->m_contextInfo = context;
            // A settings save the server could not keep goes again while it answers, there being
            // no word of when it has room again.
            if (self->m_settingsQueue)
                self->m_settingsQueue->resendRefused();
            const ServerParamPtr serverParam = context->serverParam();
            self->m_coreServer->setRpcServices(serverParam ? serverParam->rpcServices() : QStringList());
            if (EventManager* channel = self->eventManager())
                channel->setPollingIntervalsWithSlow(context->frequencyEventSlow(),
                                                     context->frequencyEventMedium(),
                                                     context->frequencyEventFast());
            NotificationCenter::defaultCenter().post(
                kNotifContextInfoUpdated, nullptr,
                {{QStringLiteral("contextInfo"), QVariant::fromValue(context)}});
        });
}

void QVCore::checkInactivity() {
    if (!m_lastActivity)
        return;
    // While a hold exists, each check counts as activity, so the limit is measured from the last
    // check that saw one.
    if (SessionWatching::holds() > 0)
        popActivity();
    const double d = qAbs(m_lastActivity->msecsTo(Clock::now()) / 1000.0);
    QVLog::info(QStringLiteral("Inactivity : %1").arg(d, 0, 'f', 6));
    if (d <= kInactivityLimit)
        return;
    // Cleared before leaving, so a further check returns at the top and the logout happens once.
    m_lastActivity.reset();
    QVLog::info(QStringLiteral("exiting due to inactivity"));
    if (SessionShell* shell = m_parts.shell)
        shell->openLoginView(false, L(QStringLiteral("disconnectedDueToInactivity")));
    disconnect();
    if (m_inactivityTimer) {
        m_inactivityTimer->stop();
        // This method runs from the timer's own timeout signal, so the timer is deleted later, not
        // under its own emission.
        m_inactivityTimer->deleteLater();
        m_inactivityTimer = nullptr;
    }
}

} // namespace qv
