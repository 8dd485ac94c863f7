#pragma once

#include "settings/SwitchPageRows.h"
#include "ui/settings/SettingsPage.h"

namespace qv {

// One of the settings window's on/off pages (sounds, e-mails, push, privacy). Every change is written
// into the player's settings and the whole settings text saved at once; rows never stay selected.
class QVXAccountSwitchViewController : public SettingsPage {
    Q_OBJECT
public:
    explicit QVXAccountSwitchViewController(SwitchPageRows::Page page, QWidget* parent = nullptr);

    QString screenClass() const override { return SwitchPageRows::screenClass(m_page); }
    SwitchPageRows::Page page() const { return m_page; }

    void reloadData() override;

private:
    void onToggle(int tag, bool on);
    void choose(int row, QWidget* sender);

    SwitchPageRows::Page m_page;
};

} // namespace qv
