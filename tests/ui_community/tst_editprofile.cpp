#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"

#include "platform/Localization.h"
#include "ui/community/CommunityScreens.h"
#include "ui/community/EditProfileTextfieldComboField.h"
#include "ui/community/EditProfileTextfieldField.h"
#include "ui/community/EditProfileTextviewField.h"
#include "ui/community/QVXEditProfileViewController.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

QVXMainViewController* mainView() {
    return qobject_cast<QVXMainViewController*>(wc().mainViewController());
}

QVXPopupBasic* popup() {
    return qobject_cast<QVXPopupBasic*>(wc().currentPopup());
}

} // namespace

// The profile editor on alice's signed-in session against the local server, with real widgets.
class TestEditProfile : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    int saves() const { return int(f->local->server().requestsTo("player", "setPlayerProfile").size()); }
    QJsonObject kept() const { return f->account->profile; }

    QVXEditProfileViewController* open() {
        mainView()->showEditProfile();
        auto* editor = qobject_cast<QVXEditProfileViewController*>(mainView()->getCurrentViewController());
        return editor;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        f->account->profile = QJsonObject{{"sex", 0}, {"countryCode", "FR"}, {"town", "Lyon"}};
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        CommunityScreens::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        wc().showMain();
        QVERIFY(mainView());
    }
    void cleanup() {
        for (const QString& name :
             {QStringLiteral("QVXFriendsViewController"), QStringLiteral("QVXSearchPlayersViewController"),
              QVXEditProfileViewController::kScreenClass})
            ScreenFactory::unregisterScreen(name);
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    // The rows show the record; a last name typed and left by Tab reaches the server; the password
    // row shows a fixed mark.
    void typedRowIsSaved() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QTRY_COMPARE(editor->cityField()->textfield()->text(), QStringLiteral("Lyon"));
        QCOMPARE(editor->pseudoField()->textfield()->text(), QStringLiteral("alice"));
        QCOMPARE(editor->genreField()->textfield()->text(), QString());
        QCOMPARE(editor->countryField()->textfield()->text(), QStringLiteral("France"));
        QCOMPARE(editor->passwordField()->textfield()->text(), QStringLiteral("********"));
        QVERIFY(editor->genreField()->textfield()->isReadOnly());
        QVERIFY(editor->emailView()->isVisible());
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QTest::qWait(40);
            saveScreenshot(f->window.get(),
                           QStringLiteral("editor_%1x%2").arg(size.width()).arg(size.height()));
        }

        FocusRingTextfield* name = editor->nameField()->textfield();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("Martin"));
        QTest::keyClick(name, Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("lastName").toString(), QStringLiteral("Martin"), 5000);
        QCOMPARE(kept().value("town").toString(), QStringLiteral("Lyon"));
    }

    // The description goes on one line without white space at its ends; leaving the screen saves.
    void descriptionOnOneLine() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        editor->descriptionField()->showText(QStringLiteral("  first line\nsecond line \n"));
        const int before = saves();
        mainView()->showPrevious();
        QTRY_COMPARE_WITH_TIMEOUT(saves(), before + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("description").toString(),
                                  QStringLiteral("first line second line"), 5000);
    }

    // The gender choice stores and sends at once; the row shows it from the answer.
    void genderChoice() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        editor->chooseGender();
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->btnStaticArray().size(), 2);
        QVXRoundedButton* male = nullptr;
        for (QVXRoundedButton* b : popup()->btnStaticArray())
            if (b->title() == L(QStringLiteral("gender_male_label")))
                male = b;
        QVERIFY(male);
        QTest::mouseClick(male, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("sex").toInt(), 2, 5000);
        QTRY_COMPARE(editor->genreField()->textfield()->text(), L(QStringLiteral("gender_male_label")));
    }

    // A pseudo that may not change: the warning, and a field that takes no typing.
    void pseudoLocked() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QVERIFY(editor->pseudoField()->textfield()->isReadOnly());
        editor->editPseudo();
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explStr, L(QStringLiteral("pseudoModifNotAllowed")));
    }
};

QTEST_MAIN(TestEditProfile)
#include "tst_editprofile.moc"
