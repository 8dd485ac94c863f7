#pragma once

#include <QObject>

class QAbstractScrollArea;
class QWidget;

namespace qv {

// In a form that scrolls, the wheel over a spin box, a date or time field or a combo box scrolls the
// form unless that field has the focus: a user who only scrolls past it changes nothing.
class FormWheelGuard : public QObject {
    Q_OBJECT
public:
    // Lives as long as the field; the wheel goes to the nearest scroll area around it.
    static FormWheelGuard* install(QWidget* field);

    // The scroll area whose content holds `widget`; null when there is none.
    static QAbstractScrollArea* enclosingScrollArea(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FormWheelGuard(QWidget* field);
};

} // namespace qv
