#pragma once

#include "records/PlayerSettings.h"
#include "ui/shell/QVXViewController.h"

namespace qv {

class ConventionList;

// Base of the settings window's own pages: a list over the signed-in player's settings, read again
// and redrawn each time the page shows. Without a signed-in player a page changes nothing.
class SettingsPage : public QVXViewController {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    ConventionList* tableView() const { return m_list; }
    const PlayerSettingsPtr& settings() const { return m_settings; }
    void viewDidAppear() override;
    // Rebuilds the rows from the settings.
    virtual void reloadData() = 0;

    QSize sizeHint() const override { return {560, 600}; }

protected:
    void initView() override;
    // A click on a row's free space turns its toggle or opens its choice.
    virtual void rowClicked(int row);
    // Sends the whole settings text through the session's save.
    void save() const;

private:
    void takeSettings();

    ConventionList* m_list = nullptr;
    PlayerSettingsPtr m_settings;
};

} // namespace qv
