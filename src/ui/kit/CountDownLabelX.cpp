/*
 * Shows the time left until an end date and refreshes it from a timer. Each tick either rebuilds
 * the text through updateText() and dateString(), or, once the date has passed, stops the timer,
 * shows the expired text and tells the delegate. The setters just store values, so set the date
 * and display type before start().
 */
#include "ui/kit/CountDownLabelX.h"

#include "model/LocaleText.h"
#include "model/QVHelper.h"
#include "model/TimeComponents.h"
#include "platform/Clock.h"
#include "platform/Localization.h"

#include <QEvent>

namespace qv {

namespace {

QString format(const char* pattern, const QVariantList& args) {
    return Localization::format(QString::fromLatin1(pattern), args);
}

} // namespace

CountDownLabelX::CountDownLabelX(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CountDownLabelX::timerTick);
}

CountDownDelegate* CountDownLabelX::countDownDelegate() const {
    // The guard turns null when a QObject delegate is destroyed, while m_delegate would still hold
    // the old address. A delegate of another kind has no guard and must be cleared by its owner
    // before it goes.
    if (m_delegateIsObject && !m_delegateGuard)
        return nullptr;
    return m_delegate;
}

void CountDownLabelX::setCountDownDelegate(CountDownDelegate* delegate) {
    m_delegate = delegate;
    // CountDownDelegate does not derive from QObject, so a cross-cast finds out whether this one
    // can be guarded.
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = object != nullptr;
    m_delegateGuard = object;
}

void CountDownLabelX::start() {
    // Shows the text without waiting for the first tick; a date already past is noticed one
    // interval later.
    updateText();
    stop();
    m_timer.start();
}

void CountDownLabelX::stop() {
    m_timer.stop();
}

bool CountDownLabelX::event(QEvent* event) {
    // Taken out of its window: nobody sees it any more, and its delegate must not hear from it.
    if (event->type() == QEvent::ParentChange && !parentWidget())
        stop();
    return QLabel::event(event);
}

QString CountDownLabelX::dateString() const {
    const QDateTime reference = Clock::serverNow();
    if (m_displayType == 3) {
        const TimeComponents c = TimeComponents::between(reference, m_endDate, true);
        return LocaleText::abbreviatedDuration(c).value_or(QString());
    }
    // Whole days: a month and ten days left reads 40 days.
    const TimeComponents c = TimeComponents::between(reference, m_endDate, false);
    const QString clock = format("%02ld:%02ld:%02ld", {c.hours, c.minutes, c.seconds});
    switch (m_displayType) {
    case 0:
        // With 1 day and 5 hours left this shows the day count alone; the clock takes over below
        // one day.
        return c.days >= 1 ? LN(c.days, QStringLiteral("day"), QStringLiteral("days")) : clock;
    case 1:
        if (c.days < 1)
            return clock;
        return format("%02ld %@ %02ld:%02ld:%02ld",
                      {c.days,
                       Localization::shared().noun(c.days, QStringLiteral("day"), QStringLiteral("days")),
                       c.hours, c.minutes, c.seconds});
    case 2:
        return c.days >= 1 ? m_endDate.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")) : clock;
    case 4:
        // With 65 seconds left this shows 5, as the full minute is not counted in.
        return format("%ld", {c.seconds});
    default:
        return QString();
    }
}

QString CountDownLabelX::framed(const QString& middle) const {
    return m_prefix.value_or(QString()) + middle + m_suffix.value_or(QString());
}

void CountDownLabelX::updateText() {
    // Fixed text still gets the prefix and suffix, but the pattern is not applied to it.
    if (m_fixedText) {
        setText(framed(*m_fixedText));
        return;
    }
    const QString remaining = dateString();
    if (m_prefix || m_suffix)
        setText(framed(remaining));
    else if (m_textPattern)
        setText(Localization::format(*m_textPattern, {remaining}));
    else
        setText(remaining);
}

void CountDownLabelX::timerTick() {
    if (!QVHelper::dateHasPassed(m_endDate, true)) {
        updateText();
        return;
    }
    // Stopping comes before the delegate call, so a delegate that sets a new date and calls
    // start() keeps its timer running.
    stop();
    setText(L(QStringLiteral("expired")));
    if (CountDownDelegate* delegate = countDownDelegate())
        delegate->countDownExpired();
}

} // namespace qv
