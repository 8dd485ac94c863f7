#pragma once

#include <QString>

#include <functional>

namespace qv {

class QVXViewController;

// Creates screens by class name, so that the shell never includes the headers of the areas above
// it. Each area registers its screens at start; a name nobody registered gives a placeholder.
class ScreenFactory {
public:
    using Maker = std::function<QVXViewController*()>;

    ScreenFactory() = delete;

    static void registerScreen(const QString& screenClass, Maker maker);
    static void unregisterScreen(const QString& screenClass);
    static bool isRegistered(const QString& screenClass);
    // A new screen without parent; the caller (usually the window controller) takes it.
    static QVXViewController* create(const QString& screenClass);
};

} // namespace qv
