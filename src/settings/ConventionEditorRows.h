#pragma once

#include "model/Convention.h"
#include "model/ConventionGroup.h"
#include "model/ConventionValue.h"

#include <QList>

#include <optional>

namespace qv {

class ConventionManager;

// One row of the option editor: a convention's header, or one of its values.
struct ConventionEditorRow {
    ConventionPtr convention;
    std::optional<ConventionValue> value; // none on a header row
    qint64 valueIndex = -1;               // the value's digit; -1 on a header row and when read-only

    bool isHeader() const { return !value.has_value(); }
};

// The rows of the option editor of one group and what a click on one of them does.
class ConventionEditorRows {
public:
    // How a value row is drawn.
    enum class Look { Chosen, Other, ReadOnly };

    ConventionEditorRows() = delete;

    // Editable: each convention's header, then every value with its index. Read-only: the header,
    // then the selected value alone, left out when the manager has none for it.
    static QList<ConventionEditorRow> build(const ConventionManager& manager, const ConventionGroupPtr& group,
                                            bool editable, bool cards);
    // Only value rows, and only in an editable editor; -1 and rows past the end never are.
    static bool isSelectable(const QList<ConventionEditorRow>& rows, qsizetype row, bool editable);
    static Look lookOf(const ConventionManager& manager, const ConventionEditorRow& row, bool editable,
                       bool cards);
    // Moves a preset profile to the free one first (keeping its digits), then stores the digit.
    static void chooseValue(ConventionManager& manager, const ConventionEditorRow& row, bool cards);
};

} // namespace qv
