/*
 * Declares the rounded bubble widget that paints itself in one settable colour, white at first.
 */
#pragma once

#include "ui/chat/RoundedView.h"

#include <QColor>

namespace qv {

// The coloured bubble behind a message.
class QVXMessageBackgroundView : public RoundedView {
    Q_OBJECT
public:
    explicit QVXMessageBackgroundView(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // Only stores the colour; the caller must call update() for a repaint.
    void setColor(const QColor& color) { m_color = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::white;
};

} // namespace qv
