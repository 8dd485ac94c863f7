#pragma once

#include <QObject>

#include <functional>

namespace qv {

// Watches the whole application for the user's own input: presses, keys, the wheel and touches
// as the window system delivers them, in any window. Events that code sends are not the user's.
class UserInputFilter : public QObject {
    Q_OBJECT
public:
    explicit UserInputFilter(std::function<void()> onInput, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onInput;
};

} // namespace qv
