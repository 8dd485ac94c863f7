#pragma once

#include <QString>

class QObject;

namespace qv {

// Where a module loaded at run time is found, by its file name and relative to the program alone,
// so that a copied or installed program takes its own: beside the program, else in lib/quavindel
// beside the program's folder (an install), else in the lib folder of a build, one to three
// folders above the program. Empty when none holds it.
QString moduleLocation(const QString& fileName);

// The plug-in object of that module, loaded by the first call and never unloaded, as what it makes
// may live until the end. Null when it cannot be loaded: the log says so once, naming the module
// ("The web engine module cannot be loaded: ..."), and it is not tried again.
QObject* loadModule(const QString& fileName, const QString& name);

} // namespace qv
