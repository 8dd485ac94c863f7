#pragma once

// Optional values as data table columns, declared once for the folder: its tests are compiled
// together, where a second declaration would redefine the first.
#include <QMetaType>
#include <QString>

#include <optional>

Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
