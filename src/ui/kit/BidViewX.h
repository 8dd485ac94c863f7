#pragma once

#include "ui/kit/BidFace.h"
#include "ui/kit/ZoomableViewX.h"

#include <QPixmap>

namespace qv {

// One bid, contract, forfeit or series badge as a widget. The scene's twin is BidItemX; both paint
// through BidFace. Each change below repaints.
class BidViewX : public ZoomableViewX {
    Q_OBJECT
public:
    explicit BidViewX(QWidget* parent = nullptr);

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

    // Drawing opacity on top of the lock's dimming; the auction grid dims the cells it did not zoom.
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    // Stacking order among the owner's cells.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    static QPixmap imageForContract(const Contract& contract, const QSizeF& size);
    static QPixmap imageForSerie(const QString& serie, const QSizeF& size);

    QSize sizeHint() const override { return {36, 36}; }

Q_SIGNALS:
    void bidTouched(qv::BidViewX* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void touched() override;

private:
    void changed();

    BidFace m_face;
    qreal m_opacity = 1.0;
    int m_tag = 0;
};

} // namespace qv
