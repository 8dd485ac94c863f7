#pragma once

#include <QColor>
#include <QWidget>

namespace qv {

// A coloured veil that swallows every click and wheel turn over it.
class ClickVeil : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    ClickVeil(const QColor& color, qreal opacity, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    QSize sizeHint() const override { return {100, 100}; }

Q_SIGNALS:
    // A press on the veil: whoever laid it may take it as a click outside what it covers.
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QColor m_color;
    qreal m_opacity;
};

} // namespace qv
