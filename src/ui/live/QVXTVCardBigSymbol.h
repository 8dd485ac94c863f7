#pragma once

#include "ui/live/QVXTVCardSymbolBase.h"

#include <QRectF>

class QLabel;

namespace qv {

// A miniature card face: the rank and suit in the top-left and bottom-right corners, a dark veil
// once the card is played, and a mask that can leave only the top-left part visible where cards
// overlap.
class QVXTVCardBigSymbol : public QVXTVCardSymbolBase {
    Q_OBJECT
public:
    explicit QVXTVCardBigSymbol(QWidget* parent = nullptr);

    void showCard(const CardPtr& card) override;
    void markPlayed(const QColor& color) override;
    void unmarkPlayed() override;
    void setMasked(bool on, double widthFraction, double heightFraction) override;

    static QColor red();
    static constexpr double kCornerRadius = 5;

    QLabel* topLabel() const { return m_topLabel; }
    QLabel* bottomLabel() const { return m_bottomLabel; }
    QLabel* topSymbol() const { return m_topSymbol; }
    QLabel* bottomSymbol() const { return m_bottomSymbol; }
    QWidget* overlayView() const { return m_overlay; }
    QColor borderColor() const { return m_borderColor; }
    // The visible part in widget terms; none while unmasked.
    std::optional<QRectF> visibleRect() const { return m_visible; }

    QSize sizeHint() const override { return {60, 98}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMask();

    QLabel* m_topLabel = nullptr;
    QLabel* m_bottomLabel = nullptr;
    QLabel* m_topSymbol = nullptr;
    QLabel* m_bottomSymbol = nullptr;
    QWidget* m_overlay = nullptr;
    QColor m_borderColor;
    std::optional<QRectF> m_visible;
    double m_maskWidth = 1;
    double m_maskHeight = 1;
    bool m_masked = false;
};

} // namespace qv
