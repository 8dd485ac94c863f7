/*
 * Draws a played or held card as a white face with its rank and suit shown twice, and can veil it
 * or show only part of it. showCard() sets text, colour, pictures and font; resizeEvent() places
 * the labels and calls it again, because the font depends on the card's height. The veil is a
 * child widget over the face, and the mask is kept as fractions of the size so that it can be
 * worked out again after each resize.
 */
#include "ui/live/QVXTVCardBigSymbol.h"

#include "live/LiveGeometry.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

// The played card's veil: black at half opacity, rounded like the face.
class Veil : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 128));
        p.drawRoundedRect(QRectF(rect()), QVXTVCardBigSymbol::kCornerRadius,
                          QVXTVCardBigSymbol::kCornerRadius);
    }
};

QLabel* rankLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // Plain text is set explicitly, as a QLabel would otherwise guess whether its text is rich.
    // Mouse events pass through the label to the card.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* suitPicture(QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setAlignment(Qt::AlignCenter);
    // The picture stretches with the label, so a new geometry is enough to resize it.
    picture->setScaledContents(true);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

} // namespace

QVXTVCardBigSymbol::QVXTVCardBigSymbol(QWidget* parent)
    : QVXTVCardSymbolBase(parent)
    , m_borderColor(QVColors::averageGrey()) {
    m_topLabel = rankLabel(this);
    m_bottomLabel = rankLabel(this);
    m_topSymbol = suitPicture(this);
    m_bottomSymbol = suitPicture(this);
    m_overlay = new Veil(this);
    m_overlay->hide();
}

QColor QVXTVCardBigSymbol::red() {
    return QColor::fromRgbF(0.82f, 0.12f, 0.15f);
}

// A null card, or one without a text, returns early and leaves the face as it was.
void QVXTVCardBigSymbol::showCard(const CardPtr& card) {
    QVXTVCardSymbolBase::showCard(card);
    if (!card)
        return;
    const QString text = card->toDiagramString();
    if (text.isEmpty())
        return;
    QColor color = Qt::black;
    QString picture;
    // The codes run s, h, c, d, so 1 and 3 are the red ones. Any other code keeps black and leaves
    // the pictures unchanged.
    switch (card->color()) {
    case 0:
        picture = QStringLiteral("s-36-2c");
        break;
    case 1:
        color = red();
        picture = QStringLiteral("h-36-2c");
        break;
    case 2:
        picture = QStringLiteral("c-36-2c");
        break;
    case 3:
        color = red();
        picture = QStringLiteral("d-36-2c");
        break;
    default:
        break;
    }
    if (!picture.isEmpty()) {
        m_topSymbol->setPixmap(ImageRegistry::named(picture));
        m_bottomSymbol->setPixmap(ImageRegistry::named(picture));
    }
    for (QLabel* label : {m_topLabel, m_bottomLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    // From the symbol's own size rather than the label's: a hidden label is placed only when shown.
    const std::optional<float> size = LiveGeometry::bigSymbolFontSize(
        LiveGeometry::bigSymbolFrames(this->size()).topLabel.height(), text.size() == 2);
    // When no size comes back, the labels keep their present font.
    if (size) {
        m_topLabel->setFont(UIDefs::qvLiveCardfontOfSize(*size));
        m_bottomLabel->setFont(UIDefs::qvLiveCardfontOfSize(*size));
    }
    m_topLabel->setText(text);
    m_bottomLabel->setText(text);
}

// The colour passed in is not used: this kind of card is marked by the veil and a change of
// border. The veil is raised so that it covers the labels too.
void QVXTVCardBigSymbol::markPlayed(const QColor&) {
    m_overlay->show();
    m_overlay->raise();
    m_borderColor = QVColors::textOnBackground();
    update();
}

void QVXTVCardBigSymbol::unmarkPlayed() {
    m_overlay->hide();
    m_borderColor = QVColors::averageGrey();
    update();
}

// Keeps the fractions rather than a rectangle, so that resizeEvent() can apply them to a new size.
void QVXTVCardBigSymbol::setMasked(bool on, double widthFraction, double heightFraction) {
    m_masked = on;
    m_maskWidth = widthFraction;
    m_maskHeight = heightFraction;
    applyMask();
}

void QVXTVCardBigSymbol::applyMask() {
    if (!m_masked) {
        m_visible.reset();
        clearMask();
        return;
    }
    m_visible = LiveGeometry::maskRect(size(), m_maskWidth, m_maskHeight);
    // Rounded outwards, so a pixel only partly inside stays visible. Qt clips both drawing and
    // mouse input to the mask, so the covered part of the card takes no clicks.
    setMask(QRegion(m_visible->toAlignedRect()));
}

void QVXTVCardBigSymbol::resizeEvent(QResizeEvent* event) {
    QVXTVCardSymbolBase::resizeEvent(event);
    const LiveGeometry::BigSymbolFrames f = LiveGeometry::bigSymbolFrames(size());
    m_topSymbol->setGeometry(f.topSymbol.toRect());
    m_topLabel->setGeometry(f.topLabel.toRect());
    m_bottomSymbol->setGeometry(f.bottomSymbol.toRect());
    m_bottomLabel->setGeometry(f.bottomLabel.toRect());
    // Chooses the font again for the new height. This cannot loop, as showCard() does not change
    // the card's own size.
    if (card())
        showCard(card());
    m_overlay->setGeometry(rect());
    if (m_masked)
        applyMask();
}

void QVXTVCardBigSymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_borderColor, 1));
    p.setBrush(Qt::white);
    // Inset by half a pixel because the pen is centred on the outline: on a card 60 wide the line
    // runs from 0.5 to 59.5 and its one-pixel stroke stays inside. Without the inset, half of it
    // would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

} // namespace qv
