/*
 * Makes screens from their class names and checks a set-up against the type entered for the name.
 * Two tables shared by the whole process hold the entries: registered screens, and known names
 * without a maker. entryFor looks in the registered table first, so a registration covers the
 * placeholder and removing it uncovers that again. Both make, which builds a screen, and reset,
 * which hands an existing one new data, go through it.
 */
#include "ui/shell/ScreenFactory.h"

#include "ui/shell/KnownScreens.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/QVXViewController.h"

#include <QDebug>
#include <QHash>

namespace qv {

namespace {

struct Entry {
    // void stands for a screen that takes no set-up; type_index has no default constructor, so a
    // value is needed here.
    std::type_index setupType = typeid(void);
    std::function<QVXViewController*(const std::any&)> maker; // none: a placeholder
    std::function<std::any()> blank;                          // the default set-up, if any
};

struct Tables {
    QHash<QString, Entry> registered;
    QHash<QString, Entry> known;
};

Tables& tables() {
    // Built on the first call, so the known names are there before any entry is added or looked
    // up.
    static Tables t = [] {
        Tables made;
        KnownScreens::forEach([&made](const QString& screenClass, std::type_index setupType) {
            made.known.insert(screenClass, Entry{setupType, {}, {}});
        });
        return made;
    }();
    return t;
}

} // namespace

void ScreenFactory::registerScreen(const QString& screenClass, Maker maker) {
    // An empty maker gives null here instead of the exception that calling an empty std::function
    // throws.
    add(screenClass, typeid(void),
        [maker = std::move(maker)](const std::any&) { return maker ? maker() : nullptr; });
}

void ScreenFactory::add(const QString& screenClass, std::type_index setupType, AnyMaker maker,
                        std::function<std::any()> blank) {
    tables().registered.insert(screenClass, Entry{setupType, std::move(maker), std::move(blank)});
}

void ScreenFactory::registerPlaceholder(const QString& screenClass, std::type_index setupType) {
    tables().known.insert(screenClass, Entry{setupType, {}, {}});
}

void ScreenFactory::unregisterScreen(const QString& screenClass) {
    tables().registered.remove(screenClass);
}

bool ScreenFactory::isRegistered(const QString& screenClass) {
    return tables().registered.contains(screenClass);
}

bool ScreenFactory::isKnown(const QString& screenClass) {
    return isRegistered(screenClass) || tables().known.contains(screenClass);
}

QStringList ScreenFactory::screenClasses() {
    QStringList names = tables().registered.keys() + tables().known.keys();
    names.sort();
    // A registered name can be known as well and would then appear twice.
    names.removeDuplicates();
    return names;
}

QVXViewController* ScreenFactory::create(const QString& screenClass) {
    return make(screenClass, typeid(void), std::any());
}

namespace {

// The pointer reaches into the hash and holds only until a table changes, so a maker must not
// register or remove screens while make uses it.
const Entry* entryFor(const QString& screenClass) {
    const Tables& t = tables();
    if (auto it = t.registered.constFind(screenClass); it != t.registered.constEnd())
        return &*it;
    if (auto known = t.known.constFind(screenClass); known != t.known.constEnd())
        return &*known;
    return nullptr;
}

} // namespace

bool ScreenFactory::reset(QVXViewController* screen, std::type_index setupType, std::any setup) {
    if (!screen)
        return false;
    const Entry* entry = entryFor(screen->screenClass());
    if (!entry || entry->setupType != setupType) {
        qCritical().noquote() << "ScreenFactory:" << screen->screenClass() << "takes another set-up";
        return false;
    }
    // Stored first, so that screenSetupChanged finds the new data through screenSetup().
    screen->setScreenSetup(std::move(setup));
    screen->screenSetupChanged();
    return true;
}

QVXViewController* ScreenFactory::make(const QString& screenClass, std::type_index setupType,
                                       std::any setup) {
    const Entry* entry = entryFor(screenClass);
    if (!entry) {
        qCritical().noquote() << "ScreenFactory: no screen is known as" << screenClass;
        return nullptr;
    }
    // A screen without set-up may be asked for bare; a set-up always has to be the screen's own.
    if (setupType != typeid(void) && setupType != entry->setupType) {
        qCritical().noquote() << "ScreenFactory:" << screenClass << "takes another set-up";
        return nullptr;
    }
    // A bare request gets the default set-up where the entry has one. A placeholder entry has
    // none, so its screen keeps an empty set-up.
    if (!setup.has_value() && entry->blank)
        setup = entry->blank();
    QVXViewController* screen = entry->maker ? entry->maker(setup) : new PlaceholderScreen(screenClass);
    // Stored only after the maker has run: a screen's constructor can't read screenSetup() yet and
    // has to use the argument it was given.
    if (screen)
        screen->setScreenSetup(std::move(setup));
    return screen;
}

} // namespace qv
