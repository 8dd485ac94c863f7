#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace qv {

class Overhang;
class PaddedButton;
class QVXBadgeView;
class ScaledImageView;

// A picture in a white-ringed circle with a caption under it, a count badge on the circle's upper
// right edge and, on request, a green NEW tag on its lower right edge. A press calls the handler.
class QVXHomeRoundButton : public QWidget {
    Q_OBJECT
public:
    explicit QVXHomeRoundButton(QWidget* parent = nullptr);

    std::function<void()> handler() const { return m_handler; }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    double roundWidth() const { return m_roundWidth; }
    void setRoundWidth(double width);
    // Stored only: the gap made at construction stays.
    double interspacing() const { return m_interspacing; }
    void setInterspacing(double spacing) { m_interspacing = spacing; }
    bool showNew() const { return m_showNew; }
    void setShowNew(bool show);

    ScaledImageView* imageView() const { return m_imageView; }
    QLabel* label() const { return m_label; }
    QVXBadgeView* rightBadge() const { return m_rightBadge; }
    // Null until the tag is first asked for.
    PaddedButton* newBtn() const { return m_newBtn; }

    static constexpr double kNewBtnH = 20;

    // In the control's coordinates.
    QRectF circleRect() const;
    qreal circleRadius() const { return m_roundWidth * 0.5; }
    QRectF pictureRect() const;
    QRect badgeRect() const;
    QRect newTagRect() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildSubviews();
    void applyLayout();
    int captionHeight(int width) const;

    std::function<void()> m_handler;
    double m_roundWidth = 60;
    double m_interspacing = 2;
    double m_captionGap = 2;
    double m_badgeOffset = 6;
    bool m_showNew = false;
    ScaledImageView* m_imageView = nullptr;
    QLabel* m_label = nullptr;
    QVXBadgeView* m_rightBadge = nullptr;
    Overhang* m_badgeHang = nullptr;
    PaddedButton* m_newBtn = nullptr;
    Overhang* m_newHang = nullptr;
};

} // namespace qv
