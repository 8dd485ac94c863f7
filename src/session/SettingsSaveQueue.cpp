/*
 * Debounces settings saves and sends them one at a time, with one automatic retry. A save takes a
 * new generation number and waits on the scheduler; when it comes due, `run` drops it if a newer
 * one exists, parks it if a call is out, or sends it. The answer reaches `finished`, which settles
 * the retry state and then runs the parked save. The generation tells which text is newest, while
 * the epoch cuts off answers from before a reset.
 */
#include "session/SettingsSaveQueue.h"

#include "platform/QVLog.h"
#include "records/JsonRecord.h"
#include "server/AnswerAdapters.h"
#include "server/CoreServer.h"
#include "server/Error.h"
#include "server/QVErrors.h"
#include "session/SessionAccess.h"

#include <QPointer>
#include <QTimer>

#include <cmath>
#include <utility>

namespace qv {

namespace {

struct SetPlayerInfoSettingsInput {
    QString key;
    QString value;
    QJsonObject toJson() const { return JsonRecord().set("key", key).set("value", value).toJson(); }
};

} // namespace

SettingsSaveQueue::SettingsSaveQueue(SessionAccess& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_scheduler([](int ms, QObject* context, std::function<void()> fn) {
        QTimer::singleShot(ms, context, std::move(fn));
    }) {}

// Truncation makes 0.9 s wait 0 ms and 2.7 s wait 2000 ms. NaN and infinity give 0, and the cap of
// 86400 s gives 86,400,000 ms, which still fits an int.
int SettingsSaveQueue::delayMilliseconds(float delay) {
    if (!std::isfinite(delay) || delay <= 0.0f)
        return 0;
    // Whole seconds only: 1.5 s waits 1 s. Capped far beyond any real delay.
    return int(std::min(std::trunc(delay), 86400.0f)) * 1000;
}

void SettingsSaveQueue::saveSettings(const QString& settingsText, float delay) {
    const quint64 generation = ++m_generation;
    // The new text replaces any failed one, so a later resend cannot bring the older text back.
    m_unsaved.reset();
    m_unsavedRefused = false;
    QPointer<SettingsSaveQueue> self(this);
    m_scheduler(delayMilliseconds(delay), this, [self, generation, settingsText] {
        if (self)
            self->run(generation, settingsText);
    });
}

void SettingsSaveQueue::reset() {
    // Timers already running are not stopped; they find their generation outdated and do nothing.
    ++m_generation;
    ++m_epoch;
    m_retryCounter = 0;
    // The old call may still be out, but its answer fails the epoch check, so the flag must be
    // cleared here or no later save would be sent.
    m_inFlight = false;
    m_waiting.reset();
    m_unsaved.reset();
    m_unsavedRefused = false;
    m_refusalTold = false;
}

void SettingsSaveQueue::resendUnsaved() {
    if (const std::optional<QString> text = std::exchange(m_unsaved, std::nullopt)) {
        QVLog::info(QStringLiteral("saving settings again: server back"));
        // Gives the resent text its own automatic retry.
        m_retryCounter = 0;
        saveSettings(*text);
    }
}

void SettingsSaveQueue::resendRefused() {
    if (m_unsavedRefused && !m_inFlight)
        resendUnsaved();
}

void SettingsSaveQueue::run(quint64 generation, const QString& settingsText) {
    if (generation != m_generation) {
        QVLog::info(QStringLiteral("saving settings skipping..."));
        return;
    }
    if (m_inFlight) {
        // One save out at a time: this one goes once the running one has answered, replacing any
        // other that waits.
        m_waiting = Waiting{generation, settingsText};
        return;
    }
    if (!m_session.hasSession()) {
        QVLog::info(QStringLiteral("saving settings dropped: signed out"));
        return;
    }
    m_inFlight = true;
    QPointer<SettingsSaveQueue> self(this);
    const quint64 epoch = m_epoch;
    m_session.coreServer().send(
        APIService::player, QStringLiteral("setPlayerInfoSettings"),
        SetPlayerInfoSettingsInput{QStringLiteral("SETTINGS"), settingsText},
        [self, epoch, generation, settingsText](const Answer& answer, const ErrorPtr& error) {
            if (!self || epoch != self->m_epoch)
                return;
            // An answer without a `playerInfo` object counts as a failure even when no error came
            // with it.
            const bool success = answer && answer->value(QStringLiteral("playerInfo")).isObject();
            self->finished(generation, settingsText, error, success);
        });
}

void SettingsSaveQueue::finished(quint64 generation, const QString& settingsText, const ErrorPtr& error,
                                 bool success) {
    m_inFlight = false;
    // A newer save already carries the whole of the newer settings; neither marking this one clean
    // nor retrying its older text may overtake it, and its failure is not the newest text's.
    const bool newest = generation == m_generation;
    if (success) {
        QVLog::info(QStringLiteral("saving settings SUCCESS"));
        if (newest) {
            m_retryCounter = 0;
            m_unsaved.reset();
            m_unsavedRefused = false;
            m_refusalTold = false;
            if (const PlayerInfoPtr player = m_session.playerInfo())
                player->settings()->setDirty(false);
        }
    } else if (newest) {
        QVLog::error(QStringLiteral("saving settings FAILED"));
        // The server's own refusal of a write it could not keep; one out of reach waits for its return.
        const bool refused = error && error->domain() == kErrorDomainQuavindel &&
                             error->code() == QVErrors::kInternalServerError;
        m_unsaved = settingsText;
        m_unsavedRefused = refused;
        ++m_retryCounter;
        // The first failure makes the counter 1 and schedules a retry; if that fails too, it
        // becomes 2 and the text stays in `m_unsaved` for a resend. Scheduling the retry clears
        // `m_unsaved`, since the pending save now carries the text.
        if (m_retryCounter <= 1) {
            QVLog::info(QStringLiteral("saving settings SCHEDULE RETRY"));
            saveSettings(settingsText, kRetryDelay);
        }
        if (refused && !std::exchange(m_refusalTold, true) && m_refused)
            m_refused(error);
    } else {
        QVLog::info(QStringLiteral("saving settings FAILED, superseded"));
    }
    // The slot is emptied before `run`, which checks the generation again: if save 6 waited behind
    // 5 and 7 was requested meanwhile, 6 is skipped and 7 goes when its own delay ends.
    if (const std::optional<Waiting> waiting = std::exchange(m_waiting, std::nullopt))
        run(waiting->generation, waiting->settingsText);
}

} // namespace qv
