#pragma once

#include "community/Person.h"
#include "community/SearchDelay.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <optional>

class QLineEdit;
class QTableWidget;
class QTimer;

namespace qv {

class NoResultViewX;
class QVXRoundedButton;
class QVXSearchKitSearchCell;

// The player search embedded in a page: players of the service found by a typed pattern, each with
// its relation to the player and a friend request, and a second tab with the Facebook contacts.
// Its host passes the appearance calls on.
class QVXSearchKitViewController : public QVXViewController, private QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXSearchKitViewController");

    // Without the source buttons the kit shows only the service's search.
    explicit QVXSearchKitViewController(bool hideButtons = false, QWidget* parent = nullptr);
    ~QVXSearchKitViewController() override;

    QString screenClass() const override { return kScreenClass; }
    void viewDidAppear() override;

    void onSearch();
    void search(const QString& pattern);
    // The current search again, when the field holds enough to search.
    void refreshSearchResult();
    void btnQuavindelHandler();
    void btnFacebookHandler();
    void initFacebook();
    void onAdd(QVXRoundedButton* sender, const Person& person);
    void onInvite(const Person& person);

    // The list of the source on show.
    const std::optional<QList<Person>>& persons() const;
    bool hideButtons() const { return m_hideButtons; }
    bool searchPending() const { return m_delay.isArmed(); }

    QLineEdit* searchTextfield() const { return m_searchTextfield; }
    QVXRoundedButton* searchButton() const { return m_searchButton; }
    QVXTintedSegmentedControl* searchSegmentedControl() const { return m_searchSegmentedControl; }
    QTableWidget* searchTableView() const { return m_searchTableView; }
    QTableWidget* facebookTableView() const { return m_facebookTableView; }
    QVXRoundedButton* btnQuavindel() const { return m_btnQuavindel; }
    QVXRoundedButton* btnFacebook() const { return m_btnFacebook; }
    QWidget* buttonsBar() const { return m_buttonsBar; }
    QWidget* viewSearch() const { return m_viewSearch; }
    QWidget* fbSearch() const { return m_fbSearch; }
    NoResultViewX* noResult() const { return m_noResult; }
    NoResultViewX* noResultFacebook() const { return m_noResultFacebook; }
    QVXActivityIndicator* spinner() const { return m_spinner; }
    // The row's cell of the table showing, or null.
    QVXSearchKitSearchCell* cellAt(QTableWidget* table, int row) const;

    QSize sizeHint() const override { return {480, 420}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;
    void textChanged();
    void tick();
    void updateButtonColors();
    void reloadTable(QTableWidget* table);
    void fillRow(QVXSearchKitSearchCell* cell, const Person& person);
    void rowClicked(QTableWidget* table, int row);
    void placeOverlays();
    void stopSpinner();

    bool m_hideButtons = false;
    // Each table keeps its own list, so a late answer of one source never changes the other's rows.
    std::optional<QList<Person>> m_searchPersons;
    std::optional<QList<Person>> m_facebookPersons;
    SearchDelay m_delay;
    QTimer* m_tick = nullptr;
    // Only the answer of the latest search is shown.
    quint64 m_searchGeneration = 0;
    QWidget* m_buttonsBar = nullptr;
    QVXRoundedButton* m_btnQuavindel = nullptr;
    QVXRoundedButton* m_btnFacebook = nullptr;
    QWidget* m_viewSearch = nullptr;
    QWidget* m_fbSearch = nullptr;
    QLineEdit* m_searchTextfield = nullptr;
    QVXRoundedButton* m_searchButton = nullptr;
    QVXTintedSegmentedControl* m_searchSegmentedControl = nullptr;
    QTableWidget* m_searchTableView = nullptr;
    QTableWidget* m_facebookTableView = nullptr;
    NoResultViewX* m_noResult = nullptr;
    NoResultViewX* m_noResultFacebook = nullptr;
    QPointer<QVXActivityIndicator> m_spinner;
    // By player: the message of a friend request not yet taken by the server.
    QHash<qint64, QString> m_requestDrafts;
};

} // namespace qv
