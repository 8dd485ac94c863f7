/*
 * Lays a child widget over a host, paints an optional translucent veil on it and runs a centred
 * spinner until it is taken away. The static calls recognise the cover by its object name, so
 * callers keep no pointer: showing creates one when none is found, hiding detaches it. An event
 * filter on the host copies each new host size to the cover, and the cover's own resize then
 * recentres the spinner.
 */
#include "ui/kit/ActivityOverlay.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

namespace {

QString tagName() {
    return QString::number(ActivityOverlay::kTag);
}

} // namespace

ActivityOverlay::ActivityOverlay(QWidget* host, bool showBackground, int side)
    : QWidget(host)
    , m_showBackground(showBackground)
    , m_side(side) {
    setObjectName(tagName());
    setGeometry(host->rect());
    // Needs the geometry set above: a 300 × 200 host with side 50 puts the spinner at (125, 75).
    // It must also exist before show(), which delivers the pending resize event to resizeEvent(),
    // where m_spinner is used unchecked.
    m_spinner =
        new QVXActivityIndicator(QRect((width() - side) / 2, (height() - side) / 2, side, side), this);
    host->installEventFilter(this);
    raise();
    show();
    m_spinner->startAnimating();
}

int ActivityOverlay::spinnerSize(int size) {
    switch (size) {
    case 1:
        return 70;
    case 2:
        return 90;
    default:
        return 50;
    }
}

QColor ActivityOverlay::veilColor() {
    QColor c = QVColors::averageGrey();
    c.setAlphaF(0.25f);
    return c;
}

ActivityOverlay* ActivityOverlay::find(QWidget* view) {
    if (!view)
        return nullptr;
    if (auto* self = qobject_cast<ActivityOverlay*>(view); self && view->objectName() == tagName())
        return self;
    // The search is recursive, so a cover on a nested widget also counts, and showing one on the
    // outer widget then adds nothing.
    return view->findChild<ActivityOverlay*>(tagName());
}

void ActivityOverlay::showActivityIndicator(QWidget* control, const QColor& color, bool showBackground,
                                            int size) {
    showActivityIndicator(control, color, showBackground, size, control);
}

void ActivityOverlay::showActivityIndicator(QWidget*, const QColor&, bool showBackground, int size,
                                            QWidget* view) {
    if (!view || find(view))
        return;
    new ActivityOverlay(view, showBackground, spinnerSize(size));
}

void ActivityOverlay::hideActivityIndicator(QWidget* view) {
    if (ActivityOverlay* overlay = find(view)) {
        if (overlay->parentWidget())
            overlay->parentWidget()->removeEventFilter(overlay);
        // Out of the hierarchy at once; deleted later in case a handler of its own runs now.
        overlay->hide();
        // Without a parent it can no longer be found, so showing again before the deferred
        // deletion creates a fresh overlay.
        overlay->setParent(nullptr);
        overlay->deleteLater();
    }
}

bool ActivityOverlay::hasActivityIndicator(QWidget* view) {
    return find(view) != nullptr;
}

bool ActivityOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ActivityOverlay::resizeEvent(QResizeEvent*) {
    m_spinner->move((width() - m_side) / 2, (height() - m_side) / 2);
}

void ActivityOverlay::paintEvent(QPaintEvent*) {
    if (!m_showBackground)
        return;
    QPainter p(this);
    p.fillRect(rect(), veilColor());
}

// Accepted here, the press never travels on to the covered widget.
void ActivityOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ActivityOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ActivityOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace qv
