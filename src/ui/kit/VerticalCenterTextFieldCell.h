#pragma once

#include <QLabel>

namespace qv {

// A label whose text is drawn as one block centred both ways in the label, neither wrapped nor
// truncated; the alignment only lines up the lines inside the block. Nothing else is drawn.
class VerticalCenterTextFieldCell : public QLabel {
    Q_OBJECT
public:
    explicit VerticalCenterTextFieldCell(const QString& text = QString(), QWidget* parent = nullptr);

    // The rectangle of a text block of the given size in a frame of the given size.
    static QRectF centeredTextRect(const QSizeF& frame, const QSizeF& text);
    // The natural size of the label's text in its font.
    QSizeF textSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qv
