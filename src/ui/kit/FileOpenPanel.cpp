#include "ui/kit/FileOpenPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace qv {

namespace {

FileOpenPanel::Chooser& chooser() {
    static FileOpenPanel::Chooser c;
    return c;
}

} // namespace

std::optional<QString> FileOpenPanel::chooseFile(QWidget* parent, const QStringList& extensions) {
    if (chooser())
        return chooser()(parent, extensions);
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // From the user's own folder, whatever folder the client was started from.
    const QString path =
        QFileDialog::getOpenFileName(parent, QCoreApplication::applicationName(), QDir::homePath(),
                                     QStringLiteral("(%1)").arg(patterns.join(u' ')));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

void FileOpenPanel::setChooser(Chooser c) {
    chooser() = std::move(c);
}

} // namespace qv
