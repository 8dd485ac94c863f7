#include "ui/kit/ComboListInWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>

#include <algorithm>

namespace qv {

ComboListInWindow* ComboListInWindow::install(QComboBox* combo, QWidget* field) {
    return combo ? new ComboListInWindow(combo, field ? field : combo) : nullptr;
}

ComboListInWindow::ComboListInWindow(QComboBox* combo, QWidget* field)
    : QObject(combo)
    , m_combo(combo)
    , m_field(field) {
    // The list's container is made with the view; it is the window that shows.
    m_list = combo->view()->window();
    m_list->installEventFilter(this);
}

QRect ComboListInWindow::place(const QSize& list, const QRect& field, const QRect& window, int enough) {
    const int below = window.bottom() - field.bottom();
    const int above = field.top() - window.top();
    const int wanted = std::max(1, list.height());
    const bool under = below >= std::min(wanted, enough) || below >= above;
    const int room = std::max(under ? below : above, 1);
    QRect shown(0, 0, std::min(std::max(list.width(), field.width()), window.width()),
                std::min({wanted, room, window.height()}));
    shown.moveLeft(std::clamp(field.left(), window.left(), window.right() + 1 - shown.width()));
    if (under)
        shown.moveTop(field.bottom() + 1);
    else
        shown.moveBottom(field.top() - 1);
    if (shown.bottom() > window.bottom())
        shown.moveBottom(window.bottom());
    if (shown.top() < window.top())
        shown.moveTop(window.top());
    return shown;
}

bool ComboListInWindow::eventFilter(QObject* watched, QEvent* event) {
    // Compared by address only: the list also hides while its combo box is being destroyed.
    if (watched != m_list.data())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        if (m_combo)
            placeList();
        m_pressOpened = QGuiApplication::mouseButtons() != Qt::NoButton;
        break;
    case QEvent::Hide:
        m_pressOpened = false;
        break;
    case QEvent::MouseButtonRelease:
        // The end of the press that opened the list, on the field beside it: the list would
        // take it for a click outside and close once a short grace had passed.
        if (m_pressOpened) {
            m_pressOpened = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ComboListInWindow::placeList() {
    QWidget* list = m_combo->view()->window();
    QWidget* field = m_field ? m_field.data() : m_combo.data();
    const QWidget* window = field->window();
    if (list == window)
        return;
    QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    // Clear of the window's menu bar too.
    if (const auto* main = qobject_cast<const QMainWindow*>(window);
        main && main->menuWidget() && main->menuWidget()->isVisible())
        bounds.setTop(main->menuWidget()->mapToGlobal(QPoint(0, main->menuWidget()->height())).y());
    const QRect anchor(field->mapToGlobal(QPoint(0, 0)), field->size());
    list->setGeometry(place(list->size(), anchor, bounds));
    // The chosen country in sight, now that the list is shorter.
    m_combo->view()->scrollTo(m_combo->view()->currentIndex(), QAbstractItemView::PositionAtCenter);
}

} // namespace qv
