#pragma once

#include <QComboBox>

#include <functional>

namespace qv {

// A combo box that says when its list closes, whichever way it closes.
class LiveLanguageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LiveLanguageComboBox(QWidget* parent = nullptr);

    void setWillDismiss(std::function<void()> willDismiss) { m_willDismiss = std::move(willDismiss); }
    void hidePopup() override;

private:
    std::function<void()> m_willDismiss;
};

} // namespace qv
