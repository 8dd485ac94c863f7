/*
 * Lets tests run a ConventionManager on real files: constructing the catalogue writes two JSON
 * texts to disk, and manager() then builds a manager on their paths with the chosen profiles
 * selected. Each call gives the caller a separate manager to own, while the files belong to the
 * catalogue and are removed with it. Keep the catalogue alive for as long as a manager may read
 * them.
 */
#pragma once

// Small bidding and card-play catalogues written to a temporary folder, and a manager on them.
// Bidding groups: "Openings" (A: three values, B: two), "Slams" (C: two values). Bidding profiles:
// Alpha (2, 4, 6), Beta (8, 11), Solo (13) and the free profile 14. Card play: one group "Leads"
// (L: two values), profiles 1, 2 and the free profile 3. Header-only.

#include "model/ConventionManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qv::test {

class ConventionCatalogue {
public:
    ConventionCatalogue() {
        // A profile's value has one digit per convention, in the order of their ids, and each
        // digit stays below that convention's number of values: 201 fits A2, B0 and C1. Keep this
        // true when adding a convention or a profile. Some descriptions are left out, so readers
        // meet entries without them.
        write(QStringLiteral("bids.json"), R"({
  "title": "Bidding",
  "profiles": [
    {"id": "2", "name": "Alpha - One", "small_name": "A1", "value": "010", "shortDescription": "First", "description": "Alpha one."},
    {"id": "4", "name": "Alpha - Two", "small_name": "A2", "value": "110", "shortDescription": "Second", "description": "Alpha two."},
    {"id": "6", "name": "Alpha - Three", "small_name": "A3", "value": "201", "description": "Alpha three."},
    {"id": "8", "name": "Beta - Low", "small_name": "BL", "value": "000", "description": "Beta low."},
    {"id": "11", "name": "Beta - High", "small_name": "BH", "value": "211", "description": "Beta high."},
    {"id": "13", "name": "Solo", "small_name": "S", "value": "101", "description": "Alone."},
    {"id": "14", "name": "Custom", "small_name": "C", "value": "000", "description": "Yours."}
  ],
  "groups": [
    {"title": "Openings", "conventions": [
      {"id": "0", "name": "A", "desc": "About A", "values": [{"name": "A0", "desc": "zero"}, {"name": "A1"}, {"name": "A2"}]},
      {"id": "1", "name": "B", "values": [{"name": "B0"}, {"name": "B1", "desc": "one"}]}
    ]},
    {"title": "Slams", "conventions": [
      {"id": "2", "name": "C", "values": [{"name": "C0"}, {"name": "C1"}]}
    ]}
  ]
})");
        write(QStringLiteral("cards.json"), R"({
  "title": "Card play",
  "profiles": [
    {"id": "1", "name": "Standard", "small_name": "S", "value": "0", "description": "Plain."},
    {"id": "2", "name": "Count", "small_name": "C", "value": "1", "description": "With count."},
    {"id": "3", "name": "Custom", "small_name": "F", "value": "0", "description": "Yours."}
  ],
  "groups": [
    {"title": "Leads", "conventions": [
      {"id": "0", "name": "L", "values": [{"name": "L0"}, {"name": "L1"}]}
    ]}
  ]
})");
    }

    std::unique_ptr<ConventionManager> manager(qint64 bids = 6, qint64 cards = 1) const {
        auto m = std::make_unique<ConventionManager>(m_dir.filePath(QStringLiteral("bids.json")),
                                                     m_dir.filePath(QStringLiteral("cards.json")));
        // The flag tells the catalogues apart, false for bidding and true for card play. It is
        // needed because ids overlap: 2 is Alpha - One in one and Count in the other.
        m->selectProfileWithProfile(bids, false);
        m->selectProfileWithProfile(cards, true);
        return m;
    }

private:
    void write(const QString& name, const char* text) {
        // The file closes when this function returns, so the text is written out before manager()
        // can read it.
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir m_dir;
};

} // namespace qv::test
