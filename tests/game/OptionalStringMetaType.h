#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// Rows of an optional text, in more than one test of the folder's program: declared once.
Q_DECLARE_METATYPE(std::optional<QString>)
