/*
 * Keeps, for each key, a window of loaded items out of a possibly longer list, and replaces it
 * page by page. The load calls and pageAtEdges end in startLoad, which runs the key's block on a
 * later turn of the event loop; the block's callback leads to complete, which stores the page and
 * signals the view. The loading flag admits one load per key at a time, and the generation number
 * discards pages asked for before clearKey. Three numberings meet here: the absolute index in the
 * whole list, the position in the window, and the row, which also counts the loading rows.
 */
#include "shell/PagedWindow.h"

#include "platform/QVLog.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace qv {

PagedWindow::PagedWindow(QObject* parent)
    : QObject(parent) {}

// Adding a known key again empties its window and replaces its identifiers and text. Its loading
// block stays, and so do its legends when none are passed.
void PagedWindow::addKey(const QString& key, const QHash<QString, QString>& cellIdentifiers,
                         const std::optional<QHash<QString, QString>>& columnLegends,
                         const QString& noResultText) {
    KeyState& s = m_keys[key];
    s.window.clear();
    s.window.reserve(100);
    s.windowIndexes.clear();
    s.identifiers = cellIdentifiers;
    if (columnLegends)
        s.legends = *columnLegends;
    s.noResultText = noResultText;
}

// An unknown key is created here, so the block may be set before addKey is called.
void PagedWindow::setLoadingBlock(LoadingBlock block, const QString& key) {
    m_keys[key].block = std::move(block);
}

void PagedWindow::setLoadingBlock(const LoadingBlock& block, const QStringList& keys) {
    for (const QString& key : keys)
        setLoadingBlock(block, key);
}

// Selecting the current key again signals nothing. No load starts here; the caller has to ask for
// one.
void PagedWindow::selectKey(const QString& key) {
    if (key == m_current)
        return;
    m_current = key;
    Q_EMIT headerUpdateRequested();
    Q_EMIT reloadRequested();
}

// The pointer leads into the hash and must not be kept across a call that changes m_keys.
const PagedWindow::KeyState* PagedWindow::state(const QString& key) const {
    const auto it = m_keys.constFind(key);
    return it == m_keys.cend() ? nullptr : &*it;
}

QHash<QString, QString> PagedWindow::cellIdentifiers(const QString& key) const {
    const KeyState* s = state(key);
    return s ? s->identifiers : QHash<QString, QString>();
}

QHash<QString, QString> PagedWindow::columnLegends(const QString& key) const {
    const KeyState* s = state(key);
    return s ? s->legends : QHash<QString, QString>();
}

QString PagedWindow::noResultText(const QString& key) const {
    const KeyState* s = state(key);
    return s ? s->noResultText : QString();
}

void PagedWindow::setNoResultText(const QString& key, const QString& text) {
    if (m_keys.contains(key))
        m_keys[key].noResultText = text;
}

QVariantList PagedWindow::valuesForKey(const QString& key) const {
    const KeyState* s = state(key);
    return s ? s->window : QVariantList();
}

// -1 means the total is not known, which differs from 0, a loaded but empty list.
qint64 PagedWindow::totalForKey(const QString& key) const {
    const KeyState* s = state(key);
    return s ? s->total : -1;
}

bool PagedWindow::isLoadingForKey(const QString& key) const {
    const KeyState* s = state(key);
    return s && s->loading;
}

bool PagedWindow::loadedForKey(const QString&) const {
    return totalForKey(m_current) >= 0;
}

qint64 PagedWindow::firstIndexForKey(const QString& key) const {
    const KeyState* s = state(key);
    if (!s || !s->hasMap || s->windowIndexes.isEmpty())
        return -1;
    return s->windowIndexes.first();
}

qint64 PagedWindow::lastIndexForKey(const QString& key) const {
    const KeyState* s = state(key);
    if (!s || !s->hasMap || s->windowIndexes.isEmpty())
        return -1;
    return s->windowIndexes.last();
}

