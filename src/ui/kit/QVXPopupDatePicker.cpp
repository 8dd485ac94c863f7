/*
 * Wraps a calendar that is built once, on first need, from the properties stored until then.
 * Polishing the popup or asking for the picker or its date triggers the build, and later property
 * changes don't reach the calendar.
 */
#include "ui/kit/QVXPopupDatePicker.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QVBoxLayout>

namespace qv {

QVXPopupDatePicker::QVXPopupDatePicker(QWidget* parent)
    : QWidget(parent) {}

QDateTime QVXPopupDatePicker::defaultMinDate() {
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
}

QCalendarWidget* QVXPopupDatePicker::datePicker() {
    loadViewIfNeeded();
    return m_datePicker;
}

void QVXPopupDatePicker::loadViewIfNeeded() {
    if (m_datePicker)
        return;
    m_datePicker = new QCalendarWidget(this);
    m_datePicker->setGridVisible(false);
    m_datePicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_datePicker);
    // The limits go in before the selection, so the date meets the final range. Days are taken in
    // UTC: 00:30 on 1 May at UTC+2 counts as 30 April.
    m_datePicker->setMinimumDate(m_minDate.value_or(defaultMinDate()).toUTC().date());
    if (m_maxDate)
        m_datePicker->setMaximumDate(m_maxDate->toUTC().date());
    if (m_pickerDateValue)
        m_datePicker->setSelectedDate(m_pickerDateValue->toUTC().date());
    // Connected last: setting up the picker is not a change.
    connect(m_datePicker, &QCalendarWidget::selectionChanged, this, &QVXPopupDatePicker::datePickerModified);
}

QDateTime QVXPopupDatePicker::dateValue() {
    return QDateTime(datePicker()->selectedDate(), QTime(0, 0), Qt::UTC);
}

void QVXPopupDatePicker::datePickerModified() {
    if (m_handlerCalled)
        return;
    // Set before the handler runs, so a selection changed inside the handler doesn't call it
    // again. It is set even when there is no handler.
    m_handlerCalled = true;
    if (m_handler)
        m_handler(m_datePicker);
}

bool QVXPopupDatePicker::event(QEvent* event) {
    if (event->type() == QEvent::Polish)
        loadViewIfNeeded();
    return QWidget::event(event);
}

} // namespace qv
