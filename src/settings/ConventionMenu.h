#pragma once

#include <QList>
#include <QString>

namespace qv {

class ConventionManager;

// What the conventions menu shows and which child each of its rows opens.
class ConventionMenu {
public:
    // The container's children by tab number; anything outside 0 to 3 opens nothing.
    enum class Tab { Menu = 0, Groups = 1, Selector = 2, Specs = 3, None = -1 };

    struct Row {
        QString textKey;
        QString image;
        int tab = -1;
        bool separator = true;
    };
    // The first line in two runs (the first bold) and the description under it.
    struct ProfileLine {
        QString boldPart;
        QString plainPart;
        QString description;
    };

    ConventionMenu() = delete;

    static Tab tabFor(int tab);
    static QList<Row> rows(bool cards);
    static ProfileLine profileLine(const ConventionManager& manager, bool cards);
    // The anchor of the robots' conventions page for the mode.
    static QString specsAnchor(bool cards);
    // The profile the selector opens on.
    static qint64 currentProfile(const ConventionManager& manager, bool cards);
    static QString profileName(const ConventionManager& manager, qint64 profile, bool cards);
};

} // namespace qv