bool PagedWindow::hasPrev(const KeyState* s) const {
    // Items set without an offset carry the index -1, so they never count as having earlier
    // results.
    return s && s->hasMap && !s->windowIndexes.isEmpty() && s->windowIndexes.first() > 0;
}

bool PagedWindow::hasMore(const KeyState* s) const {
    if (!s || !s->hasMap || s->windowIndexes.isEmpty())
        return false;
    const qint64 last = s->windowIndexes.last();
    // An unknown total of -1 is raised to 0 and so offers no further page. With last 49 and total
    // 120, 50 < 120 and more can be loaded.
    return last != -1 && last + 1 < std::max<qint64>(s->total, 0);
}

bool PagedWindow::hasPrevResults() const {
    return hasPrev(state(m_current));
}

bool PagedWindow::hasMoreResults() const {
    return hasMore(state(m_current));
}

qint64 PagedWindow::rows() const {
    const KeyState* s = state(m_current);
    if (!s)
        return 0;
    // A window of 50 items with results on both sides gives 52 rows, one loading row at each end.
    return s->window.size() + (hasPrev(s) ? 1 : 0) + (hasMore(s) ? 1 : 0);
}

bool PagedWindow::showsNoResult() const {
    const KeyState* s = state(m_current);
    if (!s)
        return true;
    // While the total is unknown the message stays hidden, so an unloaded list does not pass for
    // an empty one.
    return s->total >= 0 && rows() == 0;
}

bool PagedWindow::isLoadingRow(qint64 row) const {
    const KeyState* s = state(m_current);
    if (!s)
        return false;
    const bool prev = hasPrev(s);
    const bool more = hasMore(s);
    const qint64 count = s->window.size();
    // With 50 items and both loading rows these are rows 0 and 51; with only the lower one it is
    // row 50.
    return (prev && row == 0) || (prev && more && row == count + 1) || (!prev && more && row == count);
}

QVariant PagedWindow::objectAtIndex(qint64 row, const QString& key) const {
    const KeyState* s = state(key);
    if (!s)
        return {};
    // A leading loading row shifts the items down by one. The loading rows themselves fall outside
    // the range and give an invalid value.
    const qint64 p = hasPrev(s) ? row - 1 : row;
    if (p < 0 || p >= s->window.size())
        return {};
    return s->window.at(p);
}

qint64 PagedWindow::indexForIndex(qint64 absoluteIndex, const QString& key) const {
    const KeyState* s = state(key);
    if (!s || !s->hasMap)
        return kNotFound;
    const qsizetype p = s->windowIndexes.indexOf(absoluteIndex);
    // A negative index is refused even when found, because -1 fills the map of a list set without
    // an offset.
    return p < 0 || absoluteIndex < 0 ? kNotFound : p;
}

// Walks the window until the locator names a position for an item, which wins over comparing
// player IDs. An ID of -1 ends the search at once, and a result of -1 means there is no row to
// scroll to.
qint64 PagedWindow::ownRowPosition(const QString& key) const {
    const KeyState* s = state(key);
    if (!s || !m_locator)
        return -1;
    for (qsizetype i = 0; i < s->window.size(); ++i) {
        const QVariant& item = s->window.at(i);
        const qint64 p = m_locator->positionToScrollTo(item, s->window, key);
        if (p >= 0)
            return p;
        const qint64 id = m_locator->playerIDForItem(item, key);
        if (id == -1)
            return -1;
        if (id == m_myPlayerID)
            return i;
    }
    return -1;
}

void PagedWindow::clearKey(const QString& key) {
    if (!m_keys.contains(key))
        return;
    KeyState& s = m_keys[key];
    s.window.clear();
    s.windowIndexes.clear();
    s.hasMap = true;
    s.total = -1;
    // The dropped page will not reset this flag, and left set it would make startLoad skip the
    // next load.
    s.loading = false;
    // A page still in flight belongs to the cleared list: it must not land.
    ++s.generation;
    if (key == m_current)
        Q_EMIT reloadRequested();
}

