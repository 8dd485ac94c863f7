#pragma once

#include <QJsonObject>

#include <memory>

namespace qv {

class DuelSummary;
using DuelSummaryPtr = std::shared_ptr<DuelSummary>;

// One page of the player's duel list.
// Holds the answer object as it came; its fields are read from it where they are used.
class DuelSummary {
public:
    static DuelSummaryPtr fromDictionary(const QJsonObject& dictionary);

    const QJsonObject& dictionary() const { return m_dictionary; }

    // Whether the page lists friends only. The answer does not say; the caller sets it from its
    // request.
    bool isFriends() const { return m_isFriends; }
    void setIsFriends(bool v) { m_isFriends = v; }

    // Set when a relation changed: the page is to be asked again.
    bool dirty() const { return m_dirty; }
    void setDirty(bool v) { m_dirty = v; }

private:
    QJsonObject m_dictionary;
    bool m_isFriends = false;
    bool m_dirty = false;
};

} // namespace qv
