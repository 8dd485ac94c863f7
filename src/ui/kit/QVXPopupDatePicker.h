#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;

namespace qv {

// A popover with a calendar. Its properties are set before it is shown; the handler hears the first
// change only, so each use creates a new popup.
class QVXPopupDatePicker : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(QCalendarWidget* datePicker)>;

    explicit QVXPopupDatePicker(QWidget* parent = nullptr);

    // The earliest date when no minimum is set: 1 January 1900, 00:00 UTC.
    static QDateTime defaultMinDate();

    std::optional<QDateTime> pickerDateValue() const { return m_pickerDateValue; }
    void setPickerDateValue(const std::optional<QDateTime>& date) { m_pickerDateValue = date; }
    std::optional<QDateTime> minDate() const { return m_minDate; }
    void setMinDate(const std::optional<QDateTime>& date) { m_minDate = date; }
    std::optional<QDateTime> maxDate() const { return m_maxDate; }
    void setMaxDate(const std::optional<QDateTime>& date) { m_maxDate = date; }
    Handler handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Built on first need from the properties above.
    QCalendarWidget* datePicker();
    void loadViewIfNeeded();
    // The picked day at 00:00 UTC.
    QDateTime dateValue();

    void datePickerModified();

protected:
    // Loads when polished, so that the picker is there before the popup is measured and shown.
    bool event(QEvent* event) override;

private:
    QCalendarWidget* m_datePicker = nullptr;
    std::optional<QDateTime> m_pickerDateValue;
    std::optional<QDateTime> m_minDate;
    std::optional<QDateTime> m_maxDate;
    Handler m_handler;
    bool m_handlerCalled = false;
};

} // namespace qv