// For a list held completely: the total equals the item count and each index is -1, so neither
// edge offers paging.
void PagedWindow::replaceValues(const QString& key, const QVariantList& items) {
    KeyState& s = m_keys[key];
    s.window = items;
    s.windowIndexes = QList<qint64>(items.size(), -1);
    s.total = items.size();
    Q_EMIT reloadRequested();
}

// For one page of a longer list: three items at offset 40 get the indexes 40, 41 and 42, and total
// decides whether more can follow.
void PagedWindow::replaceValues(const QString& key, const QVariantList& items, qint64 offset, qint64 total) {
    KeyState& s = m_keys[key];
    s.window = items;
    s.windowIndexes.clear();
    for (qsizetype i = 0; i < items.size(); ++i)
        s.windowIndexes.append(offset + i);
    s.hasMap = true;
    s.total = total;
    if (key == m_current)
        Q_EMIT reloadRequested();
}

void PagedWindow::loadAround(qint64 index) {
    // Half a page goes before the wanted index: for index 120 and a page of 100 the load starts at
    // 70, and near the top it starts at 0.
    qint64 offset = std::max<qint64>(index - m_numResultLoad / 2, 0);
    if (index == kAroundPlayer) {
        // Clearing first lets the new load start even while another is in flight. That one no
        // longer withdraws its overlay, so it is withdrawn here, and the block receives -1 as
        // offset.
        clearKey(m_current);
        Q_EMIT overlayRequested(false);
        offset = -1;
    }
    startLoad(offset, m_numResultLoad, index, Centre);
}

void PagedWindow::loadToTop() {
    // The scroll index -1 means the view is not asked to scroll after the load.
    load(0, m_numResultLoad, -1, Centre);
}

void PagedWindow::load(qint64 offset, qint64 count, qint64 scrollIndex, int position) {
    startLoad(offset, count, scrollIndex, position);
}

void PagedWindow::startLoad(qint64 offset, qint64 count, qint64 scrollIndex, int position) {
    // The key is fixed now, so selecting another one before the page arrives does not send the
    // result to the wrong list.
    const QString key = m_current;
    auto it = m_keys.find(key);
    if (it == m_keys.end() || !it->block)
        return;
    if (it->loading) {
        QVLog::info(QStringLiteral("SKIPPED LOADING"));
        return;
    }
    Q_EMIT overlayRequested(true);
    it->loading = true;
    const quint64 generation = it->generation;
    QPointer<PagedWindow> self(this);
    // The index map is rebuilt when the page lands, not here, so a failed load keeps the window
    // pageable.
    QTimer::singleShot(0, this, [self, key, generation, offset, count, scrollIndex, position] {
        // The key may have been cleared between scheduling and this turn; the block is then not
        // run at all.
        if (!self || !self->m_keys.contains(key) || self->m_keys[key].generation != generation)
            return;
        // Copied, so a block that replaces itself keeps running.
        const LoadingBlock block = self->m_keys[key].block;
        // Shared by all copies of the callback, so a block that answers twice has only its first
        // answer used.
        auto done = std::make_shared<bool>(false);
        block(offset, count,
              [self, key, generation, scrollIndex, position, done](const std::optional<QVariantList>& items,
                                                                   qint64 pageOffset, qint64 total,
                                                                   const QVariant& userInfo) {
                  if (!self || *done)
                      return;
                  *done = true;
                  self->complete(key, generation, scrollIndex, position, items, pageOffset, total, userInfo);
              });
    });
}

