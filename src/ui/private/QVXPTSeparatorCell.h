#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qv {

// An empty spacer row holding a framed band.
class QVXPTSeparatorCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXPTSeparatorCell(QWidget* parent = nullptr);

    const std::optional<QColor>& bgColor() const { return m_bgColor; }
    // Paints the band in that colour; none keeps the light background.
    void setBgColor(const std::optional<QColor>& color);
    QWidget* separator() const { return m_separator; }

    QSize sizeHint() const override { return {600, 10}; }

private:
    QWidget* m_separator;
    std::optional<QColor> m_bgColor;
};

} // namespace qv
