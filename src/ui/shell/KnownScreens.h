#pragma once

#include <QString>

#include <functional>
#include <typeindex>

namespace qv {

// Every screen the application opens by name, with the set-up type it is made from (void: none).
// A screen that is not registered yet is shown by a placeholder; a later screen adds its name here
// with its set-up and registers itself in app/AppScreens.cpp.
class KnownScreens {
public:
    KnownScreens() = delete;

    static void
    forEach(const std::function<void(const QString& screenClass, std::type_index setupType)>& visit);
};

} // namespace qv
