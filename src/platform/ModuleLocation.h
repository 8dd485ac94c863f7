#pragma once

#include <QString>

class QObject;

namespace qv {

// Where a module loaded at run time is found: beside the program once installed, else where the
// build put it (builtPath, absolute).
QString moduleLocation(const QString& builtPath);

// The plug-in object of that module, loaded by the first call and never unloaded, as what it makes
// may live until the end. Null when it cannot be loaded: the log says so once, naming the module
// ("The web engine module cannot be loaded: ..."), and it is not tried again.
QObject* loadModule(const QString& builtPath, const QString& name);

} // namespace qv
