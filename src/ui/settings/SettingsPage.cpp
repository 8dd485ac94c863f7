/*
 * Keeps a list in step with the signed-in player's settings and routes row clicks to the cell that
 * was hit. Both initView and viewDidAppear fetch the settings first and then rebuild the rows,
 * since reloadData draws from what takeSettings stored.
 */
#include "ui/settings/SettingsPage.h"

#include "session/QVCore.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/SettingsChoiceCell.h"
#include "ui/settings/SettingsToggleCell.h"

#include <QVBoxLayout>

namespace qv {

SettingsPage::SettingsPage(QWidget* parent)
    : QVXViewController(parent) {}

void SettingsPage::initView() {
    ConventionLook::fillWhite(this);
    m_list = new ConventionList(this);
    connect(m_list, &ConventionList::rowClicked, this, [this](int row) { rowClicked(row); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->addWidget(m_list);
    takeSettings();
    // The subclass fills the list here, not in the constructor, where a pure virtual call could
    // not reach it.
    reloadData();
}

void SettingsPage::viewDidAppear() {
    takeSettings();
    reloadData();
}

void SettingsPage::takeSettings() {
    // The record of whoever is signed in now: a page kept across a change of player never writes
    // the former player's settings.
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    m_settings = player ? player->settings() : nullptr;
}

// A cell of another type, or a null one, fails both casts and the click does nothing.
void SettingsPage::rowClicked(int row) {
    QWidget* cell = m_list->cell(row);
    if (auto* toggle = qobject_cast<SettingsToggleCell*>(cell))
        toggle->flip();
    else if (auto* choice = qobject_cast<SettingsChoiceCell*>(cell))
        choice->open();
}

void SettingsPage::save() const {
    if (m_settings)
        m_settings->save();
}

} // namespace qv
