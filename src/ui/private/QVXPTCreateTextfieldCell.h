#pragma once

#include "ui/private/QVXPTCreateCell.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace qv {

// A one-line row of the creation form: typed text, a list of choices, a time or a date.
class QVXPTCreateTextfieldCell : public QVXPTCreateCell {
    Q_OBJECT
public:
    explicit QVXPTCreateTextfieldCell(QWidget* parent = nullptr);

    void updateDisplay() override;
    // Opens the list of a choice row; other rows do nothing.
    void openChoices();
    // Takes the picked choice, time or date into the row, then runs the row's rules.
    void commitValue();
    // The zone beside a time picker follows the start day, which may be in another season.
    void updateTimezone();
    QLabel* timezoneLabel() const { return m_timezoneLabel; }

    QLineEdit* inputTF() const { return m_input; }
    QComboBox* comboBox() const { return m_combo; }
    QDateTimeEdit* picker() const { return m_picker; }
    QPushButton* btnValid() const { return m_btnValid; }
    QLabel* label() const { return m_label; }

private:
    void textChanged();
    void pickerChanged();
    void askPassword();

    QLabel* m_label = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_input = nullptr;
    QComboBox* m_combo = nullptr;
    QDateTimeEdit* m_picker = nullptr;
    QLabel* m_timezoneLabel = nullptr;
    QPushButton* m_btnValid = nullptr;
    bool m_snapping = false;
};

} // namespace qv
