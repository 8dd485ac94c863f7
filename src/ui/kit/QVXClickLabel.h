#pragma once

#include <QLabel>

#include <functional>

namespace qv {

// A label that calls its handler when pressed.
class QVXClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit QVXClickLabel(QWidget* parent = nullptr);

    std::function<void()> clickHandler() const { return m_clickHandler; }
    void setClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_clickHandler;
};

} // namespace qv
