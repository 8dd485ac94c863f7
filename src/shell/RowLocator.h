#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace qv {

// How a paged window finds the signed-in player's own row among its items (a row of a group, a
// team, a country, or the row carrying the player's id).
class RowLocator {
public:
    virtual ~RowLocator() = default;

    // A window position found from the item itself (group rows, team and country rankings), or -1.
    virtual qint64 positionToScrollTo(const QVariant& item, const QVariantList& window,
                                      const QString& key) const = 0;
    // The player id the item carries, -1 when it carries none.
    virtual qint64 playerIDForItem(const QVariant& item, const QString& key) const = 0;
    // The player whose row is centred.
    virtual qint64 myPlayerID() const = 0;
};

} // namespace qv
