#pragma once

// "alice" signed in on the local server with a fresh convention manager, a shown window and the
// settings screens registered; clicks on convention list rows and screenshots at both window sizes.
// Header-only.

#include "LocalSessionFixture.h"
#include "Screenshot.h"

#include "model/ConventionManager.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/SettingsScreens.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace qv::test {

template <typename Base = LocalSessionFixture> class SettingsFixtureOn : public Base {
public:
    bool startSettings() {
        ConventionManager::setShared(std::make_unique<ConventionManager>());
        if (!this->installSession() || !this->signIn(10000))
            return false;
        this->openWindow();
        SettingsScreens::registerScreens();
        this->window->resize(1280, 800);
        this->window->show();
        return QTest::qWaitForWindowExposed(this->window.get());
    }

    static ConventionManager& conventions() { return Base::core().conventions(); }
    static QVXMainWindowController& windowController() { return QVXMainWindowController::wController(); }

    // A mouse click near the row's left edge, where no button lies.
    static void clickRow(ConventionList* list, int row) {
        list->scrollToRow(row);
        QApplication::processEvents();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 30, rect.top() + 14));
    }

    // The settings text the server keeps for the account.
    QJsonObject savedSettings() const {
        return QJsonDocument::fromJson(this->account->settings.value_or(QString()).toUtf8()).object();
    }

    void shoot(const QString& name) {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            this->window->resize(size);
            QTest::qWait(30);
            [&] { QTRY_COMPARE(this->window->size(), size); }();
            saveScreenshot(this->window.get(),
                           QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
        this->window->resize(1280, 800);
        QTest::qWait(10);
    }
};

using SettingsFixture = SettingsFixtureOn<>;

} // namespace qv::test
