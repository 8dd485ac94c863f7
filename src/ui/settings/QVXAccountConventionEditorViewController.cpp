/*
 * Shows one group as heading rows and value rows. initView finds the group and builds m_rows once;
 * reloadData makes one cell per entry, so a row number in the list is also an index into m_rows. A
 * click changes the manager and reloads, and each row's look is then asked from the manager again
 * instead of being tracked here.
 */
#include "ui/settings/QVXAccountConventionEditorViewController.h"

#include "model/ConventionManager.h"
#include "settings/ConventionSettings.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionHeaderCell.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionRadioCell.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>

namespace qv {

QVXAccountConventionEditorViewController::QVXAccountConventionEditorViewController(QWidget* parent)
    : ConventionScreen(parent) {}

void QVXAccountConventionEditorViewController::registerScreen() {
    ScreenFactory::registerScreen<ConventionEditorSetup>(
        QStringLiteral("QVXAccountConventionEditorViewController"), [](const ConventionEditorSetup& setup) {
            auto* editor = new QVXAccountConventionEditorViewController();
            editor->applySetup(setup);
            // A negative index keeps the default 0, the first group.
            if (setup.groupIndex >= 0)
                editor->setGroupIndex(setup.groupIndex);
            return editor;
        });
}

void QVXAccountConventionEditorViewController::initView() {
    // Must run first: it creates the screen's own manager, if a profile was given, as well as the
    // title and list used below.
    ConventionScreen::initView();
    m_conventions = conventionManager()->getConventionsWithCards(cardsMode());
    // Without a catalogue, or with an index past the end such as 3 of 3 groups, m_group stays null
    // and the title is empty.
    if (m_conventions && m_groupIndex >= 0 && m_groupIndex < m_conventions->groups().size())
        m_group = m_conventions->groups().at(m_groupIndex);
    titleLabel()->setFont(UIDefs::fontOfSize(22));
    titleLabel()->setText(m_group ? m_group->title() : QString());
    m_rows = ConventionEditorRows::build(*conventionManager(), m_group, editable(), cardsMode());
    reloadData();
}

void QVXAccountConventionEditorViewController::reloadData() {
    const ConventionManager& manager = *conventionManager();
    const bool edit = editable();
    const bool cards = cardsMode();
    // Capturing by reference is enough, since reload calls the maker only before it returns.
    tableView()->reload(int(m_rows.size()), [&](int r) {
        const ConventionEditorRow& row = m_rows.at(r);
        if (row.isHeader()) {
            auto* cell =
                new ConventionHeaderCell(row.convention->name(), row.convention->desc().value_or(QString()));
            return ConventionList::Row{cell, 0, 0};
        }
        const std::optional<QString> desc = row.value->desc();
        // A missing and an empty description count alike and select the single identifier.
        const bool single = !desc || desc->isEmpty();
        auto* cell = new ConventionRadioCell(single ? QStringLiteral("ConvEditorCellSingle")
                                                    : QStringLiteral("ConvEditorCell"),
                                             row.value->name().value_or(QString()), desc, false);
        // Chosen gives the green row without a separator. ReadOnly shows the "radio-on" mark on
        // white, and the remaining case shows "radio-off" on white.
        const auto look = ConventionEditorRows::lookOf(manager, row, edit, cards);
        if (look == ConventionEditorRows::Look::Chosen) {
            cell->setChosen(true);
            cell->setDrawSeparator(false);
        } else {
            cell->setChosen(false, look == ConventionEditorRows::Look::ReadOnly
                                       ? QStringLiteral("radio-on")
                                       : QStringLiteral("radio-off"));
            // Has to follow setChosen, which has just made the background transparent.
            cell->setBackground(Qt::white);
            cell->setSeparatorColor(QVColors::outlineGrey());
        }
        return ConventionList::Row{cell, 0, 0};
    });
}

void QVXAccountConventionEditorViewController::rowClicked(int row) {
    // A refused row changes nothing and saves nothing.
    if (!ConventionEditorRows::isSelectable(m_rows, row, editable()))
        return;
    ConventionEditorRows::chooseValue(*conventionManager(), m_rows.at(row), cardsMode());
    // Rebuilds all the rows because the previously chosen value must lose its mark too. The cells
    // are replaced, so cell pointers kept from before a click are no longer valid.
    reloadData();
    // Only the session's choice is the player's; a manager of the screen's own is never saved.
    if (usesSharedManager())
        ConventionSettings::save();
}

} // namespace qv
