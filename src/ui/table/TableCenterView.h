#pragma once

#include "model/Contract.h"
#include "model/Deal.h"
#include "model/Table.h"

#include <QFont>
#include <QGraphicsObject>
#include <QLineF>
#include <QPointer>
#include <QPolygonF>

#include <array>
#include <functional>
#include <optional>

class QVariantAnimation;
class QGraphicsRectItem;

namespace qv {

class CenterTextItem;
class FocusView;
class PlayerStatusView;

// The square middle of the card table: the trait broken by the four players' labels, the contract,
// the current-player marker, the trick counters, a message and the collect-trick prompt. It reads
// all it shows from the deal and the table and holds no game logic. Geometry is computed with y
// upwards (the pure functions below) and turned into item coordinates once. Items the owner adds
// with a tag (QGraphicsItem::data(0)) of 600 or more are its bids.
class TableCenterView : public QGraphicsObject {
    Q_OBJECT
public:
    using Completion = std::function<void()>;

    enum Tag {
        kCenterTag = 1,
        kCornerCollectTag = 12,
        kMiddleCollectTag = 13,
        kTopLabelTag = 8445,
        kRightLabelTag = 4515,
        kBottomLabelTag = 9658,
        kLeftLabelTag = 7845,
        kFirstBidTag = 600,
    };
    static constexpr float kShadowOffset = 20;
    static constexpr float kThickness = 3;
    static constexpr int kMargin = 5;
    static constexpr float kFontSize = 18;
    static constexpr float kContractSize = 40;
    static constexpr int kDotSpace = 14;

    // frame: the centre's rectangle in the parent's coordinates.
    TableCenterView(const QRectF& frame, TablePtr table, qint64 playerID, bool invertDead, DealPtr deal,
                    bool displayStatus, bool isViewer, QGraphicsItem* parent = nullptr);
    ~TableCenterView() override;

    // --- Pure geometry, y up, in a centre of size W x H ---
    // Widths by position: 0 top, 1 right, 2 bottom, 3 left.
    using Widths = std::array<int, 4>;
    static QRectF labelFrame(int position, const QSizeF& size, int width);
    static std::array<QPolygonF, 4> traitPolylines(const QSizeF& size, const Widths& widths, int dotSpace);
    struct Placement {
        QPointF center;
        qreal angle = 0;
    };
    static Placement markerPlacement(qint64 position, const QSizeF& size, const Widths& widths, int dotSpace);
    static Placement contractPlacement(int position, const QSizeF& size);
    static QPointF statusDotOrigin(int position, const QPointF& labelCentre, int width);
    static QRectF collectFrame(bool centred, const QSizeF& size);
    // A text of at least the limit (32 above 330 wide, else 16) keeps its first limit - 1 units,
    // never half a surrogate pair.
    static QString cutLabel(const QString& text, qreal width);

    // --- Owners ---
    void setLabels();
    void setLabels(bool animated);
    void updateLabelsToFrame(const QRectF& frame, bool animated, Completion completion = {});
    void updateToFrame(const QRectF& frame);
    void setContract(const Contract& contract, bool animated);
    static float contractSize() { return kContractSize; }
    QGraphicsItem* getTopLabel() const { return childWithTag(kTopLabelTag); }
    QGraphicsItem* getRightLabel() const { return childWithTag(kRightLabelTag); }
    QGraphicsItem* getBottomLabel() const { return childWithTag(kBottomLabelTag); }
    QGraphicsItem* getLeftLabel() const { return childWithTag(kLeftLabelTag); }
    FocusView* getFocusView() const { return m_indicator; }
    void focusPlayer(qint64 position, bool userCanPlay, bool animated, Completion completion = {});
    void unfocusAllPlayer(bool animated);
    void blinkTrait();
    void stopBlink();
    void updateWonLostTrickLabels(bool animated = false);
    void updateWonLostTrickLabelsForViewerAtStep(qint32 step);
    void showMessage(const QString& text);
    void hideMessage();
    void addMessage(const QString& text);
    void clearMessage();
    QString getMessage() const;
    void showCollectionRequired(bool centred);
    void hideCollectionRequired();
    void hideBids();
    void showBids();
    void removeBids();
    // Connection states show at the next label build.
    void setPlayerState(qint32 position, qint32 state);

