#include "platform/AppInfo.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "ui/kit/UIDefs.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qv::UIDefs::installApplicationFont();
    QApplication::setOrganizationName(QStringLiteral("Quavindel"));
    QApplication::setApplicationName(QStringLiteral("Quavindel"));
    QApplication::setApplicationVersion(qv::AppInfo::shortVersion());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quavindel"));
    auto* label = new QLabel(QStringLiteral("Game server: %1%2")
                                 .arg(qv::Config::string(QStringLiteral("serverProtocol")),
                                      qv::Config::string(QStringLiteral("productionHost"))),
                             &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
