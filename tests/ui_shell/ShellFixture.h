/*
 * Gives each test its own window under the shared window controller, with a screen that records
 * the appearance notices it gets. The fixture drops the controller left by an earlier test, builds
 * the window and hands it over before showing it. Screens made through the fixture all append to
 * its one log, so the log also keeps the order of notices between screens. The accounts class
 * answers from public fields that a test sets directly.
 */
#pragma once

#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ShellAccounts.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

namespace qv::test {

// A screen that writes its notices into a shared log as "<name>:<notice>".
class RecScreen : public QVXViewController {
public:
    RecScreen(QString name, QStringList* log, QSize hint = {300, 200})
        : m_name(std::move(name))
        , m_log(log)
        , m_hint(hint) {
        setObjectName(m_name);
    }
    // Unless a test sets a class, this is "RecScreen"; a test that needs the screen taken for
    // another kind sets the name before showing it.
    QString screenClass() const override { return m_class.isEmpty() ? QStringLiteral("RecScreen") : m_class; }
    void setScreenClass(const QString& c) { m_class = c; }
    void viewWillAppear() override { note("willAppear"); }
    void viewDidAppear() override { note("didAppear"); }
    void viewWillDisappear() override { note("willDisappear"); }
    void viewDidDisappear() override { note("didDisappear"); }
    QWidget* boardView() const override { return m_board; }
    void setBoard(QWidget* board) { m_board = board; }
    QSize sizeHint() const override { return m_hint; }
    bool holdsUnsavedChanges() const override { return unsaved; }
    void keepNoChanges() override { unsaved = false; }
    int initCount = 0;
    bool unsaved = false;

protected:
    void initView() override { ++initCount; }

private:
    void note(const char* what) {
        // A null log is allowed; the notices are then dropped.
        if (m_log)
            m_log->append(m_name + QLatin1Char(':') + QLatin1String(what));
    }
    QString m_name;
    QString m_class;
    QStringList* m_log;
    QSize m_hint;
    QWidget* m_board = nullptr;
};

class FakeShellAccounts : public ShellAccounts {
public:
    int count = 0;
    bool hasPassword = true;
    int numberOfAccounts() const override { return count; }
    bool currentHasPassword() const override { return hasPassword; }
};

// A fresh controller on a fresh 1200 × 800 window for each test.
class ShellFixture {
public:
    ShellFixture() {
        QVXMainWindowController::resetShared();
        window = std::make_unique<QMainWindow>();
        window->resize(1200, 800);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Qt::white);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        controller().setWindow(window.get());
        window->show();
    }
    // The shared controller would outlive this object, so it is dropped first, while the window it
    // was given still exists.
    ~ShellFixture() {
        QVXMainWindowController::resetShared();
        window.reset();
    }
    static QVXMainWindowController& controller() { return QVXMainWindowController::wController(); }
    // The screen has no parent yet and writes to the fixture's log by address, so it must not
    // outlive the fixture.
    RecScreen* screen(const QString& name, QSize hint = {300, 200}) {
        return new RecScreen(name, &log, hint);
    }

    std::unique_ptr<QMainWindow> window;
    // Declared after the window and so destroyed before it; the destructor body resets the window
    // first, so screens inside it can still write here as they go.
    QStringList log;
};

} // namespace qv::test
