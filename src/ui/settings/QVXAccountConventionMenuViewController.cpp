/*
 * Shows the session's profile above a menu of conventions entries. The entries are built once in
 * initView, while update rewrites the profile texts each time the view is about to appear, so a
 * profile changed elsewhere shows on return. A click leaves through the handler as a number that
 * starts at 1.
 */
#include "ui/settings/QVXAccountConventionMenuViewController.h"

#include "platform/Localization.h"
#include "settings/ConventionMenu.h"
#include "settings/ConventionSettings.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLinkCell.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/shell/ScreenFactory.h"

#include <QVBoxLayout>

namespace qv {

namespace {

// Gives both profile texts the same colour and differs only in size; the parent owns the returned
// field.
QVXMultilineTextField* profileText(QWidget* parent, float size) {
    auto* field = new QVXMultilineTextField(parent);
    field->setFont(UIDefs::fontOfSize(size));
    ConventionLook::setTextColor(field, QVColors::textOnBackground());
    return field;
}

} // namespace

QVXAccountConventionMenuViewController::QVXAccountConventionMenuViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXAccountConventionMenuViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXAccountConventionMenuViewController"),
                                  [] { return new QVXAccountConventionMenuViewController(); });
}

void QVXAccountConventionMenuViewController::initView() {
    ConventionLook::fillWhite(this);
    m_profileLabel = profileText(this, 16);
    m_profileDescrLabel = profileText(this, 14);
    m_separatorView = new QWidget(this);
    m_separatorView->setFixedHeight(10);
    // Has the style sheet's background and border painted on this bare widget.
    m_separatorView->setAttribute(Qt::WA_StyledBackground);
    m_separatorView->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid %2;")
            .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    m_tableView = new ConventionList(this);
    connect(m_tableView, &ConventionList::rowClicked, this, [this](int row) { rowClicked(row); });
    // update does not rebuild these rows; it reads m_cardsMode again only for the profile line.
    const QList<ConventionMenu::Row> rows = ConventionMenu::rows(m_cardsMode);
    m_tableView->reload(int(rows.size()), [&rows](int r) {
        auto* cell = new ConventionLinkCell(L(rows.at(r).textKey), rows.at(r).image,
                                            ConventionLinkCell::ImageSide::Left);
        cell->setDrawSeparator(rows.at(r).separator);
        // 58 is where the text of a left-picture cell begins: margin 16, picture 28 and spacing
        // 14.
        cell->setMarginLeft(58);
        return ConventionList::Row{cell, 56, 0};
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(20, 18, 20, 14);
    texts->setSpacing(6);
    texts->addWidget(m_profileLabel);
    texts->addWidget(m_profileDescrLabel);
    column->addLayout(texts);
    column->addWidget(m_separatorView);
    column->addWidget(m_tableView, 1);
}

void QVXAccountConventionMenuViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // This is the class's own update, which hides QWidget::update(): it rewrites the texts instead
    // of asking for a repaint.
    update();
}

void QVXAccountConventionMenuViewController::update() {
    // The labels are created in initView, so the view has to be loaded before their texts can be
    // set.
    loadViewIfNeeded();
    const ConventionMenu::ProfileLine line =
        ConventionMenu::profileLine(ConventionSettings::sharedManager(), m_cardsMode);
    // Our own markup around escaped catalogue texts.
    m_profileLabel->setTextFormat(Qt::RichText);
    // Unescaped, a "<" in a profile name would be read as the start of a tag. Both texts go into
    // one arg call, which fills the places in a single pass, so a "%2" inside the first text stays
    // as it is.
    m_profileLabel->setText(
        QStringLiteral("<b>%1</b>%2").arg(line.boldPart.toHtmlEscaped(), line.plainPart.toHtmlEscaped()));
    m_profileDescrLabel->setText(line.description);
}

void QVXAccountConventionMenuViewController::rowClicked(int row) {
    if (row < 0)
        return;
    // Row 0 is reported as 1, row 1 as 2; whoever sets the handler must count from 1. Without a
    // handler the click has no effect.
    if (m_handler)
        m_handler(row + 1);
}

} // namespace qv
