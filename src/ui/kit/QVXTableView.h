#pragma once

#include "shell/PagedWindow.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>
#include <optional>

namespace qv {

class NoResultViewX;
class PagedTableModel;
class QVXTableHeaderView;
class QVXTableRowView;
class QVXTableViewDataSource;
class QVXTableViewDelegate;

// The list of every long server-side list: one window of each key's list at a time, loading rows
// above and below it that fetch the neighbouring page when scrolled onto, and the player's own
// row centred after a load around it. The paging decisions live in the window (PagedWindow); this
// view shows it and forwards scrolling and selection.
class QVXTableView : public QTableView {
    Q_OBJECT
public:
    using CellFactory = std::function<QWidget*()>;

    static constexpr int kLoadingRowHeight = 60;
    static constexpr int kSpinnerSide = 30;
    static inline const QString kSpinnerColumn = QStringLiteral("Column1");

    explicit QVXTableView(QWidget* parent = nullptr);
    ~QVXTableView() override;

    void setDataSource(QVXTableViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(QVXTableViewDelegate* delegate) { m_delegate = delegate; }
    QVXTableViewDataSource* myDataSource() const { return m_dataSource; }
    QVXTableViewDelegate* myDelegate() const { return m_delegate; }

    // Once, after data source and delegate and before the keys. Without a locator the session's
    // record locator finds the own row.
    void initialize(std::shared_ptr<RowLocator> locator = nullptr);

    // The columns every key shows, by identifier ("Column1"...), and the cells each identifier makes.
    void setColumnIdentifiers(const QStringList& identifiers);
    QStringList columnIdentifiers() const;
    int columnForIdentifier(const QString& identifier) const;
    void registerCell(const QString& cellIdentifier, CellFactory factory);
    // Widths a column keeps on resize; the space beyond the minimums goes to the columns that
    // may grow, in order. max < 0 means no maximum.
    void setColumnWidthRange(const QString& identifier, int min, int max);
    void applyColumnWidths();

    void addKey(const QString& key, const QHash<QString, QString>& cellIdentifiers,
                const std::optional<QHash<QString, QString>>& columnLegends, const QString& noResultText,
                const QColor& color);
    void setLoadingBlock(PagedWindow::LoadingBlock block, const QString& key);
    void setLoadingBlock(const PagedWindow::LoadingBlock& block, const QStringList& keys);
    void selectKey(const QString& key);
    QString getKey() const { return m_window->currentKey(); }
    void clearKey(const QString& key);
    void updateNoResultText(const QString& text, const QString& key);
    // Shows the current key's no-result view over the table, or hides it, until the next reload.
    void setBackgroundViewVisible(bool visible);

    void loadAround(qint64 index) { m_window->loadAround(index); }
    void loadToTop() { m_window->loadToTop(); }
    void loadForKey(const QString& key, qint64 offset, qint64 num, qint64 scrollIndex, int position);
    void replaceValuesForKey(const QString& key, const QVariantList& items);
    void replaceValuesForKey(const QString& key, const QVariantList& items, qint64 offset, qint64 total);

    QVariant objectAtIndex(qint64 row, const QString& key) const { return m_window->objectAtIndex(row, key); }
    QVariantList valuesForKey(const QString& key) const { return m_window->valuesForKey(key); }
    qint64 totalForKey(const QString& key) const { return m_window->totalForKey(key); }
    bool isLoadingForKey(const QString& key) const { return m_window->isLoadingForKey(key); }
    bool loadedForKey(const QString& key) const { return m_window->loadedForKey(key); }
    bool hasPrevResults() const { return m_window->hasPrevResults(); }
    bool hasMoreResults() const { return m_window->hasMoreResults(); }
    qint64 indexForIndex(qint64 index, const QString& key) const {
        return m_window->indexForIndex(index, key);
    }
    qint64 numberOfRows() const { return m_window->rows(); }

    PagedWindow* pagedWindow() const { return m_window; }
    PagedTableModel* pagedModel() const { return m_model; }
    QVXTableHeaderView* tableHeaderView() const { return m_header; }
    NoResultViewX* noResultView() const { return m_noResult; }
    qint64 myPlayerID() const { return m_window->myPlayerID(); }
    // After a load around the player, the line of this team is the one scrolled to.
    void setMyTeamID(const QString& teamID);

    std::optional<QColor> selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& color);
    int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);

    void updateTableHeaderView();
    // The row at the bottom edge of the viewport, -1 when the rows end above it.
    int lastVisibleRow() const;
    // The cell widget shown at a row and column, none for rows not built yet.
    QWidget* cellAt(int row, int column) const;
    void showActivityIndicator();
    void hideActivityIndicator();
    // Scrolls the table row into view at the position (top, centre, bottom).
    void scrollRowTo(qint64 row, int position);
    QRect rowRect(int row) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void reloadData();
    void buildVisibleCells();
    QWidget* loadingCell();
    void viewDidScroll();
    void pageAfterLoad(const QString& key, bool edgeMoved);
    void updateSelectedCells();

    PagedWindow* m_window;
    PagedTableModel* m_model;
    QVXTableHeaderView* m_header;
    QVXTableRowView* m_rowView;
    NoResultViewX* m_noResult;
    QVXTableViewDataSource* m_dataSource = nullptr;
    QVXTableViewDelegate* m_delegate = nullptr;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, QPair<int, int>> m_widthRanges;
    QHash<QString, QColor> m_noResultColors;
    QSet<int> m_builtRows;
    std::optional<QColor> m_selectionColor;
    int m_rowHeight = 40;
    bool m_reloading = false;
};

} // namespace qv
