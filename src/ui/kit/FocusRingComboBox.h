#pragma once

#include <QComboBox>

#include <functional>

namespace qv {

// Combo box that shows its focus on the FocusRingView it sits in; there it leaves the border to
// the container.
class FocusRingComboBox : public QComboBox {
    Q_OBJECT
public:
    using Handler = std::function<void(FocusRingComboBox*)>;

    explicit FocusRingComboBox(QWidget* parent = nullptr);

    Handler firstResponderHandler() const { return m_firstResponderHandler; }
    void setFirstResponderHandler(Handler handler) { m_firstResponderHandler = std::move(handler); }

    // Runs the handler, then takes the focus; the handler runs even when the focus is refused.
    bool becomeFirstResponder();
    virtual void updateFocusRing(bool focused);
    bool isEditableOrSelectable() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Handler m_firstResponderHandler;
    bool m_becoming = false;
};

} // namespace qv
