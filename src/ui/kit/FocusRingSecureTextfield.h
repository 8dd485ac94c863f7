#pragma once

#include <QLineEdit>

namespace qv {

// Password field that shows its focus on the FocusRingView it sits in.
class FocusRingSecureTextfield : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusRingSecureTextfield(QWidget* parent = nullptr);

    bool becomeFirstResponder();
    virtual void updateFocusRing(bool focused);
    bool isEditableOrSelectable() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qv
