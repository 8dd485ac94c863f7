#pragma once

#include <QPixmap>
#include <QWidget>

namespace qv {

// Shows one picture centred in the view, scaled by its mode and clipped to rounded corners.
class ScaledImageView : public QWidget {
    Q_OBJECT
public:
    enum class Scaling {
        DownProportionally,    // a larger picture is reduced to fit, a smaller one stays as it is
        UpOrDownProportionally // the picture fills the view as far as its proportions allow
    };

    explicit ScaledImageView(QWidget* parent = nullptr);

    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap);
    Scaling scaling() const { return m_scaling; }
    void setScaling(Scaling scaling);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    // Where the picture is drawn in the view's coordinates; empty without a picture.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    Scaling m_scaling = Scaling::DownProportionally;
    qreal m_cornerRadius = 0;
};

} // namespace qv
