// Writes the application's icon, as the window shows it, into the desktop's icon theme folders:
// <folder>/<side>x<side>/apps/quavindel.png for each side named after the folder.
#include "ui/shell/ShellArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qv-iconmaker FOLDER SIDE...\n");
        return 2;
    }
    const QIcon icon = qv::ShellArt::applicationIcon();
    for (const QString& arg : args.mid(2)) {
        const int side = arg.toInt();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(side);
        if (side <= 0 || !QDir().mkpath(folder) ||
            !icon.pixmap(QSize(side, side)).save(folder + QStringLiteral("/quavindel.png"), "PNG")) {
            std::fprintf(stderr, "qv-iconmaker: cannot write the %s icon\n", qPrintable(arg));
            return 1;
        }
    }
    return 0;
}
