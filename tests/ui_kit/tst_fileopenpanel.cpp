#include "ui/kit/FileOpenPanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace qv;

// The platform's panel itself, as the support and picture screens open it.
class TestFileOpenPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The panel opens at the user's home folder, not at the folder the client was started from,
    // and names the types it lists.
    void opensAtHome() {
        QTemporaryDir started;
        QTemporaryDir home;
        const QString cwd = QDir::currentPath();
        const QByteArray oldHome = qgetenv("HOME");
        QVERIFY(QDir::setCurrent(started.path()));
        qputenv("HOME", home.path().toUtf8());
        QString shownAt;
        QString title;
        QStringList filters;
        int looks = 0;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!panel && ++looks < 500)
                return;
            look.stop();
            if (!panel)
                return;
            shownAt = panel->directory().absolutePath();
            title = panel->windowTitle();
            filters = panel->nameFilters();
            panel->reject();
        });
        look.start();
        const std::optional<QString> chosen =
            FileOpenPanel::chooseFile(nullptr, {QStringLiteral("png"), QStringLiteral("jpg")});
        QDir::setCurrent(cwd);
        qputenv("HOME", oldHome);
        QVERIFY(!chosen);
        QCOMPARE(shownAt, QDir(home.path()).absolutePath());
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(filters, QStringList{QStringLiteral("Images (*.png *.jpg)")});
    }
};

QTEST_MAIN(TestFileOpenPanel)
#include "tst_fileopenpanel.moc"
