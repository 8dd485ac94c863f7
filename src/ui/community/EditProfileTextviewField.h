#pragma once

#include "ui/kit/QVXEditProfileField.h"

#include <optional>

namespace qv {

class FocusRingTextView;

// The "About me" row: a centred multi-line text of at most 256 characters, in which Return and Tab
// move the focus on. Each accepted edit marks the profile to be saved; the end of editing saves it.
class EditProfileTextviewField : public QVXEditProfileField {
    Q_OBJECT
public:
    explicit EditProfileTextviewField(QWidget* parent = nullptr);

    FocusRingTextView* textView() const { return m_textView; }
    void showText(const std::optional<QString>& text);
    void saveOnEndEditing();

    QSize sizeHint() const override { return {360, 110}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRingTextView* m_textView = nullptr;
};

} // namespace qv
