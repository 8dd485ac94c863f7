/*
 * Declares a scene item that shows a flag and carries the bid and index it stands for. A touch
 * comes in through the base class's hook and goes out as a signal with the item itself, so the
 * receiver can read both from it.
 */
#pragma once

#include "model/QVBid.h"
#include "ui/kit/ZoomableItemX.h"

namespace qv {

// The STOP or alert flag beside a played bid on the table's scene; drawn like StopViewX.
class StopItemX : public ZoomableItemX {
    Q_OBJECT
public:
    explicit StopItemX(const QSizeF& size = {24, 24}, QGraphicsItem* parent = nullptr);

    bool isAlert() const { return m_isAlert; }
    void setIsAlert(bool isAlert);
    float originalScale() const { return m_originalScale; }
    // Only stored: setting it neither rescales nor repaints the item.
    void setOriginalScale(float scale) { m_originalScale = scale; }
    QVBidPtr bid() const { return m_bid; }
    void setBid(QVBidPtr bid) { m_bid = std::move(bid); }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    void stopTouched(qv::StopItemX* item);

protected:
    void touched() override { Q_EMIT stopTouched(this); }

private:
    bool m_isAlert = false;
    float m_originalScale = 1.0f;
    QVBidPtr m_bid;
    qint64 m_index = 0;
};

} // namespace qv
