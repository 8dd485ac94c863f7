#pragma once

#include "records/QVTVDeal.h"

#include <QGraphicsObject>

#include <array>
#include <optional>

class QGraphicsProxyWidget;
class QGraphicsTextItem;

namespace qv {

class FocusView;

// The square between the four hands of the single-table view: the seat names on a broken frame
// line (coloured by vulnerability, the dealer's underlined), the contract at the declarer's seat,
// the vulnerability until the first card, the trick counts, a message line and the marker of the
// seat to play. Geometry is worked out y up inside the square and turned into item coordinates.
class QVXTVTableCenter : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double kViewH = 30;
    static constexpr double kIndicatorSize = 34;

    explicit QVXTVTableCenter(const QSizeF& size, QGraphicsItem* parent = nullptr);
    ~QVXTVTableCenter() override;

    void setSize(const QSizeF& size);
    QSizeF size() const { return m_size; }
    double offset() const { return m_offset; }
    const QVTVDealPtr& deal() const { return m_deal; }
    void setDeal(const QVTVDealPtr& deal) { m_deal = deal; }

    void layoutTable();
    void updatePoints();
    void setFocusPlayer(std::optional<qint64> seat);
    std::optional<qint64> focusPlayer() const { return m_currentFocusPlayer; }
    // None empties the line.
    void setMessage(const std::optional<QString>& message);

    // ---- Views ----
    // The seat's name or, at the declarer's seat, the contract.
    QGraphicsProxyWidget* seatView(qint64 seat) const { return m_views[size_t(seat)]; }
    bool isContractMarker(qint64 seat) const { return m_markerSeat == seat; }
    QGraphicsTextItem* centerMessage() const { return m_centerMessage; }
    QGraphicsTextItem* vulLabel() const { return m_vulLabel; }
    QGraphicsTextItem* pointsDeclarerTeam() const { return m_pointsDeclarerTeam; }
    QGraphicsTextItem* pointsOtherTeam() const { return m_pointsOtherTeam; }
    FocusView* focusView() const { return m_focusView; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    // The contract marker was clicked; positionX for a turned marker (East or West).
    void contractClicked(QGraphicsProxyWidget* marker, bool positionX);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // y up to item coordinates.
    QPointF toItem(const QPointF& up) const { return {up.x(), m_size.height() - up.y()}; }
    double seatWidth(qint64 seat) const;
    void placeFocus();
    void placeLines();

    QSizeF m_size;
    double m_offset = 0;
    QVTVDealPtr m_deal;
    std::array<QGraphicsProxyWidget*, 4> m_views{};
    qint64 m_markerSeat = -1;
    QGraphicsTextItem* m_pointsDeclarerTeam = nullptr;
    QGraphicsTextItem* m_pointsOtherTeam = nullptr;
    QGraphicsTextItem* m_centerMessage = nullptr;
    QGraphicsTextItem* m_vulLabel = nullptr;
    FocusView* m_focusView = nullptr;
    std::optional<qint64> m_currentFocusPlayer;
};

} // namespace qv
