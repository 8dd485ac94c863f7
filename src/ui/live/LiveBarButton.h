#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

#include <optional>

namespace qv {

// A flat tab button of the live bar: a filled background, an optional 1-point border, an optional
// picture before or after the title, and an overall opacity (dimmed while disabled).
class LiveBarButton : public QPushButton {
    Q_OBJECT
public:
    explicit LiveBarButton(QWidget* parent = nullptr);

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha);
    void setBorderColor(const std::optional<QColor>& color);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    QPixmap image() const { return m_image; }
    // trailing puts the picture after the title.
    void setImage(const QPixmap& image, bool trailing = false);

    // The title as drawn at the button's width: smaller than the button's font, down to
    // kSmallestTitlePixels, before it elides.
    static constexpr int kSmallestTitlePixels = 10;
    QFont titleFont() const;
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int titleRoom() const;

    QColor m_background;
    double m_alpha = 1.0;
    std::optional<QColor> m_border;
    QColor m_titleColor = Qt::white;
    QPixmap m_image;
    bool m_imageTrailing = false;
};

} // namespace qv
