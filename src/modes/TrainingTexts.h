#pragma once

#include "records/Archives.h"

#include <QString>

#include <optional>

namespace qv {

// The texts and the list shape of the free-training screen. Type 1 is match points, any other IMP.
class TrainingTexts {
public:
    static constexpr qint64 kArchivesToLoad = 10;

    // The deal-count block: a caption line and the count, or one plain line for a count of -1 or 0.
    struct DealsText {
        QString text;
        QString count; // the part drawn in the accent colour; empty when none
    };

    TrainingTexts() = delete;

    static QString modeName(qint64 type);
    static DealsText dealsText(qint64 count, qint64 type);
    static QString cumulText(qint64 count, double result, qint64 type);
    // "Resume (…)" while an unfinished tournament of the type is listed, else "Play (…)".
    static QString playTitle(const std::optional<Archives>& archives, qint64 type);
    static bool inProgress(const std::optional<Archives>& archives, qint64 type);

    static qint64 itemCount(const std::optional<Archives>& archives);
    // 0 before any answer, 1 for an empty list, the items up to ten, and one more after ten.
    static qint64 rowCount(const std::optional<Archives>& archives);
    static int rowHeight(const std::optional<Archives>& archives);
    static QString resetQuestion(qint64 type);
    static QString resetDone(qint64 type);
};

} // namespace qv
