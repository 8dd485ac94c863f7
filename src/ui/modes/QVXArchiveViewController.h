/*
 * Declares the archive screen, which acts as both data source and delegate of the table it owns.
 * The category chooses the table's columns and the author narrows the requests, so both belong to
 * the setup before the view is first loaded. After that, selections reported by the table lead to
 * openRow and from there possibly to play.
 */
#pragma once

#include "records/AuthorComments.h"
#include "records/TournamentArchive.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class QVXTableView;

// The player's past tournaments of one category, page by page; a row opens its result or, before
// any played deal, starts play.
class QVXArchiveViewController : public QVXViewController,
                                 public QVXTableViewDataSource,
                                 public QVXTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 categoryID READ categoryID WRITE setCategoryID)
public:
    static inline const QString kScreenClass = QStringLiteral("QVXArchiveViewController");
    // The one key under which the cells, legends and loading block are registered with the table;
    // openRow looks rows up by the same key.
    static inline const QString kKey = QStringLiteral("archive");

    explicit QVXArchiveViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    qint64 categoryID() const { return m_categoryID; }
    // Before the screen is first shown.
    void setCategoryID(qint64 categoryID) { m_categoryID = categoryID; }
    AuthorCommentsPtr author() const { return m_author; }
    void setAuthor(const AuthorCommentsPtr& author) { m_author = author; }
    QVXTableView* tableView() const { return m_tableView; }
    QLabel* titleLabel() const { return m_titleLabel; }

    static QString archiveResult(double result, qint64 type, qint64 numPlayedDeal);
    void play(const TournamentArchivePtr& archive);
    // What a click on the row does.
    void openRow(qint64 row);

    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    // Pages reach the table through the completion of the loading block, so this screen does
    // nothing further when they arrive.
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    void tableViewSelectionDidChange(QVXTableView* tableView) override;

    void viewWillAppear() override;
    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;

private:
    qint64 m_categoryID = 0;
    // May be null, in which case archives are requested without an author ID.
    AuthorCommentsPtr m_author;
    QLabel* m_titleLabel = nullptr;
    // Null until initView has run. openRow uses it unchecked, so it must not be called before the
    // view is loaded.
    QVXTableView* m_tableView = nullptr;
};

} // namespace qv
