#include "ui/shell/ScreenFactory.h"

#include "ui/shell/PlaceholderScreen.h"

#include <QHash>

namespace qv {

namespace {
QHash<QString, ScreenFactory::Maker>& makers() {
    static QHash<QString, ScreenFactory::Maker> table;
    return table;
}
} // namespace

void ScreenFactory::registerScreen(const QString& screenClass, Maker maker) {
    makers().insert(screenClass, std::move(maker));
}

void ScreenFactory::unregisterScreen(const QString& screenClass) {
    makers().remove(screenClass);
}

bool ScreenFactory::isRegistered(const QString& screenClass) {
    return makers().contains(screenClass);
}

QVXViewController* ScreenFactory::create(const QString& screenClass) {
    if (auto it = makers().constFind(screenClass); it != makers().constEnd() && *it)
        if (QVXViewController* screen = (*it)())
            return screen;
    return new PlaceholderScreen(screenClass);
}

} // namespace qv
