/*
 * Declares the club selection screen that the federation host builds when
 * FederationRules::childFor() answers clubSelector. The object is both data source and delegate of
 * its table, so the table calls back here for the contents of its cells and for row selection. It
 * gets the federation at construction and offers no setter, so a change of federation needs a new
 * object. The host builds the view first and then forwards its own appear and disappear events.
 */
#pragma once

#include "records/Club.h"
#include "records/Federation.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <optional>

class QLabel;
class QSpacerItem;
class QTimer;
class QVBoxLayout;

namespace qv {

class FederationButton;
class FocusRingTextfield;

class QVXTableView;

// The player's federation, with a change and a remove button, above the federation's clubs searched
// on the server page by page, each with a "Choose" button, and an offer to suggest a missing club.
class QVXClubSelectorViewController : public QVXViewController,
                                      public QVXTableViewDataSource,
                                      public QVXTableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("clubs");
    static constexpr int kCollapsedSpacing = 20;
    static constexpr int kExpandedSpacing = 10;

    // The federation is taken by value as a shared pointer, so it stays alive with this object
    // even if the session moves on to another one.
    QVXClubSelectorViewController(QVXFederationViewController* parentVC, FederationPtr federation,
                                  QWidget* parent = nullptr);
    QString screenClass() const override { return QStringLiteral("QVXClubSelectorViewController"); }

    // Loads the list again from the start with the search as typed.
    void update();
    void updateSuggestion(bool notFound, const std::optional<QString>& search, bool collapse);
    void selectClub(const ClubPtr& club);
    void onModify();
    void onDelete();
    void onSuggestClub();

    // Can run more than once for one object: the host forwards it whenever it appears itself, and
    // also right after putting this child in place while shown.
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // Paged table.
    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    // Nothing here reacts to a finished page or to the end of the list, yet the table's interfaces
    // want both methods.
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    // Refuses selection for any row, so a click on a row picks nothing and a choice has to come in
    // through selectClub().
    bool shouldSelectRow(QVXTableView*, qint64) override { return false; }

    const FederationPtr& federation() const { return m_federation; }
    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }
    FocusRingTextfield* searchField() const { return m_searchField; }
    QVXTableView* tableView() const { return m_tableView; }
    QLabel* suggestClubLabel() const { return m_suggestClubLabel; }
    FederationButton* modifyBtn() const { return m_modifyBtn; }
    FederationButton* deleteBtn() const { return m_deleteBtn; }
    FederationButton* suggestClubBtn() const { return m_suggestClubBtn; }
    // Reflects the stored flag and measures nothing.
    bool isListCollapsed() const { return m_collapsed; }
    int suggestLabelBottomSpacing() const;
    QTimer* timer() const { return m_timer; }

protected:
    void initView() override;

private:
    // The completion takes an optional list, so a load can end without one, which is different
    // from ending with an empty list.
    void loadClubs(
        qint64 offset, qint64 count,
        std::function<void(const std::optional<QVariantList>&, qint64, qint64, const QVariant&)> completion);
    void pageEnded();

    // Becomes null by itself when the host is destroyed, so test it before use, above all in
    // answers that arrive late.
    QPointer<QVXFederationViewController> m_parentVC;
    FederationPtr m_federation;
    QVBoxLayout* m_root = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    FederationButton* m_modifyBtn = nullptr;
    FederationButton* m_deleteBtn = nullptr;
    QLabel* m_selectClubLabel = nullptr;
    FocusRingTextfield* m_searchField = nullptr;
    QVXTableView* m_tableView = nullptr;
    QLabel* m_suggestClubLabel = nullptr;
    // A spacer item is no QObject and has no parent; once added to a layout, that layout owns and
    // deletes it.
    QSpacerItem* m_suggestLabelBottom = nullptr;
    FederationButton* m_suggestClubBtn = nullptr;
    QTimer* m_timer = nullptr;
    bool m_collapsed = false;
    // A search asked for while a page was loading, run once that load has ended.
    bool m_searchWaiting = false;
};

} // namespace qv
