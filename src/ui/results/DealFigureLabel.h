#pragma once

#include "ui/kit/AttributedText.h"

#include <QWidget>

namespace qv {

// One centred styled line of the result boxes (a result with its unit, a rank), elided at the
// right when too wide.
class DealFigureLabel : public QWidget {
    Q_OBJECT
public:
    explicit DealFigureLabel(QWidget* parent = nullptr);

    void setAttributedText(const AttributedText& text);
    // Plain text in the label's font and colour.
    void setText(const QString& text);
    const AttributedText& attributedText() const { return m_text; }
    QString text() const { return m_text.text(); }
    void setTextColor(const QColor& color) { m_color = color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
    QColor m_color;
};

} // namespace qv
