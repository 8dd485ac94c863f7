#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace qv {

// The card behind a mode: the page colour with a white text panel right of the icon band, a
// darker edge along the bottom and a shadow. A press anywhere on it runs the card's action.
class QVXGameModeBackground : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconBand = 120;
    static constexpr qreal kRadius = 20;
    static constexpr int kEdge = 3;
    // Room left below the card for its shadow.
    static constexpr int kShadowRoom = 7;

    explicit QVXGameModeBackground(QWidget* parent = nullptr);

    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color);
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    bool hasHandler() const { return bool(m_handler); }

    QSize sizeHint() const override { return {520, 145}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_bgColor;
    std::function<void()> m_handler;
};

} // namespace qv
