#pragma once

#include <QTextEdit>

#include <optional>

namespace qv {

// A multi-line text view that may show a hint in place of content; the first press while it still
// shows exactly the hint erases it.
class QVXDescrTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit QVXDescrTextView(QWidget* parent = nullptr);

    std::optional<QString> descr() const { return m_descr; }
    void setDescr(std::optional<QString> descr) { m_descr = std::move(descr); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<QString> m_descr;
};

} // namespace qv
