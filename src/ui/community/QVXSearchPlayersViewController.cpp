/*
 * Lays out a page with a title above an embedded player search and passes its own appearance on to
 * that search. The view has to be loaded before viewDidAppear runs, because initView creates the
 * search kit and viewDidAppear uses it without a null check.
 */
#include "ui/community/QVXSearchPlayersViewController.h"

#include "platform/Localization.h"
#include "ui/community/QVXSearchKitViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXSearchPlayersViewController::QVXSearchPlayersViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXSearchPlayersViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    // The title starts under the main screen's back button.
    root->setContentsMargins(30, 56, 30, 20);
    root->setSpacing(14);
    m_titleLabel = new QLabel(L(QStringLiteral("Search user")), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    root->addWidget(m_titleLabel);
    m_kitSearch = new QVXSearchKitViewController(true, this);
    // The kit is only a child in this layout, so its view is loaded by hand here, before the
    // layout takes it in.
    m_kitSearch->loadViewIfNeeded();
    root->addWidget(m_kitSearch, 1);
}

void QVXSearchPlayersViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // Nothing passes the appearance on to an embedded screen.
    m_kitSearch->viewDidAppear();
}

} // namespace qv
