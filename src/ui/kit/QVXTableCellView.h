#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qv {

// Base of the simpler list cells: a thin separator along the row's bottom edge from a left margin,
// and a text colour that the table sets when the row is selected.
class QVXTableCellView : public QWidget {
    Q_OBJECT
public:
    explicit QVXTableCellView(QWidget* parent = nullptr);

    std::optional<QColor> txtColor() const { return m_txtColor; }
    // Subclasses recolour their texts here.
    virtual void setTxtColor(const std::optional<QColor>& color);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    bool drawSeparator() const { return m_drawSeparator; }
    void setDrawSeparator(bool on);
    qreal marginLeft() const { return m_marginLeft; }
    void setMarginLeft(qreal margin);

    // The separator in the cell's coordinates; empty when none is drawn.
    QRectF separatorRect() const;

    QSize sizeHint() const override { return {300, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_txtColor;
    QColor m_separatorColor;
    bool m_drawSeparator = true;
    qreal m_marginLeft = 0;
};

} // namespace qv
