#pragma once

#include <QObject>

#include <functional>

namespace qv {

class MainQueue {
public:
    // Runs fn later on the main thread; dropped when context has been destroyed by then.
    // With no context the call is tied to the application object.
    static void post(const QObject* context, std::function<void()> fn);
    static void post(std::function<void()> fn) { post(nullptr, std::move(fn)); }
};

} // namespace qv
