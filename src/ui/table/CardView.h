#pragma once

#include "model/Card.h"

#include <QColor>
#include <QGraphicsObject>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractAnimation;

namespace qv {

class CardViewDelegate;

// One card on the table: its face in the player's card-game style or its back in the player's
// chosen design, both kept current through the settings notifications. The item is centred on its
// position. Positions are scene coordinates (y down); angles are the table's, in degrees
// counter-clockwise, and become the item's rotation through TableSpace.
class CardView : public QGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size WRITE setSize)
public:
    using Completion = std::function<void()>;

    enum { Type = UserType + 1 };

    static QSizeF cardSize() { return {212, 330}; }

    // frame: the card's scene rectangle before any rotation.
    CardView(const QRectF& frame, CardPtr card, quint64 backIndex, bool showBack, bool largeSymbol = false,
             QGraphicsItem* parent = nullptr);
    ~CardView() override;

    CardPtr card() const { return m_card; }
    void setCard(CardPtr card) { m_card = std::move(card); } // does not redraw
    void updateWithCard(CardPtr card);
    CardViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CardViewDelegate* delegate) { m_delegate = delegate; }
    QString description() const;
    // Decides the drawing order when the board is sorted (BoardStacking).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int type() const override { return Type; }

    bool frontVisible() const { return m_frontVisible; }
    quint64 backIndex() const { return m_backIndex; }
    // 0 "fr", 1 "fr-4c", 2 "us", 3 "us-4c".
    int language() const { return m_language; }
    bool largeSymbol() const { return m_largeSymbol; }
    bool isHighlighted() const { return m_highlighted; }
    void setCardHightlighted(bool highlighted) { m_highlighted = highlighted; }
    bool waitingForConfirmation() const { return m_waitingForConfirmation; }

    void showFront();
    void showBack();
    QString frontImage() const;
    QString backImage() const;
    // The named picture on show; empty when there is none.
    QString imageName() const { return m_imageName; }

    // Re-read the player's settings; the notifications of the settings screens call them.
    void cardGameChanged();
    void cardBackChanged();

    // Darkens a face-up card with a translucent overlay in its rounded border; none removes it.
    // The overlay keeps the colour of the first tint.
    void tintWithColor(const std::optional<QColor>& color);
    bool tinted() const { return m_tinted; }
    bool overlayVisible() const { return m_overlayColor && m_overlayVisible; }
    std::optional<QColor> overlayColor() const { return m_overlayColor; }
    // In item coordinates, from the current size.
    QRectF overlayRect() const;
    qreal overlayCornerRadius() const;

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    // The scene rectangle of the unrotated card.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    qreal angle() const;
    void setAngle(qreal degrees);

    // Moves the card's centre to centre, turning it to angle and scaling the base card size by
    // scale; the rotation restarts from 0. delay has no effect. completion runs once, later, also
    // when another move takes over.
    void animateMoveTo(const QPointF& centre, qreal angle, double animTime, double delay, double scale,
                       Completion completion);
    // The same with the face shown from the start, the rotation kept and the size in whole points.
    void animateTurningAndMoveTo(const QPointF& centre, qreal angle, double animTime, double delay,
                                 double scale, Completion completion);
    bool isAnimating() const;
    // A card fading out or faded is not clicked.
    bool acceptsClicks() const { return opacity() == 1.0; }
    // Ends the running move and the running swing at their final values.
    void finishAnimations();

    // Rocks the card about baseRotation until stopShake; the swing in progress then ends.
    void shakeFromScale(float scale, float baseRotation);
    void stopShake();

    // Shows only the band from ratio to twice ratio of the height, counted from the bottom edge.
    void maskBottom(bool mask, double ratio);
    bool isMasked() const { return m_maskRatio.has_value(); }
    // The visible band in item coordinates; the whole card when not masked.
    QRectF visibleRect() const;

    // Suits S, H, C, D, each from the ace down; never 0: -1 before other, 1 after.
    int compare(const CardView& other) const;
    static bool lessThan(const CardView* a, const CardView* b) { return a->compare(*b) < 0; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    // A move of the card's own begins: moves of a whole hand let go of it.
    void moveStarted();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    struct Target {
        QPointF centre;
        qreal angle = 0;
        QSizeF size;
    };

    void initialization();
    void readCardGame();
    void setImageName(const QString& name);
    void startMove(const Target& target, double seconds, Completion completion);
    void endMove();
    void applyTarget(const Target& target);
    void shakeMac();
    void drawPicture(QPainter& painter);
    void prepareFaces(const QTransform& world, qreal deviceRatio) const;

    CardPtr m_card;
    CardViewDelegate* m_delegate = nullptr;
    int m_tag = 0;
    bool m_frontVisible = false;
    quint64 m_backIndex = 0;
    int m_language = 0;
    bool m_largeSymbol = false;
    bool m_highlighted = false;
    bool m_tinted = false;
    std::optional<QColor> m_overlayColor;
    bool m_overlayVisible = false;
    bool m_waitingForConfirmation = false;
    bool m_cancelShake = false;
    float m_shakeOriginalRotation = 0;
    float m_shakeOriginalScale = 1;
    QString m_imageName;
    QSizeF m_size;
    std::optional<double> m_maskRatio;
    struct Face {
        QString name;
        QSizeF size;
        qreal ratio = 0;
        qreal angle = 0;
        QPixmap pixmap;
    };
    Face m_face;

    QPointer<QAbstractAnimation> m_move;
    Target m_moveTarget;
    Completion m_moveCompletion;
    QPointer<QAbstractAnimation> m_swing;
};

} // namespace qv
