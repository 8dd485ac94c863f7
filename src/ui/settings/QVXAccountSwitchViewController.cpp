/*
 * Fills one on/off page of the settings window and writes each change back to the player's
 * settings. reloadData turns the SwitchPageRows entries for the page given at construction into
 * toggle or choice cells, whose handlers come back to onToggle and choose with a tag or a row
 * index. Both change the shared settings object first and save after it, so the saved text already
 * holds the new value.
 */
#include "ui/settings/QVXAccountSwitchViewController.h"

#include "platform/Localization.h"
#include "sound/QVXSoundManager.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/SettingsChoiceCell.h"
#include "ui/settings/SettingsChoicePopover.h"
#include "ui/settings/SettingsToggleCell.h"

#include <QPointer>

namespace qv {

namespace {
constexpr int kRowHeight = 48;
constexpr int kMusicTag = 1;
} // namespace

QVXAccountSwitchViewController::QVXAccountSwitchViewController(SwitchPageRows::Page page, QWidget* parent)
    : SettingsPage(parent)
    , m_page(page) {}

void QVXAccountSwitchViewController::reloadData() {
    if (!tableView())
        return;
    const QList<SwitchPageRows::Row> rows = SwitchPageRows::rows(m_page);
    // The cells keep their handlers, so these hold a guarded pointer that turns null with the
    // page. They copy self and the row index, because the local rows list is gone once this method
    // returns.
    const QPointer<QVXAccountSwitchViewController> self(this);
    // Without settings the list gets zero rows, which keeps the row builder from dereferencing a
    // null pointer.
    tableView()->reload(settings() ? int(rows.size()) : 0, [&](int r) -> ConventionList::Row {
        const SwitchPageRows::Row& row = rows.at(r);
        if (row.choice()) {
            const QString value = SwitchPageRows::choiceText(SwitchPageRows::choice(*settings(), r));
            return {new SettingsChoiceCell(L(row.titleKey), value,
                                           [self, r](QWidget* sender) {
                                               if (self)
                                                   self->choose(r, sender);
                                           }),
                    kRowHeight, 0};
        }
        return {new SettingsToggleCell(L(row.titleKey), QString(),
                                       SwitchPageRows::value(*settings(), m_page, row.tag), row.tag,
                                       [self](int tag, bool on) {
                                           if (self)
                                               self->onToggle(tag, on);
                                       }),
                kRowHeight, 0};
    });
}

void QVXAccountSwitchViewController::onToggle(int tag, bool on) {
    if (!settings())
        return;
    SwitchPageRows::setValue(*settings(), m_page, tag, on);
    // A tag has a meaning only together with its page, so tag 1 on another page must not touch the
    // music. Storing the value is not enough here: the music has to start or stop at once.
    if (m_page == SwitchPageRows::Page::sounds && tag == kMusicTag) {
        if (on)
            QVXSoundManager::sharedManager().startMusic();
        else
            QVXSoundManager::sharedManager().stopMusic();
    }
    save();
}

void QVXAccountSwitchViewController::choose(int row, QWidget* sender) {
    const QPointer<QVXAccountSwitchViewController> self(this);
    QList<SettingsChoicePopover::Option> options;
    for (const SwitchPageRows::Choice& choice : SwitchPageRows::choices()) {
        // Each option copies its choice, since the loop variable is a reference, and checks page
        // and settings again when it is clicked, as either may have gone while the popover was
        // open.
        options.append({SwitchPageRows::buttonText(choice), [self, row, choice] {
                            if (!self || !self->settings())
                                return;
                            SwitchPageRows::setChoice(*self->settings(), row, choice.stored);
                            self->save();
                            // The cell is looked up at click time because a reload may have
                            // replaced it; the cast gives null if no choice cell is there, and
                            // then just the text update is skipped.
                            if (auto* cell = qobject_cast<SettingsChoiceCell*>(self->tableView()->cell(row)))
                                cell->setValueText(L(choice.key));
                        }});
    }
    SettingsChoicePopover::show(sender, SwitchPageRows::rows(m_page).at(row).titleKey, options);
}

} // namespace qv
