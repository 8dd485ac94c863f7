#pragma once

#include "ui/kit/CountDownDelegate.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace qv {

// A label counting down to an end date on the game server's clock, once a second, and telling its
// delegate when the date has passed. Display types: 0 days or H:M:S; 1 days with H:M:S; 2 the end
// date or H:M:S; 3 the locale's short units; 4 the seconds field alone.
class CountDownLabelX : public QLabel {
    Q_OBJECT
public:
    explicit CountDownLabelX(QWidget* parent = nullptr);

    // Not owned; a delegate that is a QObject is forgotten when it goes.
    CountDownDelegate* countDownDelegate() const;
    void setCountDownDelegate(CountDownDelegate* delegate);

    QDateTime endDate() const { return m_endDate; }
    void setEndDate(const QDateTime& date) { m_endDate = date; }
    std::optional<QString> prefix() const { return m_prefix; }
    void setPrefix(const std::optional<QString>& prefix) { m_prefix = prefix; }
    std::optional<QString> suffix() const { return m_suffix; }
    void setSuffix(const std::optional<QString>& suffix) { m_suffix = suffix; }
    // Shown in place of the count-down while set; the end still turns it into "expired".
    std::optional<QString> fixedText() const { return m_fixedText; }
    void setFixedText(const std::optional<QString>& text) { m_fixedText = text; }
    // One "%@" taking the count-down, used when there is neither prefix nor suffix.
    std::optional<QString> textPattern() const { return m_textPattern; }
    void setTextPattern(const std::optional<QString>& pattern) { m_textPattern = pattern; }
    qint64 displayType() const { return m_displayType; }
    void setDisplayType(qint64 type) { m_displayType = type; }

    // Property changes show from the next updateText.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    void updateText();
    void timerTick();
    QString dateString() const;

    int tickIntervalMs() const { return m_timer.interval(); }
    void setTickIntervalMs(int ms) { m_timer.setInterval(ms); }

protected:
    bool event(QEvent* event) override;

private:
    QString framed(const QString& middle) const;

    QTimer m_timer;
    CountDownDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    QDateTime m_endDate;
    std::optional<QString> m_prefix;
    std::optional<QString> m_suffix;
    std::optional<QString> m_fixedText;
    std::optional<QString> m_textPattern;
    qint64 m_displayType = 0;
};

} // namespace qv
