#pragma once

#include "sound/SpeechEngine.h"
#include "sound/SpeechEngineMaker.h"
#include "sound/SpeechTurn.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace qv::test {

// Stands for the speech module's synthesizer while it lives: what it was asked to say and how it
// ends each text. `missing` makes no synthesizer at all, as without the module. A text that never
// ends is given up after `longest`.
class FakeSpeechEngine : public SpeechEngine {
public:
    enum class Ends { well, badly, refused, never, missing };

    struct Scope {
        Ends ends = Ends::well;
        QStringList said;
        int stops = 0;
        int made = 0;

        explicit Scope(std::chrono::milliseconds longest = std::chrono::milliseconds(50)) {
            SpeechTurn::setLongestForTesting(longest);
            setSpeechEngineLoader([this]() -> std::unique_ptr<SpeechEngine> {
                ++made;
                if (ends == Ends::missing)
                    return nullptr;
                return std::make_unique<FakeSpeechEngine>(*this);
            });
        }
        ~Scope() {
            setSpeechEngineLoader({});
            SpeechTurn::setLongestForTesting(std::chrono::milliseconds(0));
        }
    };

    explicit FakeSpeechEngine(Scope& scope)
        : m_scope(scope) {}
    ~FakeSpeechEngine() override { *m_alive = false; }

    void setIdleHandler(std::function<void(bool)> handler) override { m_idle = std::move(handler); }
    bool speak(const QString& text) override {
        m_scope.said << text;
        if (m_scope.ends == Ends::refused)
            return false;
        if (m_scope.ends == Ends::well || m_scope.ends == Ends::badly)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, alive = m_alive, ok = m_scope.ends == Ends::well] {
                    if (*alive && m_idle)
                        m_idle(ok);
                },
                Qt::QueuedConnection);
        return true;
    }
    // Silenced, it falls idle at once.
    void stop() override {
        ++m_scope.stops;
        if (m_idle)
            m_idle(true);
    }
    QStringList voiceNames() override { return {QStringLiteral("a.b.c.d.e.First")}; }
    void setVoiceName(const QString&) override {}

private:
    Scope& m_scope;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::function<void(bool)> m_idle;
};

} // namespace qv::test
