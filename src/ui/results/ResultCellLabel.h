#pragma once

#include "ui/kit/AttributedText.h"

#include <QColor>
#include <QWidget>

namespace qv {

// The one-line styled text of a result table cell: centred on its natural width, never wrapped; a
// text wider than the column is cut at the column's edges.
class ResultCellLabel : public QWidget {
    Q_OBJECT
public:
    explicit ResultCellLabel(QWidget* parent = nullptr);

    void setAttributedText(const AttributedText& text);
    // Plain text in the label's font and colour.
    void setText(const QString& text);
    QString text() const { return m_text.text(); }
    void setTextColor(const QColor& color) { m_color = color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {10, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
    QColor m_color;
};

} // namespace qv
