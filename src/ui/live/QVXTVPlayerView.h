#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace qv {

// A filled plate with square top corners and rounded bottom ones; its children are clipped to it.
class QVXTVPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit QVXTVPlayerView(QWidget* parent = nullptr);

    static constexpr double kRadius = 5;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The plate's outline in widget terms.
    static QPainterPath outline(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_color = Qt::white;
};

} // namespace qv
