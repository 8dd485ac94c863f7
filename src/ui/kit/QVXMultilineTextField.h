#pragma once

#include <QLabel>

#include <functional>

namespace qv {

// A text that wraps to the width it gets and can act as a link.
class QVXMultilineTextField : public QLabel {
    Q_OBJECT
public:
    explicit QVXMultilineTextField(QWidget* parent = nullptr);

    std::function<void()> clickHandler() const { return m_clickHandler; }
    void setClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }
    // The width the lines wrap at: the field's width less the 2-point inset on each side.
    int preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_clickHandler;
    bool m_insideDeepCall = false;
    int m_preferredMaxLayoutWidth = 0;
};

} // namespace qv
