/*
 * Builds a screen's views lazily, keeps its help button at the right edge and paints an optional
 * rounded background. Showing the widget goes through loadViewIfNeeded to the subclass's initView,
 * so code that needs the child views before that has to call loadViewIfNeeded itself. The help
 * button is positioned again when it is added, when its top changes and when the screen is
 * resized. keepOnBackButtonLine relies on the back button being a sibling of the screen, as it
 * compares their positions in the parent's coordinates.
 */
#include "ui/shell/QVXViewController.h"

#include "platform/NotificationCenter.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace qv {

namespace {
constexpr int kHelpSize = 38;
constexpr int kHelpMargin = 5;
} // namespace

QVXViewController::QVXViewController(QWidget* parent)
    : QWidget(parent) {}

QVXViewController::~QVXViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString QVXViewController::screenClass() const {
    // The meta-object gives the qualified name: "qv::QVXStatsViewController" becomes
    // "QVXStatsViewController". A subclass without Q_OBJECT would report its base's name.
    QString name = QString::fromLatin1(metaObject()->className());
    return name.section(QStringLiteral("::"), -1);
}

void QVXViewController::loadViewIfNeeded() {
    if (m_viewLoaded)
        return;
    // Set before the build, so that a nested call made from initView returns at once instead of
    // building twice.
    m_viewLoaded = true;
    initView();
}

void QVXViewController::showEvent(QShowEvent* event) {
    loadViewIfNeeded();
    QWidget::showEvent(event);
}

void QVXViewController::addHelpButton(const QString& anchor, const std::optional<QColor>& color) {
    m_helpAnchor = anchor;
    removeHelpButton();
    auto* button = new QVXRoundedButton(this);
    button->setColor(Qt::transparent);
    button->setDrawShadow(false);
    button->setShadowOffset(QSizeF(0, 0));
    button->setRadius(0);
    button->setTextIsCentered(true);
    button->setText(QStringLiteral("?"));
    button->setFont(UIDefs::buttonHelpFont());
    button->setTitleColor(color.value_or(QVColors::textOnBackground()));
    button->setFixedSize(kHelpSize, kHelpSize);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QAbstractButton::clicked, this, &QVXViewController::onHelp);
    m_helpButton = button;
    placeHelpButton();
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    button->show();
}

void QVXViewController::removeHelpButton() {
    if (m_helpButton) {
        delete m_helpButton.data();
        m_helpButton = nullptr;
    }
}

void QVXViewController::onHelp() {
    QVXMainWindowController::wController().openHelp(m_helpAnchor);
}

void QVXViewController::placeHelpButton() {
    if (!m_helpButton)
        return;
    // A negative m_helpTop selects the default margin, so 0 is a real position. At width 420 the
    // left edge is 420 - 5 - 38 = 377.
    m_helpButton->move(width() - kHelpMargin - kHelpSize, m_helpTop >= 0 ? m_helpTop : kHelpMargin);
    m_helpButton->raise();
}

void QVXViewController::setHelpButtonTop(int top) {
    m_helpTop = top;
    placeHelpButton();
}

void QVXViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeHelpButton();
}

void QVXViewController::setLayerColor(const QColor& color) {
    m_layerColor = color;
    update();
}

void QVXViewController::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void QVXViewController::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (!m_layerColor)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    p.fillPath(path, *m_layerColor);
}

QSize QVXViewController::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    return hint.isValid() ? hint : QSize(320, 200);
}

const QWidget* QVXViewController::mainBackButton() const {
    const QWidget* parent = parentWidget();
    return parent ? parent->findChild<QWidget*>(QStringLiteral("backButton"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void QVXViewController::keepOnBackButtonLine(const QWidget* title, QLayout* layout) {
    const QWidget* back = mainBackButton();
    if (!back || !title || !layout)
        return;
    // Subtracting y() turns the parent's coordinates into this screen's. With the button's middle
    // at 30, y() at 10 and a title 21 high, the middle is 20 and the top margin 20 - 10 = 10.
    const int backMiddle = back->geometry().center().y() - y();
    const int top = std::max(0, backMiddle - (title->sizeHint().height() - 1) / 2);
    QMargins margins = layout->contentsMargins();
    if (margins.top() != top) {
        margins.setTop(top);
        layout->setContentsMargins(margins);
    }
}

} // namespace qv
