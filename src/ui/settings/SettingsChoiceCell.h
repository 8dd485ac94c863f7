#pragma once

#include "ui/settings/SettingsRowCell.h"

#include <functional>

class QPushButton;

namespace qv {

// A settings row whose value is chosen in a popover: a title and a framed button showing the value.
// The button and a click on the row both open the choice.
class SettingsChoiceCell : public SettingsRowCell {
    Q_OBJECT
public:
    SettingsChoiceCell(const QString& title, const QString& value,
                       std::function<void(QWidget* sender)> opener, QWidget* parent = nullptr);

    void setValueText(const QString& value);
    QString valueText() const { return m_value; }
    QPushButton* choiceButton() const { return m_button; }
    void open();

    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showValue();
    QString buttonText(int width) const;

    QPushButton* m_button;
    QString m_value;
    QSize m_buttonFrame;
    std::function<void(QWidget*)> m_opener;
};

} // namespace qv
