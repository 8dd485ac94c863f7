/*
 * Lays out a picture, a caption, a badge and an optional tag around a circle centred at the top of
 * the control, and paints the circle's ring itself. The sub-rectangles all derive from
 * circleRect(), which depends on the control's width and the round width. applyLayout() is the one
 * place that positions the children, so resizing, a new round width and a changed caption all lead
 * to it.
 */
#include "ui/kit/QVXHomeRoundButton.h"

#include "ui/kit/Overhang.h"
#include "ui/kit/PaddedButton.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qv {

namespace {

constexpr int kCaptionMaxWidth = 150;
constexpr int kBottomGap = 8;
constexpr int kBadgeSide = 25;

} // namespace

QVXHomeRoundButton::QVXHomeRoundButton(QWidget* parent)
    : QWidget(parent) {
    buildSubviews();
}

void QVXHomeRoundButton::buildSubviews() {
    setAttribute(Qt::WA_TranslucentBackground);
    m_imageView = new ScaledImageView(this);
    m_imageView->setScaling(ScaledImageView::Scaling::UpOrDownProportionally);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);
    // Fixed at construction, as the gap and the badge's height are.
    m_captionGap = m_interspacing;
    m_badgeOffset = m_roundWidth / 10;

    m_rightBadge = new QVXBadgeView(this);
    m_rightBadge->setNumMax(9);
    m_rightBadge->setColor(QVColors::red());
    m_badgeHang = new Overhang(this, m_rightBadge, [this](const QWidget*) { return badgeRect(); });
    // Comes last because applyLayout() uses the image view, the label and the badge's Overhang
    // made above.
    applyLayout();
}

QRectF QVXHomeRoundButton::circleRect() const {
    return {width() / 2.0 - m_roundWidth / 2, 0, m_roundWidth, m_roundWidth};
}

QRectF QVXHomeRoundButton::pictureRect() const {
    // At a round width of 60 the inset is 9 and the picture 42 square. That just fits in the
    // circle, whose inscribed square is about 0.707 of the diameter.
    const qreal inset = m_roundWidth * 0.15;
    return circleRect().adjusted(inset, inset, -inset, -inset);
}

QRect QVXHomeRoundButton::badgeRect() const {
    const QRectF c = circleRect();
    // In a control 100 wide with a round width of 60, the centre is (80, 6), so the badge starts
    // at (67, -7) and reaches above the control.
    const QPointF centre(c.right(), c.top() + m_badgeOffset);
    return {int(std::floor(centre.x() - kBadgeSide / 2.0)), int(std::floor(centre.y() - kBadgeSide / 2.0)),
            kBadgeSide, kBadgeSide};
}

QRect QVXHomeRoundButton::newTagRect() const {
    if (!m_newBtn)
        return {};
    const QRectF c = circleRect();
    const int w = m_newBtn->sizeHint().width();
    // Centred on the circle's right edge, with its bottom level with the circle's: for a circle
    // ending at (80, 60) and a tag 40 wide, the tag starts at (60, 40).
    return QRect(int(std::lround(c.right() - w / 2.0)), int(std::lround(c.bottom() - kNewBtnH)), w,
                 int(kNewBtnH));
}

void QVXHomeRoundButton::setRoundWidth(double width) {
    m_roundWidth = width;
    applyLayout();
    updateGeometry();
}

void QVXHomeRoundButton::setShowNew(bool show) {
    m_showNew = show;
    // Built once, on the first request; later calls only switch it. Text, font and style are set
    // before the Overhang is made, since newTagRect() measures the tag's size hint.
    if (show && !m_newBtn) {
        m_newBtn = new PaddedButton(this);
        m_newBtn->setHorizontalPadding(5);
        m_newBtn->setFlat(true);
        m_newBtn->setText(QStringLiteral("NEW"));
        m_newBtn->setFont(UIDefs::boldFontOfSize(10));
        m_newBtn->setFocusPolicy(Qt::NoFocus);
        m_newBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                               " border-radius: 10px; padding: 0 6px; }")
                                    .arg(QVColors::green().name()));
        m_newHang = new Overhang(this, m_newBtn, [this](const QWidget*) { return newTagRect(); });
    }
    if (m_newHang)
        m_newHang->setWanted(show);
}

int QVXHomeRoundButton::captionHeight(int width) const {
    if (m_label->text().isEmpty())
        return 0;
    return m_label->heightForWidth(qMin(width, kCaptionMaxWidth));
}

void QVXHomeRoundButton::applyLayout() {
    const QRectF c = circleRect();
    m_imageView->setGeometry(pictureRect().toRect());
    // The caption is capped at 150 and centred under the circle: in a control 200 wide it starts
    // at x 25.
    const int w = qMin(width(), kCaptionMaxWidth);
    const int h = captionHeight(width());
    m_label->setGeometry(int(std::lround(c.center().x() - w / 2.0)),
                         int(std::lround(c.bottom() + m_captionGap)), w, qMax(h, 0));
    m_badgeHang->update();
    if (m_newHang)
        m_newHang->update();
    update();
}

void QVXHomeRoundButton::resizeEvent(QResizeEvent*) {
    applyLayout();
}

bool QVXHomeRoundButton::event(QEvent* event) {
    // A new caption asks for a layout pass.
    if (event->type() == QEvent::LayoutRequest) {
        applyLayout();
        // The caption may now need more or fewer lines, so the parent's layout has to ask for the
        // height again.
        updateGeometry();
    }
    return QWidget::event(event);
}

int QVXHomeRoundButton::heightForWidth(int width) const {
    return int(std::ceil(m_roundWidth + m_captionGap + captionHeight(width) + kBottomGap));
}

QSize QVXHomeRoundButton::sizeHint() const {
    // The extra badge side leaves 12.5 on both sides of the centred circle, enough for the half of
    // the badge that sticks out on the right. A round width of 60 thus gives at least 85.
    const int w =
        qMax(int(std::ceil(m_roundWidth)) + kBadgeSide, qMin(kCaptionMaxWidth, m_label->sizeHint().width()));
    return {w, heightForWidth(w)};
}

void QVXHomeRoundButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    // Half the pen's width is taken off each side so that the ring's stroke stays inside the
    // circle.
    const QRectF c = circleRect().adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(c, circleRadius() - 0.5, circleRadius() - 0.5);
}

void QVXHomeRoundButton::mousePressEvent(QMouseEvent* event) {
    // Taken at the press: no pressed look, no release tracking, nothing passed on.
    event->accept();
    // The mouse button isn't checked, so a right press calls the handler too.
    if (m_handler && isEnabled())
        m_handler();
}

} // namespace qv
