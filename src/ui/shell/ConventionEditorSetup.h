#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace qv {

// The convention screens (groups, option editor, selector, menu, first choice), opened on one
// profile or on the session's own.
struct ConventionEditorSetup {
    QString convName;
    // A profile of its own, read-only; none shows the session's conventions.
    std::optional<qint64> conventionProfile;
    bool cardsMode = false;
    bool btnCross = false;
    int groupIndex = -1;
    std::function<void()> closeHandler;
    std::function<void()> dismissHandler;
    // The groups screen hands the row clicked to its opener, which opens the editor on it.
    std::function<void(int row)> groupClicked;
};

} // namespace qv