void PagedWindow::complete(const QString& key, quint64 generation, qint64 scrollIndex, int position,
                           const std::optional<QVariantList>& items, qint64 offset, qint64 total,
                           const QVariant& userInfo) {
    auto it = m_keys.find(key);
    if (it == m_keys.end() || it->generation != generation)
        return;
    // Taken before the window is replaced, to tell loadFinished whether either bound moved.
    const qint64 firstBefore = firstIndexForKey(key);
    const qint64 lastBefore = lastIndexForKey(key);
    // No items means the load failed: the old window, map and total stay as they were.
    if (!items) {
        it->loading = false;
        Q_EMIT overlayRequested(false);
    } else {
        // Sent while the old window is still in place. A receiver may clear or add keys, hence the
        // fresh lookup and the second generation check before anything is stored.
        Q_EMIT didLoadResult(userInfo, key);
        Q_EMIT overlayRequested(false);
        it = m_keys.find(key);
        if (it == m_keys.end() || it->generation != generation)
            return;
        // The page replaces the window instead of extending it; the overlap in pagingRequest is
        // what carries some rows over.
        it->window = *items;
        it->windowIndexes.clear();
        for (qsizetype i = 0; i < items->size(); ++i)
            it->windowIndexes.append(offset + i);
        it->hasMap = true;
        it->total = total;
        if (key == m_current) {
            Q_EMIT reloadRequested();
            if (scrollIndex != -1) {
                qint64 p = -1;
                // Centre looks for the player's own row and does not use the index itself; the
                // other positions look up the absolute index in the new page.
                if (position == Centre)
                    p = ownRowPosition(key);
                else if (const qint64 found = indexForIndex(scrollIndex, key); found != kNotFound)
                    p = found;
                // The locator may name a position beyond this page, so the range is checked before
                // it is turned into a row.
                if (p >= 0 && p < it->window.size())
                    Q_EMIT scrollRequested(rowForPosition(p), position);
            }
        }
        // Reset only after the reload and scroll signals, so a load they trigger directly is
        // skipped by startLoad.
        it->loading = false;
    }
    Q_EMIT headerUpdateRequested();
    Q_EMIT reloadRequested();
    Q_EMIT loadFinished(key, firstIndexForKey(key) != firstBefore || lastIndexForKey(key) != lastBefore);
}

// The top is tried first when both edges are in view. With a load size of 50, an overlap of 10 and
// a window of 100 to 149, the top asks for 60 items from 50 and scrolls to 99, the bottom for 60
// items from 140 and scrolls to 150. Each page thus repeats 10 known rows.
std::optional<PagedWindow::Request> PagedWindow::pagingRequest(bool atTop, bool atBottom) const {
    if (atTop && hasPrevResults()) {
        const qint64 first = firstIndexForKey(m_current);
        return Request{std::max<qint64>(0, first - m_numResultLoad), m_numResultLoad + m_overlap, first - 1,
                       Top};
    }
    const qint64 last = lastIndexForKey(m_current);
    if (atBottom && hasMoreResults() && last != -1)
        return Request{std::max<qint64>(0, last + 1 - m_overlap), m_numResultLoad + m_overlap, last + 1,
                       Bottom};
    return std::nullopt;
}

// True means a request was passed on, not that a load began: startLoad may still skip it.
bool PagedWindow::pageAtEdges(bool atTop, bool atBottom) {
    const auto request = pagingRequest(atTop, atBottom);
    if (!request)
        return false;
    load(request->offset, request->count, request->scrollIndex, request->position);
    return true;
}

// For a row at 500 of height 20 in a viewport of 300, Top gives 500, Bottom 220 and the centre 500
// - 140 = 360. Results are held at 0 or above, but the content's height is not known here, so
// there is no upper limit.
qint64 PagedWindow::scrollTarget(qint64 rowY, qint64 rowHeight, qint64 viewportHeight, int position) {
    switch (position) {
    case Top:
        return std::max<qint64>(0, rowY);
    case Bottom:
        return std::max<qint64>(0, rowY + rowHeight - viewportHeight);
    default: {
        const qint64 y = rowY + (rowHeight - viewportHeight) / 2;
        return y <= 0 ? 0 : y;
    }
    }
}

} // namespace qv
