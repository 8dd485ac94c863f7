#pragma once

#include <QString>
#include <QtGlobal>

namespace qv {

// The conventions editor, opened on one profile.
struct ConventionEditorSetup {
    QString convName;
    qint64 conventionProfile = 0;
    bool cardsMode = false;
    bool btnCross = false;
    int groupIndex = -1;
};

} // namespace qv
