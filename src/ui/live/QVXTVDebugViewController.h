#pragma once

#include "live/EventQueue.h"
#include "ui/live/QVXTVViewController.h"

class QTableWidget;

namespace qv {

class LivePanelHost;
class QVXTVDebugCell;

// A developer panel of the live bar: every stored step of the followed table, one row each.
// Selecting a row leaves live mode and shows the table as it stood at that step.
class QVXTVDebugViewController : public QVXTVViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTVDebugViewController");

    explicit QVXTVDebugViewController(LivePanelHost* host, QWidget* parent = nullptr);
    ~QVXTVDebugViewController() override;
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void windowResized() override;
    // Takes the followed table's queue from the store (the store's own, not a copy) and reloads.
    void reloadQueue() override;
    void scrollToBottom();
    void reloadData();
    int numberOfRows() const;
    int heightOfRow(int row) const;
    void tableViewSelectionDidChange();

    const EventQueuePtr& queue() const { return m_queue; }
    QTableWidget* tableview() const { return m_tableview; }
    QVXTVDebugCell* cellAt(int row) const;

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVXTVDebugCell* makeCell(int row) const;

    LivePanelHost* m_host;
    QTableWidget* m_tableview = nullptr;
    EventQueuePtr m_queue;
};

} // namespace qv
