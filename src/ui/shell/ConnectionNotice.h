#pragma once

#include <QLabel>
#include <QTimer>

#include <chrono>

namespace qv {

// One line over the window's screens while the server cannot be reached, saying that the client
// keeps trying; gone once it is back. Signed out, where no screen shows it, the line then says
// for a moment that the server answers again. It takes no clicks and covers nothing.
class ConnectionNotice : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kBackShownFor{8000};

    explicit ConnectionNotice(QWidget* parent = nullptr);
    ~ConnectionNotice() override;

    // Shown or hidden after the session's watch.
    void followWatch();
    bool showsBack() const { return m_showsBack; }
    void setBackShownFor(std::chrono::milliseconds duration) { m_backTimer.setInterval(duration); }

private:
    void showLine(const QString& text, const QColor& background);

    QTimer m_backTimer;
    // The loss was told while signed out.
    bool m_signedOutLoss = false;
    bool m_showsBack = false;
};

} // namespace qv
