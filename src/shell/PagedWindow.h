#pragma once

#include "shell/RowLocator.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace qv {

// The window of a paged list: per key, one page of a list the server holds, its total, where
// each item sits in the whole list and how the next page is fetched. The table view shows it and
// forwards scrolling; everything that decides what to load lives here.
class PagedWindow : public QObject {
    Q_OBJECT
public:
    // items is none when the call failed.
    using Completion = std::function<void(const std::optional<QVariantList>& items, qint64 offset,
                                          qint64 total, const QVariant& userInfo)>;
    using LoadingBlock = std::function<void(qint64 offset, qint64 count, Completion completion)>;

    // Position of a scroll target: the row at the top, centred on the own row, or at the bottom.
    enum Position { Top = -1, Centre = 0, Bottom = 1 };

    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
    // The index that asks for the page holding the signed-in player.
    static constexpr qint64 kAroundPlayer = -120;

    struct Request {
        qint64 offset = 0;
        qint64 count = 0;
        qint64 scrollIndex = -1;
        int position = Centre;
        bool operator==(const Request&) const = default;
    };

    explicit PagedWindow(QObject* parent = nullptr);

    qint64 numResultLoad() const { return m_numResultLoad; }
    void setNumResultLoad(qint64 n) { m_numResultLoad = n; }
    qint64 overlap() const { return m_overlap; }
    void setOverlap(qint64 n) { m_overlap = n; }

    void setRowLocator(std::shared_ptr<RowLocator> locator) { m_locator = std::move(locator); }
    const std::shared_ptr<RowLocator>& rowLocator() const { return m_locator; }
    qint64 myPlayerID() const { return m_myPlayerID; }
    void setMyPlayerID(qint64 id) { m_myPlayerID = id; }

    // ---- Keys ----
    // Adding a key again replaces its window, cell identifiers and no-result text, and its legends
    // when legends are given.
    void addKey(const QString& key, const QHash<QString, QString>& cellIdentifiers,
                const std::optional<QHash<QString, QString>>& columnLegends, const QString& noResultText);
    bool hasKey(const QString& key) const { return m_keys.contains(key); }
    void setLoadingBlock(LoadingBlock block, const QString& key);
    void setLoadingBlock(const LoadingBlock& block, const QStringList& keys);
    void selectKey(const QString& key);
    QString currentKey() const { return m_current; }
    QHash<QString, QString> cellIdentifiers(const QString& key) const;
    QHash<QString, QString> columnLegends(const QString& key) const;
    QString noResultText(const QString& key) const;
    void setNoResultText(const QString& key, const QString& text);

    // ---- The window ----
    QVariantList valuesForKey(const QString& key) const;
    qint64 totalForKey(const QString& key) const;
    bool isLoadingForKey(const QString& key) const;
    // Whether the current key's total is known; the argument is not consulted.
    bool loadedForKey(const QString& key) const;
    qint64 firstIndexForKey(const QString& key) const;
    qint64 lastIndexForKey(const QString& key) const;
    bool hasPrevResults() const;
    bool hasMoreResults() const;
    // Items of the current window plus the loading rows.
    qint64 rows() const;
    // Whether the current key's empty message shows: no window, or a known total and no rows.
    bool showsNoResult() const;
    bool isLoadingRow(qint64 row) const;
    // The item of a table row, none for a loading row or a row outside the window.
    QVariant objectAtIndex(qint64 row, const QString& key) const;
    // Window position of the item loaded under an absolute index, kNotFound when none.
    qint64 indexForIndex(qint64 absoluteIndex, const QString& key) const;
    // Window position (not row) of the signed-in player's own row, -1 when none.
    qint64 ownRowPosition(const QString& key) const;
    // Table row of a window position.
    qint64 rowForPosition(qint64 position) const { return position + (hasPrevResults() ? 1 : 0); }

    void clearKey(const QString& key);
    // Replaces the window and total, without any absolute index.
    void replaceValues(const QString& key, const QVariantList& items);
    // Replaces the window and total, with a fresh index map from the offset.
    void replaceValues(const QString& key, const QVariantList& items, qint64 offset, qint64 total);

    // ---- Loading ----
    void loadAround(qint64 index);
    void loadToTop();
    void load(qint64 offset, qint64 count, qint64 scrollIndex, int position);
    // The page that reaching an edge asks for; the top wins.
    std::optional<Request> pagingRequest(bool atTop, bool atBottom) const;
    // Loads what pagingRequest gives; true when something was asked.
    bool pageAtEdges(bool atTop, bool atBottom);

    // Scroll bar value that brings a row (top y and height in content coordinates) to the position
    // in a viewport of the height; centring above the top shows the top.
    static qint64 scrollTarget(qint64 rowY, qint64 rowHeight, qint64 viewportHeight, int position);

Q_SIGNALS:
    void reloadRequested();
    void headerUpdateRequested();
    void overlayRequested(bool shown);
    // Bring the table row to the position, right after the reload that shows the page.
    void scrollRequested(qint64 row, int position);
    // Before the window of the key changes.
    void didLoadResult(const QVariant& userInfo, const QString& key);
    // After every completion; edgeMoved says whether the current window's edges changed.
    void loadFinished(const QString& key, bool edgeMoved);

private:
    struct KeyState {
        QVariantList window;
        // Absolute index of each window item, -1 where the map holds none.
        QList<qint64> windowIndexes;
        bool hasMap = true;
        qint64 total = -1;
        bool loading = false;
        quint64 generation = 0;
        LoadingBlock block;
        QHash<QString, QString> identifiers;
        QHash<QString, QString> legends;
        QString noResultText;
    };

    void complete(const QString& key, quint64 generation, qint64 scrollIndex, int position,
                  const std::optional<QVariantList>& items, qint64 offset, qint64 total,
                  const QVariant& userInfo);
    void startLoad(qint64 offset, qint64 count, qint64 scrollIndex, int position);
    const KeyState* state(const QString& key) const;
    bool hasPrev(const KeyState* s) const;
    bool hasMore(const KeyState* s) const;

    QHash<QString, KeyState> m_keys;
    QString m_current;
    qint64 m_numResultLoad = 100;
    qint64 m_overlap = 20;
    qint64 m_myPlayerID = -1;
    std::shared_ptr<RowLocator> m_locator;
};

} // namespace qv
