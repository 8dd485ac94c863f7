#pragma once

// A scripted answer as a data table column, declared once for the folder: its tests are compiled
// together, where a second declaration would redefine the first.
#include "TestGameServer.h"

#include <QMetaType>

Q_DECLARE_METATYPE(qv::test::ScriptedAnswer)
