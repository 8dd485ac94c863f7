#pragma once

#include "records/ListCountry.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

class QTableWidget;

namespace qv {

class QVXCountryCell;
class QVXRoundedButton;

// The countries that have players, with their numbers, sorted by name or by players. The list is
// fetched once per session and kept there with its order.
class QVXCountriesViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXCountriesViewController");
    static constexpr int kRowHeight = 44;

    explicit QVXCountriesViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }

    const std::optional<QList<ListCountryPtr>>& countries() const { return m_countries; }
    QVXRoundedButton* lgdCountry() const { return m_lgdCountry; }
    QVXRoundedButton* lgdNumber() const { return m_lgdNumber; }
    QTableWidget* tableView() const { return m_tableView; }
    int tableViewWidth() const { return m_tableViewWidth; }
    QVXCountryCell* cellAt(int row) const;
    // How often the table was filled, for telling a resort from nothing done.
    int reloadCount() const { return m_reloads; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void onCountry();
    void onPlayerNumber();
    void updateTableViewFrame(bool animated);
    void updateButtons();

    QSize sizeHint() const override { return {600, 600}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sortBy(qint32 sortType);
    void reloadData();

    std::optional<QList<ListCountryPtr>> m_countries;
    QWidget* m_column = nullptr;
    QVXRoundedButton* m_lgdCountry = nullptr;
    QVXRoundedButton* m_lgdNumber = nullptr;
    QTableWidget* m_tableView = nullptr;
    int m_tableViewWidth = 0;
    int m_reloads = 0;
};

} // namespace qv
