#include "ui/live/QVXTVSettingsViewController.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/live/LivePanelHost.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

namespace {

// frame() stores the border width under this property, so borderWidth() can read it back without
// parsing the style sheet.
const char* const kBorderProperty = "qvBorderWidth";
// Size in logical pixels; the preview functions multiply it by the screen's pixel ratio.
const QSize kPreview(150, 96);

// A hand diagram: four suit lines of ranks.
QPixmap diagramPreview(qreal ratio) {
    // The pixmap holds real pixels but is painted in logical ones: at ratio 2 it is 300 by 192
    // pixels, while the coordinates below still run to 150 by 96.
    QPixmap pixmap(kPreview * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList lines{QStringLiteral("A K 10 4"), QStringLiteral("Q J 7"), QStringLiteral("9 8 5 2"),
                            QStringLiteral("K 6 3")};
    // Matched to the lines by index, so the third line, "9 8 5 2", is drawn with suit 3 and the
    // fourth with suit 2.
    const int suits[] = {0, 1, 3, 2};
    p.setFont(UIDefs::boldFontOfSize(15));
    for (int i = 0; i < 4; ++i) {
        // Symbol and text share a centre line. For i = 0 the symbol runs from 8 to 22 and the text
        // box from 4 to 26, both centred on 15; each further line lies 21 lower. Change one offset
        // and the other has to follow.
        const QRectF symbol(34, 8 + i * 21, 14, 14);
        p.fillPath(CardArt::suitPath(suits[i], symbol),
                   CardArt::suitColor(suits[i], CardArt::Variant::TwoColours));
        p.setPen(QVColors::textOnBackground());
        p.drawText(QRectF(54, 4 + i * 21, 96, 22), Qt::AlignVCenter | Qt::AlignLeft, lines.at(i));
    }
    return pixmap;
}

// A fan of overlapping cards.
QPixmap cardsPreview(qreal ratio) {
    QPixmap pixmap(kPreview * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<CardArt::Face> faces = QVXTVSettingsViewController::cardsPreviewFaces();
    for (int i = 0; i < faces.size(); ++i)
        CardArt::drawFace(p, QRectF(12 + i * 20, 10, 54, 76), faces.at(i));
    return pixmap;
}

QPushButton* modeButton(const QPixmap& picture, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(picture);
    button->setIconSize(kPreview);
    // The extra 16 leaves 8 on each side of the picture, which is the 6 of padding plus the 2 of
    // border that frame() gives a chosen button.
    button->setMinimumSize(kPreview + QSize(16, 16));
    // Each button needs an effect of its own, since a button takes ownership of its effect and
    // frame() sets a different opacity on each.
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    return button;
}

} // namespace

QList<CardArt::Face> QVXTVSettingsViewController::cardsPreviewFaces() {
    // The courts carry the letters the board writes in the interface's language.
    const bool french = L(QStringLiteral("cardK")) == CardArt::rankText(11, true);
    QList<CardArt::Face> faces{{12, 0}, {11, 0}, {10, 1}, {9, 1}, {12, 3}, {8, 2}};
    for (CardArt::Face& face : faces)
        face.french = french;
    return faces;
}

// The host may be null; the choices are then still stored, but no board is reloaded.
QVXTVSettingsViewController::QVXTVSettingsViewController(LivePanelHost* host, QWidget* parent)
    : QVXTVViewController(parent)
    , m_host(host) {}

// The resize observer captures this, so it must be gone before the object is, even if the panel is
// destroyed without having disappeared first.
QVXTVSettingsViewController::~QVXTVSettingsViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXTVSettingsViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_verticalScroller = new QVXScroller(Qt::Vertical, m_scrollView);
    m_verticalScroller->setIsVertical(true);
    m_scrollView->setVerticalScrollBar(m_verticalScroller);
    root->addWidget(m_scrollView);

    m_contentView = new QWidget;
    m_contentView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_contentView, QPalette::Window, Qt::white);
    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(14);

    m_typeLabel = new QLabel(m_contentView);
    m_typeLabel->setTextFormat(Qt::PlainText);
    m_typeLabel->setWordWrap(true);
    m_typeLabel->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_typeLabel, QPalette::WindowText, QVColors::textOnBackground());
    m_typeLabel->setText(L(QStringLiteral("QVTVDisplaySettings")));
    content->addWidget(m_typeLabel);

    const qreal ratio = devicePixelRatioF();
    auto* modes = new QBoxLayout(QBoxLayout::LeftToRight);
    m_modes = modes;
    modes->setSpacing(16);
    m_modeDiagramBtn = modeButton(diagramPreview(ratio), QStringLiteral("modeDiagramBtn"), m_contentView);
    m_modeCardsBtn = modeButton(cardsPreview(ratio), QStringLiteral("modeCardsBtn"), m_contentView);
    connect(m_modeDiagramBtn, &QPushButton::clicked, this, &QVXTVSettingsViewController::onDiagram);
    connect(m_modeCardsBtn, &QPushButton::clicked, this, &QVXTVSettingsViewController::onCards);
    modes->addWidget(m_modeDiagramBtn);
    modes->addWidget(m_modeCardsBtn);
    modes->addStretch(1);
    content->addLayout(modes);

    auto* played = new QHBoxLayout;
    played->setSpacing(10);
    m_playedCardsCheckBox = new QVXCheckToggleButton(m_contentView);
    m_playedCardsCheckBox->setObjectName(QStringLiteral("playedCardsCheckBox"));
    m_playedCardsCheckBox->setHandler([this](QVXCheckToggleButton* box) { playedCardsChanged(box); });
    played->addWidget(m_playedCardsCheckBox, 0, Qt::AlignVCenter);
    m_playedCardsLabel = new QLabel(m_contentView);
    m_playedCardsLabel->setTextFormat(Qt::PlainText);
    m_playedCardsLabel->setWordWrap(true);
    m_playedCardsLabel->setFont(UIDefs::fontOfSize(16));
    m_playedCardsLabel->setCursor(Qt::PointingHandCursor);
    ViewUtils::setPaletteColor(m_playedCardsLabel, QPalette::WindowText, QVColors::textOnBackground());
    m_playedCardsLabel->setText(L(QStringLiteral("QVTVDisplayPlayedCards")));
    m_playedCardsLabel->installEventFilter(this);
    played->addWidget(m_playedCardsLabel, 1);
    content->addLayout(played);
    content->addStretch(1);
    m_scrollView->setWidget(m_contentView);
    m_scrollView->viewport()->installEventFilter(this);

    refreshDisplay();
}

