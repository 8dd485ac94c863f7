#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

namespace qv {

// A background split into equal horizontal bands by thin lines.
class QVXSplitView : public QWidget {
    Q_OBJECT
public:
    explicit QVXSplitView(QWidget* parent = nullptr);

    qint64 numSegment() const { return m_numSegment; }
    void setNumSegment(qint64 count);
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color);

    // The lines between the bands, top to bottom in widget coordinates.
    static QList<QRectF> lineRects(const QSizeF& size, qint64 numSegment);

    QSize sizeHint() const override { return {200, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_numSegment = 1;
    QColor m_bgColor = Qt::white;
    QColor m_lineColor = Qt::lightGray;
};

} // namespace qv
