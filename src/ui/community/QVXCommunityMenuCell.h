#pragma once

#include "ui/kit/AttributedText.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class AttributedLabel;

// One row of the community menu: a styled text, the forward arrow on the rows that open a list,
// and a plain fill when the row is the one chosen.
class QVXCommunityMenuCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXCommunityMenuCell(QWidget* parent = nullptr);

    void setText(const AttributedText& text);
    const AttributedText& text() const;
    void setArrow(const QPixmap& arrow);
    bool hasArrow() const;
    QColor background() const { return m_background; }
    void setBackground(const QColor& color);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AttributedLabel* m_label;
    QLabel* m_arrow;
    QColor m_background = Qt::transparent;
};

} // namespace qv
