#pragma once

#include "records/Federation.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

#include <optional>

class QLabel;
class QTableWidget;
class QTimer;

namespace qv {

class FocusRingTextfield;

// Every federation the server knows, narrowed on the client by a search, each with a "Choose"
// button. A choice is recorded on the server first, then in the session and the host.
class QVXFederationSelectorViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXFederationSelectorViewController(QVXFederationViewController* parentVC,
                                                 QWidget* parent = nullptr);
    QString screenClass() const override { return QStringLiteral("QVXFederationSelectorViewController"); }

    // Loads the list while there is none, else applies the search.
    void update();
    void selectFederation(const FederationPtr& federation);

    void viewWillAppear() override;
    void viewWillDisappear() override;

    QVXFederationViewController* parentVC() const { return m_parentVC; }
    FocusRingTextfield* searchField() const { return m_searchField; }
    QTableWidget* tableView() const { return m_tableView; }
    QTimer* timer() const { return m_timer; }
    const std::optional<QList<FederationPtr>>& federations() const { return m_federations; }
    const std::optional<QList<FederationPtr>>& filteredFederations() const { return m_filteredFederations; }

protected:
    void initView() override;

private:
    void reloadTable();

    QPointer<QVXFederationViewController> m_parentVC;
    QLabel* m_titleLabel = nullptr;
    FocusRingTextfield* m_searchField = nullptr;
    QTableWidget* m_tableView = nullptr;
    QTimer* m_timer = nullptr;
    std::optional<QList<FederationPtr>> m_federations;
    std::optional<QList<FederationPtr>> m_filteredFederations;
};

} // namespace qv
