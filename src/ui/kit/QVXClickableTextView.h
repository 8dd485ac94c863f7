#pragma once

#include <QTextEdit>

#include <functional>

namespace qv {

// A text view that also tells its owner about each mouse press, after its own handling (selection,
// links) has run.
class QVXClickableTextView : public QTextEdit {
    Q_OBJECT
public:
    using ClickHandler = std::function<void()>;

    explicit QVXClickableTextView(QWidget* parent = nullptr);

    const ClickHandler& clickHandler() const { return m_clickHandler; }
    void setClickHandler(ClickHandler handler) { m_clickHandler = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ClickHandler m_clickHandler;
};

} // namespace qv
