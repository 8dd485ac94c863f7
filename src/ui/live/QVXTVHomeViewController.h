#pragma once

#include "live/LiveHomeData.h"
#include "server/Error.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/LiveHomeSetup.h"
#include "ui/shell/QVXViewController.h"

class QLabel;
class QTableWidget;

namespace qv {

class QVXTVHomeArchiveCell;
class QVXTVHomeMatchCell;
class QVXTVHomeTableCell;
class QVXTVHomeUpcomingMatchCell;
class QVXTVHomeUpcomingTransmissionCell;

// The entry of the live broadcast: ongoing matches with their tables, coming events and archived
// events, or one archived event's matches when opened on it. Each appearance asks the server once.
class QVXTVHomeViewController : public QVXViewController, public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTVHomeViewController");
    static constexpr int kDefaultRowHeight = 50;

    explicit QVXTVHomeViewController(const LiveHomeSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXTVHomeViewController() override;
    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;

    const LiveHomeData& data() const { return m_data; }
    qint64 currentSegment() const;
    QVXTintedSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QTableWidget* tableView() const { return m_tableView; }
    QLabel* noResultLabel() const { return m_noResultLabel; }
    // Acts on a click on the row, as the table does.
    void selectRow(int row);

protected:
    void initView() override;

private:
    void loadData();
    void eventsArrived(const LiveEventsPtr& events, const ErrorPtr& error);
    void matchesArrived(const std::optional<QList<QVTVMatchPtr>>& matches, const ErrorPtr& error);
    void failed(const ErrorPtr& error);
    void reloadData();
    QWidget* makeRow(int row);
    int rowHeight(int row);

    LiveHomeData m_data;
    QLabel* m_titleLabel = nullptr;
    QVXTintedSegmentedControl* m_segmentedControl = nullptr;
    QTableWidget* m_tableView = nullptr;
    QLabel* m_noResultLabel = nullptr;
    // Filled only to measure a row's height.
    QVXTVHomeMatchCell* m_measureMatch = nullptr;
    QVXTVHomeUpcomingMatchCell* m_measureUpcoming = nullptr;
    QVXTVHomeTableCell* m_measureTable = nullptr;
    QVXTVHomeUpcomingTransmissionCell* m_measureTransmission = nullptr;
    QVXTVHomeArchiveCell* m_measureArchive = nullptr;
};

} // namespace qv
