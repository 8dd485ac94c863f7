#pragma once

#include "community/QVXSeriesHistoryItemData.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/SeriesHistorySetup.h"

#include <QList>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace qv {

// The popup of a player's series history: one strip of series badges, counts and trend arrows that
// scrolls sideways and opens at its right end. Built once, when its view loads.
class QVXSeriesHistoryViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXSeriesHistoryViewController");

    explicit QVXSeriesHistoryViewController(const SeriesHistorySetup& setup = {}, QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    // Read when the view loads.
    const std::optional<QString>& history() const { return m_history; }
    void setHistory(std::optional<QString> history) { m_history = std::move(history); }
    const std::optional<QList<QVXSeriesHistoryItemData>>& datas() const { return m_datas; }

    QWidget* topBg() const { return m_topBg; }
    QLabel* headerTitle() const { return m_headerTitle; }
    QPushButton* closeBtn() const { return m_closeBtn; }
    QScrollArea* scrollview() const { return m_scrollview; }
    QWidget* contentView() const { return m_contentView; }

    void close();
    QSize sizeHint() const override { return {620, 196}; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildHistory();
    void scrollToEnd();

    std::optional<QString> m_history;
    std::optional<QList<QVXSeriesHistoryItemData>> m_datas;
    QWidget* m_topBg = nullptr;
    QLabel* m_headerTitle = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QScrollArea* m_scrollview = nullptr;
    QWidget* m_contentView = nullptr;
};

} // namespace qv
