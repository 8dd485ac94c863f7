#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qv {

// Views built by name, where a desktop toolkit would load a layout resource: each area registers
// the makers of its views at start.
class ViewFactory {
public:
    using Maker = std::function<QWidget*()>;

    ViewFactory() = delete;

    static void registerView(const QString& name, Maker maker);
    static void unregisterView(const QString& name);
    static bool isRegistered(const QString& name);
    // A new view without parent, or none for a name nobody registered.
    static QWidget* create(const QString& name);

    // The view made under name (by default the class name of T, without namespace) when it is a T;
    // otherwise none, and the view made is deleted.
    template <typename T> static T* loadFromNib(const std::optional<QString>& name = std::nullopt) {
        QWidget* made = create(name.value_or(className(T::staticMetaObject)));
        T* view = qobject_cast<T*>(made);
        if (!view)
            delete made;
        return view;
    }

    static QString className(const QMetaObject& type);
};

} // namespace qv
