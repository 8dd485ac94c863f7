#pragma once

#include <QString>

#include <optional>

namespace qv {

class ConventionManager;

// The heading of the convention groups list and the look of the close buttons of both convention
// screens.
struct ConventionGroupsTitle {
    QString titleKey;
    bool showName = false;
    QString name;

    // Edit mode (editable, and the shared manager's current profile of the mode is the free one)
    // reads "EditConventions" without a name; otherwise "Detail" with the given name, or the shared
    // manager's current profile name.
    static ConventionGroupsTitle make(const ConventionManager& shared, bool editable, bool cards,
                                      const std::optional<QString>& convName);

    struct CloseLook {
        QString titleKey;
        QString image;
    };
    static CloseLook closeLook(bool btnCross);
};

} // namespace qv