    // --- Fields ---
    DealPtr deal() const { return m_deal; }
    void setDeal(DealPtr deal) { m_deal = std::move(deal); }
    TablePtr table() const { return m_table; }
    void setTable(TablePtr table) { m_table = std::move(table); }
    bool invertDead() const { return m_invertDead; }
    void setInvertDead(bool invert) { m_invertDead = invert; }
    bool displayTrait() const { return m_displayTrait; }
    void setDisplayTrait(bool display) { m_displayTrait = display; }
    bool displayPoints() const { return m_displayPoints; }
    void setDisplayPoints(bool display) { m_displayPoints = display; }
    bool isLin() const { return m_isLin; }
    void setIsLin(bool isLin) { m_isLin = isLin; }
    bool collectionVisible() const { return m_collectionVisible; }
    bool isViewer() const { return m_isViewer; }
    bool displayStatus() const { return m_displayStatus; }
    bool userCanPlay() const { return m_userCanPlay; }
    qint64 higlightedPosition() const { return m_highlightedPosition; }
    float shadowOffset() const { return kShadowOffset; }
    const Widths& widths() const { return m_widths; }
    const std::array<QGraphicsItem*, 4>& playerViews() const { return m_playerViews; }
    CenterTextItem* wontricksLabel() const { return m_wonTricks; }
    CenterTextItem* lostTricksLabel() const { return m_lostTricks; }
    CenterTextItem* messageLabel() const { return m_message; }
    QGraphicsRectItem* focusLabels() const { return m_focusLabels; }
    FocusView* currentPlayerIndicator() const { return m_indicator; }
    const QList<PlayerStatusView*>& playerStatus() const { return m_playerStatus; }
    QList<QGraphicsItem*> collectPictures() const;
    // Seconds of the marker's move; the player's speed sets it.
    double focusDuration() const;
    // Fades and frame changes; 250 ms unless a test shortens it.
    void setFadeDuration(int ms) { m_fadeDuration = ms; }

    QSizeF size() const { return m_size; }
    QRectF frame() const { return QRectF(pos(), m_size); }
    void setFrame(const QRectF& frame);

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    void tableCenterTouched();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QGraphicsItem* childWithTag(int tag) const;
    void removePlayerViews();
    void buildLabels();
    QString labelText(int position) const;
    void placeStatusDot(int position);
    void finishFocus(qint64 position, Completion completion);
    void layoutExtras();
    void animateFrame(const QRectF& frame, int ms, std::function<void()> done);
    int dotSpace() const { return m_displayStatus ? kDotSpace : 0; }
    QRectF toItem(const QRectF& yUp) const;
    QPointF toItem(const QPointF& yUp) const;

    DealPtr m_deal;
    TablePtr m_table;
    qint64 m_playerID = 0;
    bool m_invertDead = false;
    bool m_displayStatus = false;
    bool m_isViewer = false;
    bool m_userCanPlay = false;
    bool m_displayTrait = false;
    bool m_displayPoints = true;
    bool m_isLin = false;
    bool m_collectionVisible = false;
    qint64 m_highlightedPosition = -1;
    int m_fadeDuration = 250;
    QSizeF m_size;
    Widths m_widths{15, 15, 15, 15};
    std::array<QGraphicsItem*, 4> m_playerViews{};
    QList<PlayerStatusView*> m_playerStatus;
    CenterTextItem* m_wonTricks = nullptr;
    CenterTextItem* m_lostTricks = nullptr;
    CenterTextItem* m_message = nullptr;
    QGraphicsRectItem* m_focusLabels = nullptr;
    FocusView* m_indicator = nullptr;
    QPointer<QVariantAnimation> m_focusAnimation;
    QPointer<QVariantAnimation> m_frameAnimation;
    std::function<void()> m_frameDone;
    qint32 m_viewerStep = 0;
};

} // namespace qv
