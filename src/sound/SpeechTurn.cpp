#include "sound/SpeechTurn.h"

#include "sound/SpeechEngine.h"

namespace qv {

namespace {

std::chrono::milliseconds& longestOverride() {
    static std::chrono::milliseconds longest{0};
    return longest;
}

// Far more than the text takes to say at any usual rate.
std::chrono::milliseconds longestFor(const QString& text) {
    if (longestOverride().count() > 0)
        return longestOverride();
    return std::chrono::milliseconds(10000 + 200 * text.size());
}

} // namespace

SpeechTurn::SpeechTurn(std::unique_ptr<SpeechEngine> engine, QObject* parent)
    : QObject(parent)
    , m_engine(std::move(engine)) {
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        if (!m_speaking)
            return;
        // A synthesizer that lost the text is reset, so that the next one starts clean; what it
        // reports of that is not the text's end.
        m_speaking = false;
        if (m_engine)
            m_engine->stop();
        Q_EMIT finished(false);
    });
    if (m_engine)
        m_engine->setIdleHandler([this](bool ready) { end(m_turn, ready); });
}

SpeechTurn::~SpeechTurn() {
    if (m_engine)
        m_engine->setIdleHandler({});
}

void SpeechTurn::setLongestForTesting(std::chrono::milliseconds longest) {
    longestOverride() = longest;
}

void SpeechTurn::speak(const QString& text) {
    const quint64 turn = ++m_turn;
    m_speaking = true;
    m_watchdog.start(longestFor(text));
    if (m_engine && m_engine->speak(text))
        return;
    // Ended at once, but never inside the caller's own call, and not a later text.
    QMetaObject::invokeMethod(
        this, [this, turn] { end(turn, false); }, Qt::QueuedConnection);
}

void SpeechTurn::stop() {
    ++m_turn;
    m_speaking = false;
    m_watchdog.stop();
    if (m_engine)
        m_engine->stop();
}

void SpeechTurn::end(quint64 turn, bool success) {
    if (!m_speaking || turn != m_turn)
        return;
    m_speaking = false;
    m_watchdog.stop();
    Q_EMIT finished(success);
}

} // namespace qv
