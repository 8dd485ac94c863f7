#pragma once

#include "model/QVBid.h"
#include "ui/kit/ZoomableViewX.h"

namespace qv {

// The STOP or alert flag beside a played bid, as a widget; StopItemX is its scene twin and paints
// through paintFlag. Clicks record no activity.
class StopViewX : public ZoomableViewX {
    Q_OBJECT
public:
    explicit StopViewX(QWidget* parent = nullptr);

    static QString imageName(bool isAlert);
    static void paintFlag(QPainter& painter, const QRectF& rect, bool isAlert);

    bool isAlert() const { return m_isAlert; }
    void setIsAlert(bool isAlert) {
        m_isAlert = isAlert;
        update();
    }
    float originalScale() const { return m_originalScale; }
    void setOriginalScale(float scale) { m_originalScale = scale; }
    QVBidPtr bid() const { return m_bid; }
    void setBid(QVBidPtr bid) { m_bid = std::move(bid); }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }

    QSize sizeHint() const override { return {24, 24}; }

Q_SIGNALS:
    void stopTouched(qv::StopViewX* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void touched() override { Q_EMIT stopTouched(this); }

private:
    bool m_isAlert = false;
    float m_originalScale = 1.0f;
    QVBidPtr m_bid;
    qint64 m_index = 0;
};

} // namespace qv
