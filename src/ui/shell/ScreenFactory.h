#pragma once

#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <typeindex>

namespace qv {

class QVXViewController;

// Creates screens by class name, so that the shell never includes the headers of the areas above
// it. A screen that takes data is made from a typed set-up, a plain struct in ui/shell/setups/:
//
//   opener:    ScreenFactory::create(QStringLiteral("QVXFooViewController"), FooSetup{.playerID = 7});
//   screen:    ScreenFactory::registerScreen<FooSetup>(QStringLiteral("QVXFooViewController"),
//                  [](const FooSetup& setup) { return new QVXFooViewController(setup); });
//
// Every name the application opens is known (KnownScreens.cpp, with its set-up type); until its
// screen registers (one line in app/AppScreens.cpp) a known name gives a placeholder. A name nobody
// knows, or a set-up of another type than the screen takes, is an error: a critical log line and
// no screen.
class ScreenFactory {
public:
    using Maker = std::function<QVXViewController*()>;
    template <typename Setup> using SetupMaker = std::function<QVXViewController*(const Setup&)>;

    ScreenFactory() = delete;

    static void registerScreen(const QString& screenClass, Maker maker);
    template <typename Setup>
    static void registerScreen(const QString& screenClass, SetupMaker<Setup> maker) {
        add(
            screenClass, typeid(Setup),
            [maker = std::move(maker)](const std::any& setup) {
                const Setup* typed = std::any_cast<Setup>(&setup);
                return maker(typed ? *typed : Setup{});
            },
            [] { return std::any(Setup{}); });
    }
    // A name the application opens before its screen exists: a placeholder stands for it.
    static void registerPlaceholder(const QString& screenClass, std::type_index setupType = typeid(void));
    template <typename Setup> static void registerPlaceholder(const QString& screenClass) {
        registerPlaceholder(screenClass, typeid(Setup));
    }
    // Takes the screen out; a known name falls back to its placeholder.
    static void unregisterScreen(const QString& screenClass);
    // A real screen is registered under the name (not only its placeholder).
    static bool isRegistered(const QString& screenClass);
    static bool isKnown(const QString& screenClass);
    // Every name registered or known, sorted.
    static QStringList screenClasses();

    // A new screen without parent; the caller (usually the window controller) takes it. A screen
    // that takes a set-up is made from its default one. Null for an unknown name.
    static QVXViewController* create(const QString& screenClass);
    // The screen made from its set-up, which it keeps (QVXViewController::screenSetup). Null for an
    // unknown name or a set-up of another type.
    template <typename Setup>
    static QVXViewController* create(const QString& screenClass, const Setup& setup) {
        return make(screenClass, typeid(Setup), std::any(setup));
    }

    // Gives a screen made by this factory another set-up of the type it takes and lets it show it,
    // as when it is opened again while shown. False, with a critical log line, for a set-up of
    // another type.
    template <typename Setup> static bool refill(QVXViewController* screen, const Setup& setup) {
        return reset(screen, typeid(Setup), std::any(setup));
    }

private:
    using AnyMaker = std::function<QVXViewController*(const std::any&)>;
    static void add(const QString& screenClass, std::type_index setupType, AnyMaker maker,
                    std::function<std::any()> blank = {});
    static QVXViewController* make(const QString& screenClass, std::type_index setupType, std::any setup);
    static bool reset(QVXViewController* screen, std::type_index setupType, std::any setup);
};

} // namespace qv
