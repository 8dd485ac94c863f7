/*
 * Places a bid badge on a graphics scene. The badge's state sits in a BidFace held by value, and
 * the item adds what a scene needs: a default size of 36 x 36, painting, and a signal that reports
 * a touch. The inline setters write straight to the face and do not go through changed().
 */
#pragma once

#include "ui/kit/BidFace.h"
#include "ui/kit/ZoomableItemX.h"

namespace qv {

// One bid, contract, forfeit or series badge as a scene item. The widget twin is BidViewX; both paint
// through BidFace. Each change below repaints.
class BidItemX : public ZoomableItemX {
    Q_OBJECT
public:
    explicit BidItemX(const QSizeF& size = {36, 36}, QGraphicsItem* parent = nullptr);

    // This is the live face, not a copy, so writing through it bypasses changed().
    BidFace& face() { return m_face; }
    const BidFace& face() const { return m_face; }
    QVBidPtr bid() const { return m_face.bid(); }
    quint64 index() const { return m_face.index(); }
    void setIndex(quint64 index) { m_face.setIndex(index); }
    void setBorder(bool border) { m_face.setBorder(border); }
    void setFlat(bool flat) { m_face.setFlat(flat); }
    void setDisplayLargePass(bool large) { m_face.setDisplayLargePass(large); }
    void setLargeImage(bool large) { m_face.setLargeImage(large); }
    void setLinHidden(bool hidden) { m_face.setLinHidden(hidden); }

    void setBidAndUpdate(QVBidPtr bid);
    void showAlertIfNeeded();
    void displayContract(const Contract& contract);
    void displayForfait();
    void displaySerie(const std::optional<QString>& serie);
    bool setNewSerie(const QString& serie);
    bool setNewSerieWhite(const QString& serie);
    void setNCImage();
    void reset();
    void lock();
    void unlock();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    // The argument is the touched item itself, which lets one slot serve several badges.
    void bidTouched(qv::BidItemX* view);

protected:
    void touched() override;

private:
    void changed();

    BidFace m_face;
};

} // namespace qv
