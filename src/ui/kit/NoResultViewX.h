#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace qv {

// The placeholder of an empty list: one centred line of white text that wraps within the view.
class NoResultViewX : public QWidget {
    Q_OBJECT
public:
    // Takes the frame's size at (0, 0), whatever origin is given.
    explicit NoResultViewX(const QRect& frame, QWidget* parent = nullptr);
    explicit NoResultViewX(QWidget* parent = nullptr);

    // Owners write and recolour the text here.
    QLabel* message() const { return m_message; }
    // Kept for the owners; it recolours nothing.
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    QSize sizeHint() const override;

private:
    QLabel* m_message = nullptr;
    QColor m_color;
};

} // namespace qv
