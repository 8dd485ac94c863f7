#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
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

// The named entry rendered at size (points) and the application's device pixel ratio; a null pixmap
// for an unknown name or an empty size.
template <class Entry>
QPixmap pixmap(const QHash<QString, Entry>& table, const QString& name, const QSizeF& size) {
    if (!table.contains(name) || size.isEmpty())
        return {};
    const qreal dpr =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(qMax(1, qRound(size.width() * dpr)), qMax(1, qRound(size.height() * dpr))));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        draw(table, painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())), name);
    }
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

} // namespace qv::PaintedArtTable
