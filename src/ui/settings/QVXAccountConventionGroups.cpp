/*
 * Lists the groups of a catalogue and passes clicks to a handler. The catalogue is fetched once in
 * initView, while refresh, run at each appearance, rewrites the heading and rebuilds the rows from
 * it. A click stores the row first and then calls the handler, which reads it back from the
 * screen.
 */
#include "ui/settings/QVXAccountConventionGroups.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "settings/ConventionGroupsTitle.h"
#include "settings/ConventionSettings.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLinkCell.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXAccountConventionGroups::QVXAccountConventionGroups(QWidget* parent)
    : ConventionScreen(parent) {}

void QVXAccountConventionGroups::registerScreen() {
    ScreenFactory::registerScreen<ConventionEditorSetup>(
        QStringLiteral("QVXAccountConventionGroups"), [](const ConventionEditorSetup& setup) {
            auto* groups = new QVXAccountConventionGroups();
            groups->applySetup(setup);
            // The callback is copied into the closure because setup is only a reference, while a
            // click comes long after this call. The closure turns the screen into the row number
            // the opener expects; without a callback, a click just stores the row.
            if (const auto clicked = setup.groupClicked)
                groups->setClickHandler(
                    [clicked](QVXAccountConventionGroups* screen) { clicked(screen->selectedRow()); });
            return groups;
        });
}

void QVXAccountConventionGroups::initView() {
    // The title and the header layout exist only after this call; the name label added below then
    // sits under the title.
    ConventionScreen::initView();
    m_conventions = conventionManager()->getConventionsWithCards(cardsMode());
    titleLabel()->setFont(UIDefs::lightFontOfSize(22));
    m_convNameLabel = new QVXMultilineTextField(this);
    m_convNameLabel->setFont(UIDefs::fontOfSize(14));
    ConventionLook::setTextColor(m_convNameLabel, QVColors::textOnBackground());
    headerExtras()->addWidget(m_convNameLabel);
}

void QVXAccountConventionGroups::viewDidAppear() {
    ConventionScreen::viewDidAppear();
    refresh();
}

void QVXAccountConventionGroups::refresh() {
    // The labels and the list are created in initView, so a direct call to refresh needs the view
    // loaded first.
    loadViewIfNeeded();
    // Reads the session's manager even when the rows come from another one through
    // conventionManager().
    const ConventionGroupsTitle title =
        ConventionGroupsTitle::make(ConventionSettings::sharedManager(), editable(), cardsMode(), convName());
    titleLabel()->setText(L(title.titleKey));
    m_convNameLabel->setVisible(title.showName);
    m_convNameLabel->setText(title.name);
    // Without a catalogue the list is simply empty.
    const QList<ConventionGroupPtr> groups =
        m_conventions ? m_conventions->groups() : QList<ConventionGroupPtr>();
    tableView()->reload(int(groups.size()), [&groups](int row) {
        auto* cell = new ConventionLinkCell(groups.at(row) ? groups.at(row)->title() : QString(),
                                            QStringLiteral("arrow-forward-grey"),
                                            ConventionLinkCell::ImageSide::Right);
        cell->setBackground(Qt::white);
        cell->setMarginLeft(0);
        // The last row has no separator: of 4 groups, rows 0 to 2 draw one.
        cell->setDrawSeparator(row < groups.size() - 1);
        // The fixed 52 takes the place of the cell's own hint of 48.
        return ConventionList::Row{cell, 52, 0};
    });
}

void QVXAccountConventionGroups::rowClicked(int row) {
    // Set before the handler runs, as the handler registered above reads selectedRow().
    m_selectedRow = row;
    if (m_clickHandler)
        m_clickHandler(this);
}

} // namespace qv
