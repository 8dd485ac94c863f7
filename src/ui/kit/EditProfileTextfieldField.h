#pragma once

#include "ui/kit/QVXEditProfileField.h"

#include <optional>

class QAction;

namespace qv {

class FocusRingTextfield;

// A single-line row: text kept within its host's limit, a floating title, a fixed mask for the
// password, and a country shown as its flag and name. The end of editing saves the profile.
class EditProfileTextfieldField : public QVXEditProfileField {
    Q_OBJECT
public:
    explicit EditProfileTextfieldField(QWidget* parent = nullptr);

    FocusRingTextfield* textfield() const { return m_textfield; }
    bool hideText() const { return m_hideText; }
    void setHideText(bool on) { m_hideText = on; }
    const std::optional<QString>& titleString() const { return m_titleString; }
    // Also the placeholder of the empty field; none changes nothing.
    void setTitleString(const std::optional<QString>& title);

    void showValue(const std::optional<QString>& value);
    void showCountry(const std::optional<QString>& code);
    // The flag shown before the country's name, if any.
    bool showsFlag() const;

    void textDidChange();
    void saveOnEndEditing();

private:
    FocusRingTextfield* m_textfield = nullptr;
    QAction* m_flag = nullptr;
    bool m_hideText = false;
    std::optional<QString> m_titleString;
};

} // namespace qv
