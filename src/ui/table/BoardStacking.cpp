/*
 * Tags decide stacking only when a sort turns them into z values, numbered from 0 among the
 * scene's parentless items. Reading, sorting and raising share one collection step, so child items
 * keep their own z values and move with their parent.
 */
#include "ui/table/BoardStacking.h"

#include "ui/table/CardView.h"

#include <QGraphicsScene>
#include <QVarLengthArray>

#include <algorithm>

namespace qv {

namespace {

constexpr int kTagKey = 0x5147;

QVarLengthArray<QGraphicsItem*, 64> topLevelItems(QGraphicsScene* scene) {
    QVarLengthArray<QGraphicsItem*, 64> items;
    // Ascending order: bottom-most first, which is the current order the sort keeps for ties.
    const QList<QGraphicsItem*> all = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem* item : all)
        if (!item->parentItem())
            items.append(item);
    return items;
}

} // namespace

int BoardStacking::tagOf(const QGraphicsItem* item) {
    if (!item)
        return -1;
    if (const auto* card = qgraphicsitem_cast<const CardView*>(item))
        return card->tag();
    const QVariant tag = item->data(kTagKey);
    return tag.isValid() ? tag.toInt() : -1;
}

void BoardStacking::setTag(QGraphicsItem* item, int tag) {
    if (!item)
        return;
    if (auto* card = qgraphicsitem_cast<CardView*>(item))
        card->setTag(tag);
    else
        item->setData(kTagKey, tag);
}

void BoardStacking::sortByTag(QGraphicsScene* scene) {
    if (!scene)
        return;
    auto items = topLevelItems(scene);
    QVarLengthArray<int, 64> tags;
    for (QGraphicsItem* item : items)
        tags.append(tagOf(item));
    QVarLengthArray<int, 64> order;
    for (int i = 0; i < items.size(); ++i)
        order.append(i);
    // Indices are sorted so that tags and items stay aligned. Tags 3, -1, 3 give the order 1, 0,
    // 2: the untagged item gets z 0 and the two equal tags keep their sequence at 1 and 2.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tags[a] < tags[b]; });
    for (int z = 0; z < order.size(); ++z)
        items[order[z]]->setZValue(z);
}

void BoardStacking::bringToFront(QGraphicsItem* item) {
    if (!item || !item->scene())
        return;
    // Starting from the item's own z means it is never lowered. Its tag is untouched, so the next
    // sort puts it back in tag order.
    qreal top = item->zValue();
    for (QGraphicsItem* other : topLevelItems(item->scene()))
        if (other != item)
            top = std::max(top, other->zValue() + 1);
    item->setZValue(top);
}

} // namespace qv
