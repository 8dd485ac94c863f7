/*
 * Stacks a localized title over a notification list that has its full-message and mark-read flags
 * switched on. The view is built during construction, and viewWillAppear then updates the list
 * through the pointer stored there.
 */
#include "ui/shell/QVXMessagesViewController.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXNotificationsViewController.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXMessagesViewController::QVXMessagesViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(QStringLiteral("QVXMessagesViewController"));
    // In the constructor body virtual calls already reach this class's initView, but they would
    // not reach an override in a further subclass.
    loadViewIfNeeded();
}

void QVXMessagesViewController::initView() {
    setLayerColor(QVColors::lightBackground());
    auto* layout = new QVBoxLayout(this);
    // Room at the top for the main screen's back button.
    layout->setContentsMargins(30, 56, 30, 20);
    layout->setSpacing(16);
    m_titleLabel = new QLabel(L(QStringLiteral("communiques")), this);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(palette);
    layout->addWidget(m_titleLabel);
    m_tvc = new QVXNotificationsViewController(this);
    m_tvc->displayFullMessage = true;
    m_tvc->shouldSetMessageRead = true;
    layout->addWidget(m_tvc, 1);
}

void QVXMessagesViewController::viewWillAppear() {
    // The pointer is used unchecked, so initView must have run before this.
    m_tvc->update();
}

} // namespace qv
