// The yardstick: a bare Qt Widgets window started the way the client starts.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Bare window"), &window));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
