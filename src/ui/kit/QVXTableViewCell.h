#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace qv {

// Base of the list cells: a thin separator along the row's top edge, or, when selected, an arrow
// or a coloured background. Created with the look every list shares: a full-width outline-grey line.
class QVXTableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Look { Arrow, Background, Separator, Nothing };

    explicit QVXTableViewCell(QWidget* parent = nullptr);

    bool enableSelectionArrow() const { return m_enableSelectionArrow; }
    void setEnableSelectionArrow(bool on);
    bool coloredBackground() const { return m_coloredBackground; }
    void setColoredBackground(bool on);
    std::optional<QColor> selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const std::optional<QColor>& color);
    QColor separatorLineColor() const { return m_separatorLineColor; }
    void setSeparatorLineColor(const QColor& color);
    float separatorRatio() const { return m_separatorRatio; }
    void setSeparatorRatio(float ratio);
    float separatorEndRatio() const { return m_separatorEndRatio; }
    void setSeparatorEndRatio(float ratio);
    // Not 0: the line starts this many points from the left edge and runs to the right edge.
    float separatorFixedRatio() const { return m_separatorFixedRatio; }
    void setSeparatorFixedRatio(float inset);
    QWidget* tableview() const { return m_tableview; }
    void setTableview(QWidget* table) { m_tableview = table; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool on);
    bool isHighlighted() const { return m_isHighlighted; }
    void setIsHighlighted(bool on);
    bool dontDrawSeparator() const { return m_dontDrawSeparator; }
    void setDontDrawSeparator(bool on);

    Look look() const;
    // The separator in the cell's coordinates.
    QRectF separatorRect() const;
    // A bar with an arrow point on the right, as deep as half the height.
    static QPainterPath arrowPath(const QSizeF& size);

    QSize sizeHint() const override { return {300, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_enableSelectionArrow = false;
    bool m_coloredBackground = false;
    std::optional<QColor> m_selectionColor;
    QColor m_separatorLineColor;
    float m_separatorRatio = 0;
    float m_separatorEndRatio = 1.0f;
    float m_separatorFixedRatio = 0;
    QPointer<QWidget> m_tableview;
    bool m_isSelected = false;
    bool m_isHighlighted = false;
    bool m_dontDrawSeparator = false;
};

} // namespace qv
