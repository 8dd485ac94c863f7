/*
 * Drives the profile editor in a shown main window with simulated keys and clicks, and checks the
 * result in the widgets, in the shared session's player and in the account record the local server
 * holds. init signs in and shows the main screen before every test and every data row; cleanup
 * takes it all down again. A typical test opens the editor, changes a row, ends the editing by
 * moving the focus or leaving the screen, and then polls the server's record. Polling is needed
 * because saves travel as requests and their answers come back through the event loop.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "ScriptedFileOpenPanel.h"
#include "TestGameServer.h"
#include "services/LocalFacebookRoutes.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "ui/account/QVXMyAccountViewController.h"
#include "ui/community/CommunityScreens.h"
#include "ui/community/EditProfileTextfieldComboField.h"
#include "ui/community/EditProfileTextviewField.h"
#include "ui/community/QVXEditProfileViewController.h"
#include "ui/kit/EditProfileTextfieldField.h"
#include "ui/kit/FocusRingComboBox.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXChoosePseudoViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXPromptEmailViewController.h"
#include "ui/shell/QVXPromptPasswordViewController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {} // namespace

// The profile editor on alice's signed-in session against the local server, with real widgets.
class TestEditProfile : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    // Counts the save requests the server has recorded, so a test can tell that a save was sent
    // without waiting for its answer.
    int saves() const { return int(f->local->server().requestsTo("player", "setPlayerProfile").size()); }
    // Returns a copy, so it has to be called again inside the QTRY macros, which evaluate their
    // expression anew on each try; a value stored beforehand would never change.
    QJsonObject kept() const { return f->account->profile; }

    // Gives null when the current screen is not the editor. Callers check the result themselves,
    // because a failing QVERIFY in a helper would only leave the helper and not the test.
    QVXEditProfileViewController* open() {
        mainView()->showEditProfile();
        auto* editor = qobject_cast<QVXEditProfileViewController*>(mainView()->getCurrentViewController());
        return editor;
    }

private Q_SLOTS:
    // The order matters: the account's profile is filled before the sign-in so that the session
    // loads it, and the window opens on a session that is already signed in.
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        // Starting values the tests count on: sex 0 shows as an empty gender row, FR as "France",
        // and the town as "Lyon". Names and description are absent, so text typed into those rows
        // is the whole value and nothing has to be cleared first.
        f->account->profile = QJsonObject{{"sex", 0}, {"countryCode", "FR"}, {"town", "Lyon"}};
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    // Qt Test runs this after a failed test too. The screen registrations and the shared popup
    // manager belong to the process and not to the fixture, so they would carry over into the next
    // test if they were not undone here.
    void cleanup() {
        for (const QString& name :
             {QStringLiteral("QVXFriendsViewController"), QStringLiteral("QVXSearchPlayersViewController"),
              QStringLiteral("QVXMyAccountViewController"), QVXEditProfileViewController::kScreenClass})
            ScreenFactory::unregisterScreen(name);
        // Popups go while the window still exists; then the session stops, and only after that is
        // the fixture destroyed.
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    // The rows show the record; a last name typed and left by Tab reaches the server; the password
    // row shows a fixed mark.
    void typedRowIsSaved() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        // Waiting for the town shows that the record has reached the rows, so the other rows can
        // be compared once without waiting.
        QTRY_COMPARE(editor->cityField()->textfield()->text(), QStringLiteral("Lyon"));
        QCOMPARE(editor->pseudoField()->textfield()->text(), QStringLiteral("alice"));
        QCOMPARE(editor->genreField()->textfield()->text(), QString());
        QCOMPARE(editor->countryField()->textfield()->text(), QStringLiteral("France"));
        QCOMPARE(editor->passwordField()->textfield()->text(), QStringLiteral("********"));
        // Gender is picked in a popup and not typed, which genderChoice covers.
        QVERIFY(editor->genreField()->textfield()->isReadOnly());
        QVERIFY(editor->emailView()->isVisible());
        // A bubble still on screen would end up in the screenshots.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            // Leaves the event loop time to lay out and repaint at the new size before the picture
            // is taken.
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
        // Tab takes the focus out of the row, and that is what starts the save; no button is
        // pressed.
        QTest::keyClick(name, Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("lastName").toString(), QStringLiteral("Martin"), 5000);
        // Saving one row must leave the others in the record as they were.
        QCOMPARE(kept().value("town").toString(), QStringLiteral("Lyon"));
    }

    // The e-mail row is filled only by its prompt: the prompt's answer shows there even while the
    // row holds the keyboard focus the closing prompt gave back to it.
    void promptRowFollowsRecord() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        FocusRingTextfield* mail = editor->emailField()->textfield();
        // The row has to hold the address from the record first, otherwise the later change could
        // be mistaken for the first filling.
        QTRY_VERIFY(!mail->text().isEmpty());
        // Focus alone, without the prompt it would open.
        mail->setFirstResponderHandler({});
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        mail->setFocus();
        QTRY_VERIFY(mail->hasFocus());
        // Changes only the session's player, in place of a prompt's answer. The redraw that
        // follows is a direct call, so the text is compared without waiting.
        QVCore::sharedCore().player()->setEmail(QStringLiteral("new@mail.fr"));
        editor->showChangedData(false);
        QCOMPARE(mail->text(), QStringLiteral("new@mail.fr"));
    }

    // The account panel's Edit opens the editor; what was saved there comes back with the next
    // sign-in.
    void accountPanelEditAndSignInAgain() {
        // Registered in this test because showAccount needs the screen; cleanup removes it again
        // by name.
        QVXMyAccountViewController::registerScreen();
        mainView()->showAccount();
        auto* panel = content<QVXMyAccountViewController>();
        QVERIFY(panel);
        QTest::mouseClick(panel->editProfileBtn(), Qt::LeftButton);
        auto* editor = content<QVXEditProfileViewController>();
        QVERIFY(editor);
        QTRY_COMPARE(editor->cityField()->textfield()->text(), QStringLiteral("Lyon"));

        FocusRingTextfield* first = editor->firstNameField()->textfield();
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QTest::keyClicks(first, QStringLiteral("Alice"));
        // Dropping the focus ends the editing just as Tab does, but without moving on to another
        // row.
        first->clearFocus();
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("firstName").toString(), QStringLiteral("Alice"), 5000);

        // The editor is left before the new sign-in, and its pointer is not used again until
        // open() sets it anew.
        mainView()->showPrevious();
        // Signing in again loads the record from the server, so the values checked below are the
        // stored ones and not what the first editor left in memory.
        QVERIFY(f->signIn(5000));
        const PlayerProfilePtr profile = QVCore::sharedCore().player()->profile();
        QVERIFY(profile);
        // value_or turns a missing name into an empty string, so a lost value fails the comparison
        // with a readable message.
        QCOMPARE(profile->firstName().value_or(QString()), QStringLiteral("Alice"));
        QCOMPARE(profile->town().value_or(QString()), QStringLiteral("Lyon"));
        editor = open();
        QVERIFY(editor);
        QTRY_COMPARE(editor->firstNameField()->textfield()->text(), QStringLiteral("Alice"));
    }

    // A slow answer to one row's save arrives while another row is being typed in: that row keeps
    // its text, and its own save sends it.
    void slowAnswerWhileTyping() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QTRY_COMPARE(editor->cityField()->textfield()->text(), QStringLiteral("Lyon"));
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        // Has to be in place before the first save, whose answer it holds back while the town is
        // typed.
        f->local->server().injectFault("player", "setPlayerProfile", {AnswerFault::Kind::delay, 1, 300, {}});

        FocusRingTextfield* name = editor->nameField()->textfield();
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("Martin"));
        // Taken before the save goes out; a difference from this value later tells that the answer
        // has been taken in.
        const auto before = QVCore::sharedCore().playerInfo();
        name->clearFocus();
        // The request has arrived but its answer is still held back, so the typing from here on
        // overlaps with it.
        QTRY_COMPARE_WITH_TIMEOUT(saves(), 1, 5000);

        FocusRingTextfield* city = editor->cityField()->textfield();
        city->setFocus();
        QTRY_VERIFY(city->hasFocus());
        // Without the selection the new text would be added to "Lyon" instead of replacing it.
        city->selectAll();
        QTest::keyClicks(city, QStringLiteral("Nice"));
        // The answer (town "Lyon") arrives while the town is being typed.
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().playerInfo() != before, 5000);
        // Runs whatever the answer has queued, such as a redraw of the rows. Without this the next
        // check could pass just because the redraw had not happened yet.
        QCoreApplication::processEvents();
        QCOMPARE(city->text(), QStringLiteral("Nice"));
        QCOMPARE(name->text(), QStringLiteral("Martin"));

        city->clearFocus();
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("town").toString(), QStringLiteral("Nice"), 5000);
        // Both saves must survive: the town's save may not put back a record without the last
        // name.
        QCOMPARE(kept().value("lastName").toString(), QStringLiteral("Martin"));
    }

    // An account signed in with Apple has no e-mail or password rows.
    void appleAccountHidesConnectionRows() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        // Proves that an ordinary account shows both rows, so their absence after the flag is set
        // comes from the flag.
        QVERIFY(editor->emailView()->isVisible() && editor->passwordView()->isVisible());
        mainView()->showPrevious();
        // Set while the editor is closed, so it takes effect when the screen is opened again.
        f->accounts.apple = true;
        editor = open();
        QVERIFY(editor);
        QVERIFY(!editor->emailView()->isVisible());
        QVERIFY(!editor->passwordView()->isVisible());
        // A widget on a hidden screen also reports itself as not visible; the pseudo row shows
        // that the form itself is on screen.
        QVERIFY(editor->pseudoField()->isVisible());
    }

    // The description goes on one line without white space at its ends; leaving the screen saves.
    void descriptionOnOneLine() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        // Puts the text in without keys or focus, so no change of focus can start the save and
        // leaving the screen has to.
        editor->descriptionField()->showText(QStringLiteral("  first line\nsecond line \n"));
        // Counted just before leaving, so the rise by one belongs to leaving and not to anything
        // earlier.
        const int before = saves();
        mainView()->showPrevious();
        QTRY_COMPARE_WITH_TIMEOUT(saves(), before + 1, 5000);
        // The inner line break becomes one space, while the two leading spaces, the trailing space
        // and the last line break are dropped.
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("description").toString(),
                                  QStringLiteral("first line second line"), 5000);
    }

    // Typing past a row's limit keeps the first characters and says the limit beside the title;
    // what is kept is what the server stores.
    void limitIsSaid_data() {
        QTest::addColumn<bool>("description");
        QTest::addColumn<int>("limit");
        // The town is a single-line field and the description a multi-line text view. They are
        // different widgets, so each needs its own run.
        QTest::newRow("town") << false << 45;
        QTest::newRow("about me") << true << 256;
    }
    void limitIsSaid() {
        QFETCH(bool, description);
        QFETCH(int, limit);
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        // The cast to the common base gives both branches one type, so the rest of the test reads
        // the note the same way for either row.
        QVXEditProfileField* row =
            description ? static_cast<QVXEditProfileField*>(editor->descriptionField()) : editor->cityField();
        QWidget* control = description ? static_cast<QWidget*>(editor->descriptionField()->textView())
                                       : editor->cityField()->textfield();
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        // The town starts as "Lyon" and must be replaced, or its four letters would count towards
        // the limit. The description starts empty.
        if (!description)
            QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        // With the town's limit of 45 this is 53 characters. The first 44 go in and no note may
        // show; of the remaining 9, one still fits and 8 are refused, which leaves 45 and brings
        // up the note.
        const QString typed = QString(limit + 8, QLatin1Char('x'));
        QTest::keyClicks(control, typed.left(limit - 1));
        QVERIFY(!row->limitNote()->isVisible());
        QTest::keyClicks(control, typed.mid(limit - 1));
        const QString shown = description ? editor->descriptionField()->textView()->toPlainText()
                                          : editor->cityField()->textfield()->text();
        QCOMPARE(shown, typed.left(limit));
        QTRY_VERIFY(row->limitNote()->isVisible());
        QCOMPARE(row->limitNote()->text(), QStringLiteral("%1 characters at most").arg(limit));
        // One character fewer, 44 for the town, is below the limit again and hides the note. That
        // shorter text is also what the server must hold at the end.
        QTest::keyClick(control, Qt::Key_Backspace);
        QTRY_VERIFY(!row->limitNote()->isVisible());
        QTest::keyClick(control, Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(kept().value(description ? "description" : "town").toString(),
                                  typed.left(limit - 1), 5000);
    }

    // The gender choice stores and sends at once; the row shows it from the answer.
    void genderChoice() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        editor->chooseGender();
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->btnStaticArray().size(), 2);
        QVXRoundedButton* male = nullptr;
        // Looks the button up by its translated title, so the test depends neither on the order of
        // the buttons nor on the language.
        for (QVXRoundedButton* b : popup()->btnStaticArray())
            if (b->title() == L(QStringLiteral("gender_male_label")))
                male = b;
        QVERIFY(male);
        QTest::mouseClick(male, Qt::LeftButton);
        // The record goes from 0 to 2 with no focus change in between, so the click alone must
        // have sent it.
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("sex").toInt(), 2, 5000);
        QTRY_COMPARE(editor->genreField()->textfield()->text(), L(QStringLiteral("gender_male_label")));
    }

    // A picture chosen in the panel goes up as a 256-pixel JPEG and is announced; removing sends no
    // picture; a refused upload reaches the error handler and leaves nothing in the cache.
    void pictureChange() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        // Neither square nor already at the target size, so the 256 by 256 results below show that
        // the picture really was converted.
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(path));
        // Answers the file dialog with the path given here and records the file types it was asked
        // for, so no real dialog needs a user.
        ScriptedFileOpenPanel panel;
        panel.answers << path;
        QObject observer;
        // Keeps each announcement's details in order, so the size counts them: 1 after the upload,
        // 2 after the removal, and still 2 after the refused upload.
        QList<QVariantMap> changes;
        NotificationCenter::defaultCenter().addObserver(
            kPlayerAvatarChanged, &observer, [&](const Notification& n) { changes << n.userInfo; });

        QTest::mouseClick(editor->editAvatarBtn(), Qt::LeftButton);
        PopoverFrame* frame = QVXPopupManager::sharedManager().popover();
        QVERIFY(frame);
        auto* list = qobject_cast<QVXPopupBasic*>(frame->content());
        QVERIFY(list && list->btnStaticArray().size() == 2);
        // The popover is a window of its own: the list is shot by itself.
        saveScreenshot(frame, QStringLiteral("editor_picture_popover"));
        // The first entry leads to the file panel, which answers with the picture saved above.
        QTest::mouseClick(list->btnStaticArray().at(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
        QCOMPARE(panel.asked.first(), (QStringList{"jpg", "jpeg", "png", "bmp"}));
        QCOMPARE(changes.first().value("playerID").toLongLong(), f->playerID);
        QVERIFY(changes.first().value("hasAvatar").toBool());
        const QImage stored = QImage::fromData(f->account->avatar, "JPEG");
        QCOMPARE(stored.size(), QSize(256, 256));
        QCOMPARE(f->cache->avatarForPlayer(f->playerID).size(), QSize(256, 256));
        // The hold taken for the wait display must be given back once the upload is done, or the
        // window would stay busy.
        QCOMPARE(wc().activityHolds(), 0);

        // An empty optional means no picture: a request still goes out, but without the imageData
        // key.
        editor->updateAvatar(std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 5000);
        QVERIFY(!changes.last().value("hasAvatar").toBool());
        QVERIFY(f->account->avatar.isEmpty());
        QVERIFY(
            !f->local->server().requestsTo("player", "setPlayerAvatar").last().json().contains("imageData"));

        // The refusal is tied to this player's ID and must be entered before the next upload is
        // sent.
        f->local->server().findChild<LocalFacebookRoutes*>()->avatarRefusals.insert(
            f->playerID, QStringLiteral("COMMON_PARAMETER_NOT_VALID"));
        // Hands over the picture directly; the popover and the file panel were covered above.
        editor->updateAvatar(picture);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(changes.size(), 2);
        // The removal had already emptied the cache, so a null picture here shows that the refused
        // one was not kept.
        QVERIFY(f->cache->avatarForPlayer(f->playerID).isNull());
    }

    // The country list opens beside its row inside the window, never over the row or the title
    // bar, wherever the form is scrolled; a click on a country there saves it.
    void countryListInWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("atFoot");
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
        QTest::newRow("800x600") << QSize(800, 600) << false;
        // Same size as the row before, but with the country row near the lower edge, where the
        // list has little room beneath it.
        QTest::newRow("800x600, scrolled to the end") << QSize(800, 600) << true;
    }
    void countryListInWindow() {
        QFETCH(QSize, size);
        QFETCH(bool, atFoot);
        // The menu bar the client's window has.
        f->window->menuBar()->addMenu(QStringLiteral("Quavindel"));
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QTRY_COMPARE(editor->countryField()->textfield()->text(), QStringLiteral("France"));
        // The resize has to wait until the window controller allows the window to change its size.
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        EditProfileTextfieldComboField* row = editor->countryField();
        auto* scroll = editor->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // Carries out pending layouts now, so the row's position and the scroll range fit the new
        // size before they are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int y = row->mapTo(scroll->widget(), QPoint(0, 0)).y();
        // At the foot, the row's lower edge lands 4 pixels above the viewport's: with y 600,
        // height 50 and a viewport of 500 the value is 154, and the row ends at 650 - 154 = 496.
        // Otherwise the row starts 20 pixels below the top. The scroll bar limits either value to
        // its range.
        scroll->verticalScrollBar()->setValue(atFoot ? y + row->height() - scroll->viewport()->height() + 4
                                                     : y - 20);
        QCoreApplication::processEvents();

        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        // A slow click, as on a busy machine: the list opens at the press and stays at the release.
        QWindow* handle = f->window->windowHandle();
        // The events go to the native window and not to the field, so Qt chooses the receiver as
        // it would for a real mouse, even once the list is open. The point is therefore in window
        // coordinates.
        const QPoint at = row->textfield()->mapTo(f->window.get(), row->textfield()->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QComboBox* combo = row->combo();
        QWidget* list = combo->view()->window();
        QTRY_VERIFY(list->isVisible());
        // Qt's combo box ignores a release that comes within the double-click interval after its
        // list opens. Waiting longer makes this a release that could close the list.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        QVERIFY(list->isVisible());
        QRect window(f->window->mapToGlobal(QPoint(0, 0)), f->window->size());
        // Lowers the top edge to the foot of the menu bar, so a list reaching over the menu bar
        // counts as outside.
        window.setTop(f->window->menuBar()->mapToGlobal(QPoint(0, f->window->menuBar()->height())).y());
        const QRect field(row->mapToGlobal(QPoint(0, 0)), row->size());
        const QRect shown = list->geometry();
        // Shown when one of the checks below fails, so the log tells where the list and the row
        // really were.
        const QString where = QStringLiteral("list %1,%2 %3x%4, row %5,%6 %7x%8")
                                  .arg(shown.x())
                                  .arg(shown.y())
                                  .arg(shown.width())
                                  .arg(shown.height())
                                  .arg(field.x())
                                  .arg(field.y())
                                  .arg(field.width())
                                  .arg(field.height());
        QVERIFY2(window.contains(shown), qPrintable(where));
        // QRect's bottom is the last row of pixels inside it: a row at 300 with height 40 ends at
        // 339, so a list starting at 340 passes and one at 339 overlaps.
        QVERIFY2(shown.bottom() < field.top() || shown.top() > field.bottom(), qPrintable(where));
        // A list squeezed to a thin strip would pass both checks above, yet nobody could choose
        // from it.
        QVERIFY2(shown.height() >= 60, qPrintable(where));
        // The window with the list over it, as the player sees them.
        QPixmap seen = f->window->grab();
        {
            // The list is a window of its own and missing from the grab, so it is painted in at
            // its offset from the main window. The braces end the painter before the pixmap is
            // saved.
            QPainter painter(&seen);
            painter.drawPixmap(shown.topLeft() - f->window->mapToGlobal(QPoint(0, 0)), list->grab());
        }
        // The picture is written only when the environment names a folder for it.
        if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR"); !dir.isEmpty())
            seen.save(QDir(dir).filePath(QStringLiteral("editor_country_%1x%2%3.png")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(atFoot ? QStringLiteral("_foot") : QString())));

        // Takes whichever entry is at the top of the visible part. The list may have scrolled to
        // the current country, so this need not be row 0.
        const QModelIndex first = combo->view()->indexAt(QPoint(10, 10));
        QVERIFY(first.isValid());
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {},
                          combo->view()->visualRect(first).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(row->textfield()->text(), first.data().toString());
        // The codes are in the same order as the list's entries: if the clicked entry is row 3,
        // the stored code must be the one at index 3.
        QTRY_COMPARE_WITH_TIMEOUT(kept().value("countryCode").toString(),
                                  row->sortedCountryCodes().at(first.row()), 5000);
    }

    // A player without a country who chooses one sees the row's title over it, as over every
    // filled row.
    void chosenCountryHasItsTitle() {
        // This code gives an empty row, as checked below. It is set in the session's own profile,
        // and before opening, because the editor fills its rows from there.
        QVCore::sharedCore().player()->profile()->setCountryCode(QStringLiteral("00"));
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        EditProfileTextfieldComboField* row = editor->countryField();
        QTRY_COMPARE(editor->cityField()->textfield()->text(), QStringLiteral("Lyon"));
        QCOMPARE(row->textfield()->text(), QString());
        // An empty row has no title over it, so the title found at the end must have come with the
        // choice.
        QCOMPARE(row->title()->text(), QString());
        QComboBox* combo = row->combo();
        // Opened directly, since opening the list by mouse is the subject of countryListInWindow.
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        const QModelIndex first = combo->view()->indexAt(QPoint(10, 10));
        QVERIFY(first.isValid());
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {},
                          combo->view()->visualRect(first).center());
        QTRY_COMPARE(row->textfield()->text(), first.data().toString());
        QCOMPARE(row->title()->text(), L(QStringLiteral("Country")));
    }

    // A first password set from the editor: the prompt closes on the editor, whose password row
    // now shows the mark beside the rows it had.
    void addedPasswordShowsInRow() {
        f->account->ownPassword = false;
        // The session learns whether the account has a password at sign-in, so it must sign in
        // again after the flag is changed on the server's side.
        QVERIFY(f->signIn(5000));
        QVERIFY(!QVCore::sharedCore().player()->hasPassword());
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QTRY_COMPARE(editor->cityField()->textfield()->text(), QStringLiteral("Lyon"));
        QCOMPARE(editor->passwordField()->textfield()->text(), QString());
        editor->editPassword();
        auto* prompt = qobject_cast<QVXPromptPasswordViewController*>(wc().currentPopup());
        QVERIFY(prompt);
        // The same edit call chooses the kind of prompt from the player's state: without a
        // password it must offer to add one.
        QCOMPARE(prompt->type(), PromptPasswordType::addPassword);
        QTest::keyClicks(prompt->password1TxtField(), QStringLiteral("chosen42"));
        QTest::mouseClick(prompt->btn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wc().currentPopup(), 5000);
        // The session and the rows are read only once the prompt and the wait window are both
        // gone.
        QTRY_VERIFY_WITH_TIMEOUT(!wc().activityWindow(), 5000);
        QVERIFY(QVCore::sharedCore().player()->hasPassword());
        // Compares pointers: it must be the same editor still in place, and not a new one built
        // after the prompt.
        QCOMPARE(mainView()->getCurrentViewController(), editor);
        QCOMPARE(editor->passwordField()->textfield()->text(), QStringLiteral("********"));
        QCOMPARE(editor->cityField()->textfield()->text(), QStringLiteral("Lyon"));
        QCOMPARE(editor->countryField()->textfield()->text(), QStringLiteral("France"));
    }

    // A trial player has given no e-mail address: his row is empty and leads to adding one, which
    // his record then carries.
    void trialPlayerAddsEmail() {
        std::optional<QJsonObject> guest;
        // Counting the answers tells a missing answer, which fails the wait, from an answer
        // without an account, which fails the check after it.
        int made = 0;
        f->client->createAnonymousAccount([&](const std::optional<QJsonObject>& account, const ErrorPtr&) {
            ++made;
            guest = account;
        });
        QTRY_COMPARE_WITH_TIMEOUT(made, 1, 5000);
        QVERIFY(guest);
        int calls = 0;
        bool signedIn = false;
        // Signs in with the name and password the server has just made up, so the guest takes
        // alice's place in the same session.
        f->core().connect(guest->value("pseudo").toString(), guest->value("password").toString(), true,
                          [&](bool success, const ErrorPtr&) {
                              ++calls;
                              signedIn = success;
                          });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QVERIFY(signedIn);
        QVERIFY(!QVCore::sharedCore().player()->hasEmail());
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QCOMPARE(editor->emailField()->textfield()->text(), QString());
        editor->editEmail();
        auto* prompt = qobject_cast<QVXPromptEmailViewController*>(wc().currentPopup());
        QVERIFY(prompt);
        QCOMPARE(prompt->type(), PromptEmailType::addEmail);
        QCOMPARE(prompt->mailTxtField()->text(), QString());
        QTest::keyClicks(prompt->mailTxtField(), QStringLiteral("trial@mail.fr"));
        // A click on a disabled button does nothing, so the test waits until the prompt accepts
        // the typed address.
        QTRY_VERIFY(prompt->btn()->isEnabled());
        QTest::mouseClick(prompt->btn(), Qt::LeftButton);
        // The address is optional in the player, so the expected value is wrapped to compare like
        // with like; an absent address differs from any text.
        QTRY_COMPARE_WITH_TIMEOUT(QVCore::sharedCore().player()->email(),
                                  std::optional<QString>(QStringLiteral("trial@mail.fr")), 5000);
        QVERIFY(QVCore::sharedCore().player()->hasEmail());
    }

    // The pseudo changes once through its prompt; then the row takes no typing and says why.
    void pseudoChangesOnce() {
        QVXEditProfileViewController* editor = open();
        QVERIFY(editor);
        QVERIFY(!editor->pseudoField()->textfield()->isReadOnly());
        editor->editPseudo();
        auto* prompt = qobject_cast<QVXChoosePseudoViewController*>(wc().currentPopup());
        QVERIFY(prompt);
        QCOMPARE(prompt->type(), ChoosePseudoType::change);
        QTest::keyClicks(prompt->pseudoTxtField(), QStringLiteral("Alicia"));
        // Runs the prompt's waiting timer at once instead of sitting it out. The button is enabled
        // only later, so the next line still has to wait.
        QVERIFY(prompt->fireTimer());
        QTRY_VERIFY_WITH_TIMEOUT(prompt->btn()->isEnabled(), 5000);
        QTest::mouseClick(prompt->btn(), Qt::LeftButton);
        // popup() can be null between the prompt closing and the message appearing, so it is
        // tested before explStr is read.
        QTRY_VERIFY_WITH_TIMEOUT(popup() && popup()->explStr == L(QStringLiteral("yourpseudohasbeenchanged")),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!wc().activityWindow(), 5000);
        QCOMPARE(f->account->pseudo, QStringLiteral("Alicia"));
        // Nobody presses the message's button here, so the test closes it to get back to the
        // editor.
        wc().closePopup();
        QCOMPARE(mainView()->getCurrentViewController(), editor);
        QCOMPARE(editor->pseudoField()->textfield()->text(), QStringLiteral("Alicia"));
        QVERIFY(editor->pseudoField()->textfield()->isReadOnly());
        // The second attempt must end in a message giving the reason, and not in the prompt the
        // first call opened.
        editor->editPseudo();
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explStr, L(QStringLiteral("pseudoModifNotAllowed")));
    }
};

// Makes a main function with a QApplication, which widgets need. The moc file is included because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEditProfile)
#include "tst_editprofile.moc"
