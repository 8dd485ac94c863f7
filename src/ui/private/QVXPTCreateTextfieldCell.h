#pragma once

#include "ui/private/QVXPTCreateCell.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace qv {

// A one-line row of the creation form: typed text, a list of choices, a time or a date.
class QVXPTCreateTextfieldCell : public QVXPTCreateCell {
    Q_OBJECT
public:
    explicit QVXPTCreateTextfieldCell(QWidget* parent = nullptr);

    void updateDisplay() override;
    // Opens the list of a choice row, inside the window; other rows do nothing.
    void openChoices();
    // Takes the picked choice, time or date into the row, then runs the row's rules. A time or
    // date is taken as soon as the picker shows it.
    void commitValue();
    // The zone beside a time picker follows the start day, which may be in another season.
    void updateTimezone();
    QLabel* timezoneLabel() const { return m_timezoneLabel; }

    QLineEdit* inputTF() const { return m_input; }
    QComboBox* comboBox() const { return m_combo; }
    QDateTimeEdit* picker() const { return m_picker; }
    QLabel* label() const { return m_label; }

private:
    void textChanged();
    void storeName(const QString& trimmed);
    void dropRefusedCharacters();
    void pickerChanged();
    void askPassword();
    // The list drops below the row, or above it when the window ends first, and never leaves
    // the window.
    void placeChoices();

    QLabel* m_label = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_input = nullptr;
    QComboBox* m_combo = nullptr;
    QDateTimeEdit* m_picker = nullptr;
    QLabel* m_timezoneLabel = nullptr;
};

} // namespace qv
