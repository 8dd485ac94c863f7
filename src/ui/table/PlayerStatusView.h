#pragma once

#include <QGraphicsItem>

namespace qv {

// A seated player's connection dot: red when away (0), green when connected (1), grey otherwise.
class PlayerStatusView : public QGraphicsItem {
public:
    explicit PlayerStatusView(QGraphicsItem* parent = nullptr);

    qint64 status() const { return m_status; }
    // The owner asks for the redraw.
    void setStatus(qint64 status) { m_status = status; }
    static QColor colorForStatus(qint64 status);

    QRectF boundingRect() const override { return {0, 0, 12, 12}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    qint64 m_status = -1;
};

} // namespace qv
