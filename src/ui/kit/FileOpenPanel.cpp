#include "ui/kit/FileOpenPanel.h"

#include "platform/Localization.h"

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
    static const QStringList kPictures{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("bmp")};
    QStringList patterns;
    bool pictures = true;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension;
        pictures = pictures && kPictures.contains(extension, Qt::CaseInsensitive);
    }
    // The list of types reads as a desktop's file panel names it.
    const QString filter =
        LF(pictures ? QStringLiteral("imagesFileType") : QStringLiteral("supportedFileType"),
           patterns.join(u' '));
    // From the user's own folder, whatever folder the client was started from.
    const QString path =
        QFileDialog::getOpenFileName(parent, QCoreApplication::applicationName(), QDir::homePath(), filter);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

void FileOpenPanel::setChooser(Chooser c) {
    chooser() = std::move(c);
}

} // namespace qv
