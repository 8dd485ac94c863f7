/*
 * Swallows the rest of a click that began before a screen came up. One application-wide filter
 * notes presses; arm() copies the latest and puts the guard itself on the application as a second
 * filter. The first press on the screen that does not complete an earlier double click disarms it.
 */
#include "ui/kit/StaleClickGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace qv {

namespace {

class PressNotes : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace

std::optional<StaleClickGuard::Press>& StaleClickGuard::lastPress() {
    // Shared by all guards, and empty until a press has been noted.
    static std::optional<Press> press;
    return press;
}

bool PressNotes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        StaleClickGuard::lastPress() =
            StaleClickGuard::Press{mouse->timestamp(), mouse->globalPosition(), int(mouse->button())};
    }
    return QObject::eventFilter(watched, event);
}

void StaleClickGuard::notePresses() {
    // The filter belongs to the application, and QPointer turns null with it, so a later call can
    // install a new one.
    static QPointer<QObject> notes;
    if (notes || !QCoreApplication::instance())
        return;
    notes = new PressNotes(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(notes);
}

StaleClickGuard::StaleClickGuard(QWidget* screen)
    : QObject(screen)
    , m_screen(screen) {
    notePresses();
}

StaleClickGuard::~StaleClickGuard() {
    disarm();
}

void StaleClickGuard::arm() {
    // A copy, because later presses overwrite lastPress(). Arming again renews it without
    // installing the filter twice.
    m_before = lastPress();
    if (!m_armed && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_armed = true;
}

void StaleClickGuard::disarm() {
    if (m_armed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_armed = false;
}

bool StaleClickGuard::ownsWidget(QObject* watched) const {
    // Application filters also see objects that are not widgets, such as windows, hence the test
    // before the cast.
    if (!m_screen || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == m_screen || m_screen->isAncestorOf(widget);
}

bool StaleClickGuard::endsDoubleClick(const QMouseEvent& press) const {
    // The timestamps are unsigned, so an earlier press must be refused before the subtraction
    // below, which would wrap.
    if (!m_before || int(press.button()) != m_before->button || press.timestamp() < m_before->timestamp)
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    // With an interval of 400, a press noted at 1000 is completed at 1399 but not at 1400.
    if (press.timestamp() - m_before->timestamp >= quint64(hints->mouseDoubleClickInterval()))
        return false;
    const QPointF moved = press.globalPosition() - m_before->global;
    const int distance = hints->mouseDoubleClickDistance();
    return qAbs(moved.x()) <= distance && qAbs(moved.y()) <= distance;
}

bool StaleClickGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    if (!ownsWidget(watched))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::MouseButtonPress) {
        // The guard stays armed, so this press's release is swallowed too.
        if (endsDoubleClick(*static_cast<const QMouseEvent*>(event)))
            return true;
        disarm();
        return false;
    }
    // Still armed, the screen has seen no press of its own: a double click here stands for the
    // second press of one begun before it, a release for a press made before it.
    return true;
}

} // namespace qv
