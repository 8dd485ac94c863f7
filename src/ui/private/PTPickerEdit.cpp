/*
 * Edits a time or a date, moving the minutes in quarter-hour steps and painting the field itself.
 * quarterStep() computes the target and canStepTo() judges it; stepBy() and stepEnabled() both go
 * through this pair, so what is offered matches what is done. Other sections keep Qt's own
 * stepping.
 */
#include "ui/private/PTPickerEdit.h"

#include "private/PTCreateForm.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSpinBox>

namespace qv {

PTPickerEdit::PTPickerEdit(QWidget* parent)
    : QDateTimeEdit(parent) {
    connect(this, &QDateTimeEdit::editingFinished, this, [this] {
        // A date format shows no minutes, so a day picker isn't snapped.
        if (displayedSections() & MinuteSection)
            setDateTime(PTCreateForm::snapToQuarterHour(dateTime(), false));
    });
}

// From 10:07, one step up gives 10:15, one down 10:00 and two down 9:45. From 10:00, one down
// gives 9:45.
QDateTime PTPickerEdit::quarterStep(const QDateTime& from, int steps) {
    const QTime time = from.time();
    const int offQuarter = time.minute() % 15;
    QDateTime quarter = from;
    quarter.setTime(QTime(time.hour(), time.minute() - offQuarter, time.second()));
    // Between two quarters, the first step down lands on the lower one.
    if (offQuarter != 0 && steps < 0)
        ++steps;
    return quarter.addSecs(qint64(steps) * 15 * 60);
}

void PTPickerEdit::stepBy(int steps) {
    if (currentSection() != MinuteSection) {
        QDateTimeEdit::stepBy(steps);
        return;
    }
    // A step that leaves the day or the range is dropped whole, not cut to the nearest limit.
    const QDateTime next = quarterStep(dateTime(), steps);
    if (canStepTo(next))
        setDateTime(next);
}

bool PTPickerEdit::canStepTo(const QDateTime& next) const {
    // Only the time of day is shown and taken: a step past midnight would be clamped to 23:59.
    return next.date() == dateTime().date() && next >= minimumDateTime() && next <= maximumDateTime();
}

QAbstractSpinBox::StepEnabled PTPickerEdit::stepEnabled() const {
    if (currentSection() != MinuteSection)
        return QDateTimeEdit::stepEnabled();
    StepEnabled enabled = StepNone;
    if (canStepTo(quarterStep(dateTime(), -1)))
        enabled |= StepDownEnabled;
    if (canStepTo(quarterStep(dateTime(), 1)))
        enabled |= StepUpEnabled;
    return enabled;
}

// The base class isn't called: the frame and arrows are drawn here, while the text comes from the
// line edit, a child widget that paints itself.
void PTPickerEdit::paintEvent(QPaintEvent*) {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = *UIDefs::colorForCategory(15, false);
    p.setPen(QPen(hasFocus() ? accent : QVColors::outlineGrey(), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const auto chevron = [&](QStyle::SubControl part, bool up, bool enabled) {
        // The arrows go where the style puts the buttons, which is also where the base class looks
        // for clicks.
        const QRectF box = style()->subControlRect(QStyle::CC_SpinBox, &option, part, this);
        const QPointF c = box.center();
        QPainterPath path;
        path.moveTo(c + QPointF(-4, up ? 2 : -2));
        path.lineTo(c + QPointF(0, up ? -2 : 2));
        path.lineTo(c + QPointF(4, up ? 2 : -2));
        p.setPen(QPen(enabled ? QVColors::textOnBackground() : QVColors::outlineGrey(), 1.5, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    chevron(QStyle::SC_SpinBoxUp, true, option.stepEnabled & StepUpEnabled);
    chevron(QStyle::SC_SpinBoxDown, false, option.stepEnabled & StepDownEnabled);
}

} // namespace qv
