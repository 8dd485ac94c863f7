#pragma once

#include "private/PTTournamentRows.h"
#include "records/PrivateTournamentProperties.h"
#include "records/PrivateTournamentsData.h"
#include "ui/shell/PrivateTournamentsSetup.h"
#include "ui/shell/QVXViewController.h"

#include <optional>

class QLabel;
class QListWidget;

namespace qv {

// The player's own private tournament settings, each with its delete and change-password buttons,
// and a create row while the summary the home gave allows more.
class QVXPTManageViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr qint64 kCategory = 15;

    explicit QVXPTManageViewController(const PrivateTournamentsSetup& setup = {}, QWidget* parent = nullptr);

    QString screenClass() const override { return QStringLiteral("QVXPTManageViewController"); }

    void viewWillAppear() override;

    // Reads the settings again; the table keeps what it shows when the read fails.
    void loadProperties();
    void createTournament();
    void reloadTable();

    bool offerCreate() const;
    QList<PTTournamentRows::ManageRow> rows() const;
    const std::optional<QList<PrivateTournamentPropertiesPtr>>& properties() const { return m_properties; }
    const PrivateTournamentsDataPtr& data() const { return m_data; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QListWidget* tableview() const { return m_table; }
    QWidget* cellAt(int row) const;

    QSize sizeHint() const override { return {1280, 760}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* cellFor(int row, PTTournamentRows::ManageRow kind);
    // Each row as high as its cell needs at the table's width.
    void updateRowHeights();

    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgHeader = nullptr;
    QListWidget* m_table = nullptr;
    std::optional<QList<PrivateTournamentPropertiesPtr>> m_properties;
    PrivateTournamentsDataPtr m_data;
};

} // namespace qv
