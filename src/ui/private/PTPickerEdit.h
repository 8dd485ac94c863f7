#pragma once

#include <QDateTimeEdit>

namespace qv {

// The start time and day of the creation form, drawn in the form's own look: a white rounded field
// with its two step arrows. On a time, the minutes step by quarter hours within the day and a typed
// time settles on a quarter once the editing ends; while the user types, nothing moves.
class PTPickerEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit PTPickerEdit(QWidget* parent = nullptr);

    void stepBy(int steps) override;
    // The next quarter hour steps away, from a time that may sit between two.
    static QDateTime quarterStep(const QDateTime& from, int steps);

protected:
    // A full hour's minutes step down too: the hour before is a quarter away.
    StepEnabled stepEnabled() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool canStepTo(const QDateTime& next) const;
};

} // namespace qv
