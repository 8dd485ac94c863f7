#pragma once

#include <QColor>
#include <QLabel>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QTimer;

namespace qv {

// A text that flashes half-transparent for a moment when clicked and calls its handler.
class QVXClickableTextField : public QLabel {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QVXClickableTextField*)>;

    explicit QVXClickableTextField(QWidget* parent = nullptr);

    // YES underlines the text in its colour; NO changes nothing. Not stored: reads NO.
    bool underline() const { return false; }
    void setUnderline(bool on);
    std::optional<QColor> bgColor() const { return m_bgColor; }
    void setBgColor(std::optional<QColor> color);
    ClickHandler clickHandler() const { return m_clickHandler; }
    void setClickHandler(ClickHandler handler) { m_clickHandler = std::move(handler); }

    qreal alphaValue() const;
    bool isFlashing() const;
    int flashInterval() const { return m_flashInterval; }
    void setFlashInterval(int msec);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void handleTimer();

    std::optional<QColor> m_bgColor;
    ClickHandler m_clickHandler;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QTimer* m_flash = nullptr;
    int m_flashInterval = 200;
};

} // namespace qv
