/*
 * Flattens a convention group into list rows, tells how each row is drawn and turns a click into a
 * change of the manager's stored digit. A row carries its convention and value index, so lookOf
 * and chooseValue need only the row and the manager. The cards flag picks the cards or the bids
 * side and must be the same in the calls made for one list.
 */
#include "settings/ConventionEditorRows.h"

#include "model/ConventionManager.h"

namespace qv {

QList<ConventionEditorRow> ConventionEditorRows::build(const ConventionManager& manager,
                                                       const ConventionGroupPtr& group, bool editable,
                                                       bool cards) {
    QList<ConventionEditorRow> rows;
    if (!group)
        return rows;
    for (const ConventionPtr& convention : group->conventions()) {
        // Skipping nulls means a built row holds a convention, which lookOf relies on.
        if (!convention)
            continue;
        rows.append({convention, std::nullopt, -1});
        if (editable) {
            const QList<ConventionValue>& values = convention->values();
            for (qsizetype i = 0; i < values.size(); ++i)
                rows.append({convention, values.at(i), qint64(i)});
        } else if (const auto chosen = manager.selectedValueForConventionWithID(convention->ID(), cards)) {
            // The index stays -1 because lookOf answers ReadOnly before it compares any index.
            rows.append({convention, *chosen, -1});
        }
    }
    return rows;
}

bool ConventionEditorRows::isSelectable(const QList<ConventionEditorRow>& rows, qsizetype row,
                                        bool editable) {
    return editable && row >= 0 && row < rows.size() && !rows.at(row).isHeader();
}

ConventionEditorRows::Look ConventionEditorRows::lookOf(const ConventionManager& manager,
                                                        const ConventionEditorRow& row, bool editable,
                                                        bool cards) {
    if (!editable)
        return Look::ReadOnly;
    const qint64 selected = manager.selectedIntValueForConventionWithID(row.convention->ID(), cards);
    // Without the test for a negative selection, a selected value of -1 would match a header's
    // index of -1.
    return selected >= 0 && selected == row.valueIndex ? Look::Chosen : Look::Other;
}

void ConventionEditorRows::chooseValue(ConventionManager& manager, const ConventionEditorRow& row,
                                       bool cards) {
    if (row.isHeader() || !row.convention)
        return;
    const qint64 current = cards ? manager.cardsProfile() : manager.bidsProfile();
    // The switch comes first so that the digit is stored with the free profile current.
    if (!ConventionManager::isFreeProfileWithProfile(current, cards))
        manager.selectProfileWithProfile(ConventionManager::getFreeProfileWithCardsMode(cards), cards);
    manager.selectValueForConventionWithID(row.convention->ID(), row.valueIndex, cards);
}

} // namespace qv
