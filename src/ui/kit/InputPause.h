#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace qv {

// Knows when the user last moved the mouse, clicked, scrolled or typed anywhere in the
// application, so that something the user did not ask for waits until the user pauses instead of
// taking a click meant for what lies beneath it.
class InputPause : public QObject {
    Q_OBJECT
public:
    static InputPause& shared();

    // The quiet time it takes; tests set it.
    int pauseMs() const { return m_pauseMs; }
    void setPauseMs(int ms);
    bool isQuiet() const;
    // Runs run once, at once when the user is quiet, else once the user has paused; dropped with
    // context. A later call replaces one still waiting.
    void whenQuiet(QObject* context, std::function<void()> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputPause();
    void check();

    QElapsedTimer m_sinceInput;
    int m_pauseMs = 1500;
    QTimer m_timer;
    QPointer<QObject> m_context;
    std::function<void()> m_run;
};

} // namespace qv
