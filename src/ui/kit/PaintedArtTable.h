#pragma once

#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QStringList>

namespace qv::PaintedArtTable {

// Look-ups shared by the kit's tables of pictures drawn in code: each entry has a natural `size` and
// a `draw(QPainter&)` working in that size.

template <class Entry> QStringList names(const QHash<QString, Entry>& table) {
    QStringList list = table.keys();
    list.sort();
    return list;
}

template <class Entry> QSize naturalSize(const QHash<QString, Entry>& table, const QString& name) {
    const auto it = table.constFind(name);
    return it == table.cend() ? QSize() : it->size;
}

template <class Entry>
bool draw(const QHash<QString, Entry>& table, QPainter& painter, const QRectF& rect, const QString& name) {
    const auto it = table.constFind(name);
    if (it == table.cend())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / it->size.width(), rect.height() / it->size.height());
    it->draw(painter);
    painter.restore();
    return true;
}

} // namespace qv::PaintedArtTable
