#pragma once

#include "server/ApiRequest.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

class SessionAccess;

// Saves the player's settings text to the server in the background, one call at a time: the newest
// save wins, a save waits its delay cut to whole seconds, and a failure of the newest text is
// retried once after kRetryDelay until a save succeeds again. Settings are clean only once the
// newest text is acknowledged; a newest text that failed is sent again when the server is back, and
// one the server answered it could not keep (its disk full) each time it answers the session again.
//
// The answer's player record is only checked for, never read: reading it would apply its settings
// to the conventions catalogue again and could ask for another save, so two overlapping saves
// would undo the player's latest choice. Saves that come due without a session are dropped rather
// than sent into the session guard (which would open the sign-in screen).
class SettingsSaveQueue : public QObject {
    Q_OBJECT
public:
    // Runs `fn` on the main thread after `ms` milliseconds, unless `context` is gone by then.
    using Scheduler = std::function<void(int ms, QObject* context, std::function<void()> fn)>;

    static constexpr float kRetryDelay = 2.0f;

    explicit SettingsSaveQueue(SessionAccess& session, QObject* parent = nullptr);

    void saveSettings(const QString& settingsText, float delay = 0.0f);
    // Session reset: saves not yet sent are dropped, answers still to come are ignored and the
    // retry counter goes back to 0.
    void reset();
    // The server is reachable again: the newest text, when its save failed, goes once more.
    void resendUnsaved();
    // The server answers again, reachable all along: the newest text goes once more when the server
    // had answered that it could not keep it.
    void resendRefused();
    // Told when the server answers that it could not keep a save, once until a save succeeds.
    void setRefusalHandler(std::function<void(const ErrorPtr&)> handler) { m_refused = std::move(handler); }

    int retryCounter() const { return m_retryCounter; }
    // Tests replace the timer.
    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    static int delayMilliseconds(float delay);

private:
    void run(quint64 generation, const QString& settingsText);
    void finished(quint64 generation, const QString& settingsText, const ErrorPtr& error, bool success);

    SessionAccess& m_session;
    Scheduler m_scheduler;
    // Each save takes the next number; a save whose number is no longer the last has been replaced.
    quint64 m_generation = 0;
    // Bumped by reset; answers of an earlier epoch are ignored.
    quint64 m_epoch = 0;
    int m_retryCounter = 0;
    bool m_inFlight = false;
    struct Waiting {
        quint64 generation = 0;
        QString settingsText;
    };
    std::optional<Waiting> m_waiting;
    std::optional<QString> m_unsaved;
    // The server answered that it could not keep the newest text (not that it was out of reach).
    bool m_unsavedRefused = false;
    bool m_refusalTold = false;
    std::function<void(const ErrorPtr&)> m_refused;
};

} // namespace qv
