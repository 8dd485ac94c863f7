#pragma once

#include <QLabel>

namespace qv {

// A label drawn as usual (frame, background, alignment across, wrapping) except that its text
// sits in the middle of its height instead of at the top.
class VerticalCenteredTextFieldCell : public QLabel {
    Q_OBJECT
public:
    explicit VerticalCenteredTextFieldCell(const QString& text = QString(), QWidget* parent = nullptr);

    // titleRect moved down so that a text of the given height is centred in bounds; it shrinks by as
    // much as it moved.
    static QRectF centeredTitleRect(const QRectF& bounds, const QRectF& titleRect, qreal textHeight);
    QRectF titleRectForBounds(const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textFlags() const;
};

} // namespace qv
