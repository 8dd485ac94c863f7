#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace qv {

class SpeechEngine;

// One text at a time on a synthesizer, ended exactly once: when the synthesizer falls idle, when
// it is missing or refuses the text, or, when it never says, once the text has had more than its
// time. A stop silences it and ends the text without a word.
class SpeechTurn : public QObject {
    Q_OBJECT
public:
    // A null engine ends every text, badly.
    explicit SpeechTurn(std::unique_ptr<SpeechEngine> engine, QObject* parent = nullptr);
    ~SpeechTurn() override;

    SpeechEngine* engine() const { return m_engine.get(); }

    void speak(const QString& text);
    void stop();

    // How long any text may take before it is given up; zero restores the time the text's length
    // gives it (tests).
    static void setLongestForTesting(std::chrono::milliseconds longest);

Q_SIGNALS:
    void finished(bool success);

private:
    void end(quint64 turn, bool success);

    std::unique_ptr<SpeechEngine> m_engine;
    QTimer m_watchdog;
    quint64 m_turn = 0;
    bool m_speaking = false;
};

} // namespace qv
