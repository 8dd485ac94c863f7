/*
 * Lists convention profiles as grouped radio rows and applies a click at once. Each appearance
 * fetches the catalogue entries for the current mode, turns them into rows and fills the list;
 * once shown, the list scrolls to the profile its opener selected. A click changes the shared
 * manager, saves, rebuilds the rows from the entries already fetched and then announces the new
 * profile. Closing and editing are left to handlers set by the opener, and without a handler they
 * do nothing.
 */
#include "ui/settings/QVXAccountConventionSelectorViewController.h"

#include "platform/Localization.h"
#include "settings/ConventionMenu.h"
#include "settings/ConventionSettings.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionCloseButton.h"
#include "ui/settings/ConventionHeaderCell.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/ConventionRadioCell.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXAccountConventionSelectorViewController::QVXAccountConventionSelectorViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXAccountConventionSelectorViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXAccountConventionSelectorViewController"),
                                  [] { return new QVXAccountConventionSelectorViewController(); });
}

void QVXAccountConventionSelectorViewController::initView() {
    ConventionLook::fillWhite(this);
    m_closeBtn = new ConventionCloseButton(this);
    m_closeBtn->setCross(false);
    // The arrow alone: beside the title's light font a "Back" word leaves the title no room in a
    // narrow settings window.
    m_closeBtn->setTitle(QString());
    m_closeBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_closeBtn->setToolTip(L(QStringLiteral("Back")));
    m_closeBtn->setFixedSize(32, 32);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onCloseConvSelector(); });
    m_titleLabel = new ElidedLabel(L(QStringLiteral("changemysystem")), this);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ConventionLook::setTextColor(m_titleLabel, QVColors::textOnBackground());
    m_tableView = new ConventionList(this);
    connect(m_tableView, &ConventionList::rowClicked, this, [this](int row) { rowClicked(row); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 10, 12, 0);
    top->addWidget(m_closeBtn);
    top->addSpacing(12);
    top->addWidget(m_titleLabel, 1);
    column->addLayout(top);
    column->addSpacing(10);
    column->addWidget(m_tableView, 1);
}

// The view is loaded first because reloadData() fills m_tableView, which is null until initView()
// has run. The mode must be set by then, as it decides which profiles are fetched.
void QVXAccountConventionSelectorViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    m_data = ConventionSettings::sharedManager().getFlatConventionsProfilesWithCardsMode(m_cardsMode);
    reloadData();
}

void QVXAccountConventionSelectorViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // Scrolling waits for this step because the rows are built in viewWillAppear(). The target is
    // the profile ID given by the opener, which is separate from the current profile that decides
    // the chosen mark.
    m_tableView->scrollToRow(ConventionSelectorRows::rowToScroll(m_rows, m_selectedProfileID));
}

// Builds the rows and their cells anew from m_data without fetching it again. The current profile
// is read from the shared manager on every call, so after a click the green mark moves to the new
// row.
void QVXAccountConventionSelectorViewController::reloadData() {
    m_rows = ConventionSelectorRows::build(m_data, m_cardsMode);
    const qint64 current = ConventionMenu::currentProfile(ConventionSettings::sharedManager(), m_cardsMode);
    m_tableView->reload(int(m_rows.size()), [this, current](int r) {
        const ConventionSelectorRow& row = m_rows.at(r);
        // Group rows return here, before the code below that dereferences row.profile. They bring
        // their own fixed height, while profile rows pass 0 and so get the height of their wrapped
        // texts plus the extra.
        if (row.kind == ConventionSelectorRow::Kind::Group) {
            auto* cell = new ConventionHeaderCell(row.title, std::nullopt);
            cell->setSeparatorColor(Qt::transparent);
            return ConventionList::Row{cell, row.fixedHeight, 0};
        }
        const bool free = row.kind == ConventionSelectorRow::Kind::FreeProfile;
        auto* cell = new ConventionRadioCell(free ? QStringLiteral("ConvSelectorWithButtonCell")
                                                  : QStringLiteral("ConvSelectorCell"),
                                             row.title, row.profile->desc().value_or(QString()), free);
        cell->setBoldTitle(row.boldTitle);
        const bool chosen = row.profile->ID() == current;
        cell->setChosen(chosen);
        // Only the free profile's cell is created with a button. It is enabled and given its
        // handler only while that profile is the current one, so another profile must first be
        // swapped for it by a click on the row.
        if (QVXRoundedButton* button = cell->button()) {
            button->setEnabled(chosen);
            if (chosen)
                button->setClickHandler([this](QVXRoundedButton*) { onEditConvention(); });
        }
        return ConventionList::Row{cell, 0, row.extraHeight};
    });
}

void QVXAccountConventionSelectorViewController::onCloseConvSelector() {
    if (m_closeHandler)
        m_closeHandler();
}

void QVXAccountConventionSelectorViewController::onEditConvention() {
    if (m_editHandler)
        m_editHandler(this);
}

void QVXAccountConventionSelectorViewController::rowClicked(int row) {
    // Group headings carry no profile, so a click on one ends here, as does an index outside the
    // rows.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).profile)
        return;
    // The ID is copied out because reloadData() below replaces m_rows. The new choice also has to
    // reach the manager before that call, since the rebuilt rows take their mark from it.
    const qint64 id = m_rows.at(row).profile->ID();
    ConventionManager& manager = ConventionSettings::sharedManager();
    manager.selectProfileWithProfile(id, m_cardsMode);
    // The player has chosen a bidding system: the table must not ask for one again.
    if (!m_cardsMode)
        manager.setNeedsConventionSelection(false);
    ConventionSettings::save();
    reloadData();
    showChangeInfo(ConventionMenu::profileName(manager, id, m_cardsMode));
}

// Builds the message for the current mode, then hands it to the replacement popup if one was set.
// That path gets an empty callback and leaves the main window's popups alone.
void QVXAccountConventionSelectorViewController::showChangeInfo(const QString& name) {
    const QString message =
        Localization::format(L(m_cardsMode ? QStringLiteral("conventionsCardsChangeValidation")
                                           : QStringLiteral("conventionsChangeValidation")),
                             {name});
    if (m_infoPopup) {
        m_infoPopup(L(QStringLiteral("Information")), message, L(QStringLiteral("Ok")), {});
        return;
    }
    // The information popup takes the place of the popup this list may stand in (the settings
    // window); that one comes back when the information is closed.
    QVXMainWindowController& window = QVXMainWindowController::wController();
    // A QPointer, because the host may be destroyed while the information is open; the callback
    // then finds null and shows nothing.
    QPointer<QVXViewController> host = window.currentPopup();
    // A popup that does not contain this list is not its host, so it is forgotten and not brought
    // back afterwards.
    if (host && !host->isAncestorOf(this))
        host = nullptr;
    QVXPopupManager::sharedManager().showInfoPopup(
        L(QStringLiteral("Information")), message, L(QStringLiteral("Ok")), [host] {
            if (host)
                QVXMainWindowController::wController().showPopup(host);
        });
}

} // namespace qv
