#pragma once

#include "ui/shell/QVXMenuItem.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

class QLabel;
class QListWidget;

namespace qv {

class QVXClickView;

// The menu column of the main screen. The marked row (painted as current) and the list's own
// selection are separate: only a change of selection runs an item's action.
class QVXMainMenuViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXMainMenuViewController(QWidget* parent = nullptr);
    ~QVXMainMenuViewController() override;

    const QList<QVXMenuItem>& items() const { return m_items; }
    int selectedRowIndex() const { return m_selectedRowIndex; }
    double heightCell = 55;
    double heightSection = 65;
    double separatorLeftMargin = 0;
    double separatorRightMargin = 0;

    void buildItems();
    // Runs the item's action as a click would.
    void selectItem(int type);
    // Marks without running anything.
    void updateWithType(int type);
    // Queued; safe from any thread.
    void updateMenu();
    void updateServer();
    // Rebuilds the rows now.
    void reloadData();

    QListWidget* menuTableView() const { return m_table; }
    QLabel* menuLabel() const { return m_menuLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* serverLabel() const { return m_serverLabel; }
    QVXClickView* clickView() const { return m_clickView; }
    int rowOfType(int type) const;
    QWidget* cellAt(int row) const;
    int heightOfRow(int row) const;

    void viewWillAppear() override;
    void viewDidAppear() override;
    QSize sizeHint() const override { return {230, 600}; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tableViewSelectionDidChange();
    void runItem(int row);
    QWidget* makeCell(int row);

    QList<QVXMenuItem> m_items;
    int m_selectedRowIndex = -1;
    bool m_observing = false;
    bool m_reloading = false;
    bool m_reloadQueued = false;
    QListWidget* m_table = nullptr;
    QLabel* m_menuLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_serverLabel = nullptr;
    QVXClickView* m_clickView = nullptr;
};

} // namespace qv
