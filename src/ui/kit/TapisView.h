#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace qv {

// The green felt under the card table: the view of the board scene, drawn in one colour whose
// brightness the player sets. The scene always spans the view, with y downwards.
class TapisView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TapisView(QWidget* parent = nullptr);

    // The felt colour for a brightness setting: brightness shifted by value × 0.3 + 0.85 − 1.
    static QColor feltColor(double brightness);

    QGraphicsScene* boardScene() const { return m_scene; }
    double brightness() const { return m_brightness; }
    void setBrightness(double brightness);
    qint64 categoryID() const { return m_categoryID; }
    void setCategoryID(qint64 categoryID) { m_categoryID = categoryID; }

    void showActivityIndicator();
    void hideActivityIndicator();

    QSize sizeHint() const override { return {880, 700}; }
    QSize minimumSizeHint() const override { return {400, 400}; }

Q_SIGNALS:
    // Any press on the felt, before the scene sees it: the user is at the table.
    void pressed();
    void tapisTouched();
    // The scene took the view's new size.
    void resized();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void releaseSceneGrab();

    QGraphicsScene* m_scene;
    double m_brightness = 0;
    qint64 m_categoryID = 0;
};

} // namespace qv
