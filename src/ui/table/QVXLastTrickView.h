#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <array>

class QGraphicsScene;
class QGraphicsView;
class QLabel;

namespace qv {

class CardView;

// The four cards of the last trick, small and crossed, under the title "Last Trick". The owner
// chooses the cards, their visibility and tags (index = screen position: 0 top, 1 right, 2 bottom,
// 3 left), then sorts the scene by tag.
class QVXLastTrickView : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        QRectF title; // y up
        std::array<QPointF, 4> centres;
        std::array<qreal, 4> angles;
        QSizeF cardSize;
    };

    explicit QVXLastTrickView(QWidget* parent = nullptr);

    // Where everything goes in bounds of that size, in the view's y-up space. A short box gives the
    // title no more than leastTitleHeight.
    static Geometry layoutFor(const QSizeF& bounds, const QSizeF& cardSize, double leastTitleHeight = 30);

    QLabel* titleLabel() const { return m_titleLabel; }
    const QList<CardView*>& lastTrickCards() const { return m_lastTrickCards; }
    QGraphicsScene* scene() const { return m_scene; }
    QGraphicsView* graphicsView() const { return m_view; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initialize();
    void layoutCards();
    double titleTextHeight() const;

    QSizeF m_cardSize;
    QLabel* m_titleLabel = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QList<CardView*> m_lastTrickCards;
};

} // namespace qv
