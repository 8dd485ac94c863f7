/*
 * Maps names to makers in one shared table; create looks the name up and runs its maker, giving a
 * new view each time.
 */
#include "ui/kit/ViewFactory.h"

#include <QHash>

namespace qv {

namespace {
QHash<QString, ViewFactory::Maker>& makers() {
    // Built on first use, so that registering during static initialisation finds it ready.
    static QHash<QString, ViewFactory::Maker> table;
    return table;
}
} // namespace

void ViewFactory::registerView(const QString& name, Maker maker) {
    // An empty maker is ignored and leaves an earlier one in place; a real one replaces it.
    if (maker)
        makers().insert(name, std::move(maker));
}

void ViewFactory::unregisterView(const QString& name) {
    makers().remove(name);
}

bool ViewFactory::isRegistered(const QString& name) {
    return makers().contains(name);
}

QWidget* ViewFactory::create(const QString& name) {
    const auto it = makers().constFind(name);
    return it == makers().constEnd() ? nullptr : (*it)();
}

QString ViewFactory::className(const QMetaObject& type) {
    const QString name = QString::fromLatin1(type.className());
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    // "qv::Board" gives "Board".
    return colons < 0 ? name : name.mid(colons + 2);
}

} // namespace qv