void QVXTVSettingsViewController::arrangeModes() {
    if (!m_modes || !m_contentView || !m_scrollView)
        return;
    // The bar of a small window has no room for both pictures in a row: the second goes under the first.
    const QMargins margins = m_contentView->layout()->contentsMargins();
    const int row = margins.left() + m_modeDiagramBtn->sizeHint().width() + m_modes->spacing() +
                    m_modeCardsBtn->sizeHint().width() + margins.right();
    m_modes->setDirection(m_scrollView->viewport()->width() >= row ? QBoxLayout::LeftToRight
                                                                   : QBoxLayout::TopToBottom);
}

bool QVXTVSettingsViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_scrollView && watched == m_scrollView->viewport() && event->type() == QEvent::Resize)
        arrangeModes();
    if (watched == m_playedCardsLabel && event->type() == QEvent::MouseButtonRelease) {
        onPlayedCardsLabel();
        return true;
    }
    return QVXViewController::eventFilter(watched, event);
}

void QVXTVSettingsViewController::viewWillAppear() {
    loadViewIfNeeded();
    auto& center = NotificationCenter::defaultCenter();
    // Removes only the resize registration, so that appearing twice does not run windowResized()
    // twice for one resize.
    center.removeObserver(this, kWindowDidResize);
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowResized(); });
}

void QVXTVSettingsViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXTVSettingsViewController::windowResized() {
    // The checks cover a call made before the view is built, when there is no scroll area or
    // content yet.
    if (m_scrollView && m_scrollView->widget())
        m_scrollView->widget()->adjustSize();
    if (m_scrollView)
        m_scrollView->updateGeometry();
}

// ---------------------------------------------------------------------------------------------
// Choices

void QVXTVSettingsViewController::frame(QPushButton* button, bool chosen) {
    // The chosen button gets a 2 pixel red border and full opacity, the other one no border and an
    // opacity of 0.75. The width goes into the property and the style sheet together, so the two
    // cannot differ.
    const int width = chosen ? 2 : 0;
    button->setProperty(kBorderProperty, width);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: %1px solid %2; "
                                         "border-radius: 5px; padding: 6px; }")
                              .arg(width)
                              .arg(QVColors::red().name()));
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()))
        effect->setOpacity(chosen ? 1.0 : 0.75);
}

int QVXTVSettingsViewController::borderWidth(const QPushButton* button) {
    // A button that frame() has not touched has no such property, and the invalid value converts
    // to 0.
    return button ? button->property(kBorderProperty).toInt() : 0;
}

double QVXTVSettingsViewController::alpha(const QPushButton* button) {
    const auto* effect = button ? qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()) : nullptr;
    // A missing button or effect counts as fully opaque.
    return effect ? effect->opacity() : 1.0;
}

void QVXTVSettingsViewController::refreshDisplay() {
    if (!isViewLoaded())
        return;
    // Both frames come from this one flag, so exactly one of the two buttons is marked at a time.
    const bool cards = LiveDisplaySettings::displayType() == QVXTVLiveDisplayType::cards;
    frame(m_modeDiagramBtn, !cards);
    frame(m_modeCardsBtn, cards);
    m_playedCardsCheckBox->setOn(LiveDisplaySettings::displayPlayedCards());
}

// The value is stored before the reload, so anything the host reads while redrawing is already the
// new choice. The frames are refreshed last, from the stored value and not from the argument.
void QVXTVSettingsViewController::store(QVXTVLiveDisplayType type) {
    LiveDisplaySettings::setDisplayType(type);
    if (m_host)
        m_host->reloadBoard();
    refreshDisplay();
}

void QVXTVSettingsViewController::onDiagram() {
    store(QVXTVLiveDisplayType::diagram);
}

void QVXTVSettingsViewController::onCards() {
    store(QVXTVLiveDisplayType::cards);
}

// Unlike store(), this needs no refreshDisplay(): the box already shows the state that is being
// saved.
void QVXTVSettingsViewController::playedCardsChanged(QVXCheckToggleButton* checkBox) {
    LiveDisplaySettings::setDisplayPlayedCards(checkBox->isOn());
    if (m_host)
        m_host->reloadBoard();
}

void QVXTVSettingsViewController::onPlayedCardsLabel() {
    // Without a handler the box would flip while nothing is saved, and calling an empty one is not
    // possible, so the click is ignored.
    if (!m_playedCardsCheckBox->handler())
        return;
    // The flip has to come before the handler, which saves whatever isOn() returns: a box that was
    // off is turned on and then stored as on.
    m_playedCardsCheckBox->setOn(!m_playedCardsCheckBox->isOn());
    m_playedCardsCheckBox->handler()(m_playedCardsCheckBox);
    m_playedCardsCheckBox->update();
}

} // namespace qv
