#pragma once

#include <QLineEdit>

#include <functional>

namespace qv {

// The team name field: taking the focus first runs the screen's handler.
class TeamEditTitleTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TeamEditTitleTextField(QWidget* parent = nullptr)
        : QLineEdit(parent) {}

    void setClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }

protected:
    void focusInEvent(QFocusEvent* event) override {
        if (m_clickHandler)
            m_clickHandler();
        QLineEdit::focusInEvent(event);
    }

private:
    std::function<void()> m_clickHandler;
};

} // namespace qv
