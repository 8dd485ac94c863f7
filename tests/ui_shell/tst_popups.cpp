/*
 * Shows popups through the shared popup manager and checks their buttons, text fields, layout,
 * handlers and way of closing. A test creates a fixture with a window, has the manager show a
 * popup, lets pending events run, then presses buttons or types and examines the popup, the
 * controller's current popup and the calls recorded by its handlers. The manager keeps the text
 * field's content and the popover between calls, so the fixture resets it before and after each
 * use. Handlers run after the click that triggers them, which is why pressing a button here
 * includes waiting for them.
 */
#include "Inks.h"
#include "Screenshot.h"
#include "ShellFixture.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/URLManager.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/QVXPopupManager.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {
// Fetched anew at each use, so no test holds on to a reference across a reset.
QVXPopupManager& pm() {
    return QVXPopupManager::sharedManager();
}

// Handlers run once the click has returned.
void settlePopups() {
    // One round may not be enough: a handler that runs in the first can close or open a popup,
    // which posts further events for the next.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        // processEvents() does not carry out deferred deletions, so they are sent by hand. Without
        // this a closed popup would still exist when a test checks that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Keeps the order of the array, so comparing the result checks the order of the buttons as well as
// their labels.
QStringList titles(const QList<QVXRoundedButton*>& buttons) {
    QStringList out;
    for (const QVXRoundedButton* b : buttons)
        out << b->title();
    return out;
}

// The button may no longer exist on return, since its popup can close and be deleted while events
// are handled. Read what is needed from it before the call.
void press(QVXRoundedButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settlePopups();
}

// A fresh window, controller and factory per test.
struct PopupFixture : ShellFixture {
    // The base class has already set up the window when this runs, and the destructor below runs
    // before the base takes the window down. The manager is thus reset while the window still
    // exists.
    PopupFixture() { QVXPopupManager::resetShared(); }
    ~PopupFixture() { QVXPopupManager::resetShared(); }
};
} // namespace

// Each private slot is one test with a fixture of its own; slots ending in _data supply the rows
// for the test they are named after.
class TestPopups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        // The provider answers with no host at all, so nothing here depends on a configured
        // server.
        URLManager::shared().setHostProvider([] { return std::optional<QString>(); });
    }

    // An information popup has a single button, kept among the regular ones and not among the
    // static ones. Without a handler that button just closes the popup.
    void infoPopup() {
        PopupFixture f;
        QVXPopupBasic* p = pm().showInfoPopup(QStringLiteral("Deal saved"),
                                              QStringLiteral("Your deal has been added to your favourites."),
                                              QStringLiteral("Ok"), {});
        // The controller knows the new popup as soon as the call returns, before events are
        // handled.
        QCOMPARE(f.controller().currentPopup(), p);
        QCOMPARE(p->btnArray().size(), 1);
        QVERIFY(p->btnStaticArray().isEmpty());
        QCOMPARE(p->btnArray()[0]->color(), QVColors::buttonGrey());
        settlePopups();
        saveScreenshot(f.window.get(), "popup_info");
        press(p->btnArray()[0]);
        QVERIFY(!f.controller().popupShown());

        // With a handler: it runs after the popup has closed.
        bool shownInHandler = true;
        p = pm().showInfoPopup(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("Ok"),
                               [&] { shownInHandler = f.controller().popupShown(); });
        press(p->btnArray()[0]);
        // The flag started as true, so this also fails when the handler did not run at all.
        QVERIFY(!shownInHandler);
    }

    // A suit in emoji presentation, as in the table's warnings, keeps its emoji colours.
    void suitEmojiColours_data() {
        // U+FE0F after the suit asks for its emoji form. Hearts and diamonds must then show red,
        // spades and clubs must not.
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("red");
        QTest::newRow("hearts") << QStringLiteral(u"\u2665\uFE0F") << true;
        QTest::newRow("diamonds") << QStringLiteral(u"\u2666\uFE0F") << true;
        QTest::newRow("spades") << QStringLiteral(u"\u2660\uFE0F") << false;
        QTest::newRow("clubs") << QStringLiteral(u"\u2663\uFE0F") << false;
    }
    void suitEmojiColours() {
        QFETCH(QString, symbol);
        QFETCH(bool, red);
        PopupFixture f;
        QVXPopupBasic* p =
            pm().showInfoPopup(QStringLiteral("Warning"), QStringLiteral("You must follow suit: ") + symbol,
                               QStringLiteral("Close"), {});
        settlePopups();
        QLabel* label = p->explLabel();
        // The label is grabbed below, so it has to be on screen and laid out by now.
        QVERIFY(label->isVisible());
        const test::Inks inks = test::inksOf(label->grab().toImage());
        // The dark pixels show that the sentence was painted, so a missing red is not simply an
        // empty label. More than 10 red pixels count as a red suit.
        QVERIFY(inks.dark > 100);
        QCOMPARE(inks.red > 10, red);
    }

    // A popup that goes takes its keyboard focus along: the window's first control, a back button,
    // does not take it over and wear its focus frame.
    void closedPopupLeavesNoFocusFrame() {
        PopupFixture f;
        // A plain child of the window that can take the focus, and so the candidate when Qt looks
        // for the next widget after the popup is gone.
        auto* back = new QPushButton(QStringLiteral("Back"), f.window.get());
        back->setGeometry(10, 10, 90, 36);
        back->show();
        f.window->activateWindow();
        // Keyboard focus is given in an active window, so the test cannot go on until the window
        // has become one.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupBasic* p = pm().showChoicePopup(QStringLiteral("Invite?"), QStringLiteral("Invite bob?"),
                                                QStringLiteral("Cancel"), QStringLiteral("Ok"), {}, {});
        settlePopups();
        // Index 1 is the button with the first label passed, here Cancel. Neither button has a
        // handler, so pressing either one closes the popup.
        QVXRoundedButton* ok = p->btnStaticArray()[1];
        ok->setFocus(Qt::OtherFocusReason);
        // Makes sure that the focus really is inside the popup; otherwise the last check would
        // pass without having tested anything.
        QTRY_VERIFY(p->isAncestorOf(QApplication::focusWidget()));
        press(ok);
        QVERIFY(!f.controller().popupShown());
        QVERIFY(!back->hasFocus());
    }

    // The labels are passed as yes then no but stored the other way round: index 0 is No in red,
    // index 1 is Yes in green.
    void choicePopup() {
        PopupFixture f;
        QStringList calls;
        QVXPopupBasic* p = pm().showChoicePopup(
            QStringLiteral("Leave the table?"),
            QStringLiteral("The deal in progress will be counted as played."), QStringLiteral("Yes"),
            QStringLiteral("No"), [&] { calls << "yes"; }, [&] { calls << "no"; });
        QCOMPARE(titles(p->btnStaticArray()), (QStringList{"No", "Yes"}));
        QCOMPARE(p->btnStaticArray()[0]->color(), QVColors::red());
        QCOMPARE(p->btnStaticArray()[1]->color(), QVColors::green());
        settlePopups();
        saveScreenshot(f.window.get(), "popup_choice");
        // Return presses the first static button.
        QTest::keyClick(f.window.get(), Qt::Key_Return);
        settlePopups();
        // The key went to the window and not to a button, so it was the shortcut of the No button
        // that ran its handler.
        QCOMPARE(calls, QStringList{"no"});
        // A handler that does not close leaves the popup open.
        press(p->btnStaticArray()[1]);
        QCOMPARE(calls, (QStringList{"no", "yes"}));
        // The popup has now outlived both handlers. A caller that passes a handler has to close
        // the popup itself.
        QCOMPARE(f.controller().currentPopup(), p);

        // Without handlers either button closes it.
        p = pm().showChoicePopup(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("Yes"),
                                 QStringLiteral("No"), {}, {});
        press(p->btnStaticArray()[1]);
        QVERIFY(!f.controller().popupShown());
    }

    // Takes a text popup with limits of 2 and 20 characters from an invalid prefill to a valid
    // entry confirmed with Return.
    void textFieldReturn() {
        PopupFixture f;
        // The prefill has to be set before the popup is shown, because the popup takes it over
        // when it is built.
        pm().setTextFieldContentDefault(QStringLiteral("a"));
        std::optional<QString> seen;
        int yes = 0;
        QVXPopupBasic* p = pm().showTextFieldPopup(
            QStringLiteral("Name your team"), QStringLiteral("Other players will see this name."),
            QStringLiteral("Save"), QStringLiteral("Cancel"),
            [&] {
                ++yes;
                // The content is read before closing, since closing the popup clears it.
                seen = pm().textFieldContent();
                pm().closePopup();
            },
            {}, 2, 20, QStringLiteral("Team name"),
            ImageRegistry::named(QStringLiteral("picto_player"), QSizeF(32, 32)),
            QStringLiteral("2 to 20 characters"));
        FocusRingTextfield* field = p->txtField();
        QCOMPARE(field->text(), QStringLiteral("a"));
        QCOMPARE(pm().textFieldContent(), std::optional<QString>(QStringLiteral("a")));
        // One character is below the minimum of 2, so the prefill alone does not enable the
        // button.
        QVERIFY(!p->validationButton()->isEnabled());
        settlePopups();
        // The field takes the focus by itself, so the player can type without clicking into it
        // first.
        QVERIFY(field->hasFocus());

        // Invalid: Return runs nothing and inserts nothing.
        QTest::keyClick(field, Qt::Key_Return);
        settlePopups();
        QCOMPARE(yes, 0);
        QCOMPARE(field->text(), QStringLiteral("a"));

        // Added to the prefill this makes "aces " with a space at the end. The manager reports it
        // trimmed as "aces", four characters and within the limits.
        QTest::keyClicks(field, QStringLiteral("ces "));
        QCOMPARE(pm().textFieldContent(), std::optional<QString>(QStringLiteral("aces")));
        QVERIFY(p->validationButton()->isEnabled());
        saveScreenshot(f.window.get(), "popup_textfield");
        QTest::keyClick(field, Qt::Key_Return);
        settlePopups();
        QCOMPARE(yes, 1);
        QCOMPARE(seen, std::optional<QString>(QStringLiteral("aces")));
        // After closing there is no content at all, which is different from the empty string of an
        // open popup with an empty field.
        QVERIFY(!pm().textFieldContent());
        QVERIFY(!f.controller().popupShown());
    }

    // The first popup goes away after its handler has already opened the second. Clearing the
    // content at that point must not touch what belongs to the second.
    void textClearedOnlyForItsPopup() {
        // A handler that opens the next text popup keeps that popup's prefill.
        PopupFixture f;
        pm().setTextFieldContentDefault(QStringLiteral("first"));
        QVXPopupBasic* first = nullptr;
        first = pm().showTextFieldPopup(
            QStringLiteral("T"), QString(), QStringLiteral("Next"), QStringLiteral("Cancel"),
            [&] {
                // Set while the first popup is still the current one, so this prefill must reach
                // the next popup and not be lost with the old one.
                pm().setTextFieldContentDefault(QStringLiteral("second"));
                pm().showTextFieldPopup(QStringLiteral("T2"), QString(), QStringLiteral("Ok"),
                                        QStringLiteral("Cancel"), {}, {}, -1, -1, QString(), QPixmap(),
                                        QString());
            },
            {}, -1, -1, QString(), QPixmap(), QString());
        press(first->validationButton());
        QVERIFY(f.controller().currentPopup() != first);
        // Checked after events have settled, when any late clearing by the first popup would have
        // happened.
        QCOMPARE(pm().textFieldContent(), std::optional<QString>(QStringLiteral("second")));
    }

    // A prefill serves one popup: the next text popup opens empty, whichever kind it is.
    void prefillUsedOnce_data() {
        QTest::addColumn<bool>("choiceFirst");
        QTest::addColumn<bool>("choiceNext");
        QTest::newRow("field then field") << false << false;
        QTest::newRow("choice then field") << true << false;
        QTest::newRow("field then choice") << false << true;
    }
    // Opens two popups in a row after setting one prefill. A leftover would show the first popup's
    // entry, possibly a password, in an unrelated field.
    void prefillUsedOnce() {
        QFETCH(bool, choiceFirst);
        QFETCH(bool, choiceNext);
        PopupFixture f;
        // Hides the difference between the two kinds: a text popup has the field by nature, while
        // a choice popup gets it through the first of its two flags.
        const auto open = [](bool choice) {
            return choice ? pm().showChoicePopup(QStringLiteral("T"), QString(), QStringLiteral("Ok"),
                                                 QStringLiteral("No"), {}, {}, true, true, QString(),
                                                 QPixmap(), QString())
                          : pm().showTextFieldPopup(QStringLiteral("T"), QString(), QStringLiteral("Ok"),
                                                    QStringLiteral("No"), {}, {}, -1, -1, QString(),
                                                    QPixmap(), QString());
        };
        pm().setTextFieldContentDefault(QStringLiteral("s3cret"));
        QCOMPARE(open(choiceFirst)->txtField()->text(), QStringLiteral("s3cret"));
        pm().closePopup();
        QCOMPARE(open(choiceNext)->txtField()->text(), QString());
        // The result is an empty string and not an empty optional, because a popup with a field is
        // open.
        QCOMPARE(pm().textFieldContent(), std::optional<QString>(QString()));
    }

    // The button starts enabled when there is a valid prefill or when the text is optional; an
    // empty field that must be filled keeps it off.
    void prefilledAndOptional_data() {
        QTest::addColumn<QString>("prefill");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("valid prefill") << "Hello" << false << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("optional empty") << "" << true << true;
    }
    void prefilledAndOptional() {
        QFETCH(QString, prefill);
        QFETCH(bool, optional);
        QFETCH(bool, enabled);
        PopupFixture f;
        pm().setTextFieldContentDefault(prefill);
        QVXPopupBasic* p = pm().showChoicePopup(QStringLiteral("T"), QStringLiteral("M"),
                                                QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, true,
                                                optional, QString(), QPixmap(), QString());
        // Nothing has been typed or settled yet, so the state is worked out when the popup is
        // built and not on the first change of text.
        QCOMPARE(p->validationButton()->isEnabled(), enabled);
    }

    // The multi-line field holds its placeholder against its content: a text that equals it counts
    // as nothing entered.
    void textViewPlaceholder() {
        PopupFixture f;
        QVXPopupBasic* p = pm().showTextViewPopup(QStringLiteral("Report"), QStringLiteral("Describe it"),
                                                  QStringLiteral("Send"), QStringLiteral("Cancel"), {}, {},
                                                  false, QStringLiteral("Your note"), QString());
        QVERIFY(!p->validationButton()->isEnabled());
        // The blanks around the placeholder are trimmed before the comparison, so this still
        // counts as empty and yields an empty content.
        p->txtView()->setPlainText(QStringLiteral(" Your note "));
        QVERIFY(!p->validationButton()->isEnabled());
        QCOMPARE(pm().textFieldContent(), std::optional<QString>(QString()));
        p->txtView()->setPlainText(QStringLiteral("Bad lead"));
        QVERIFY(p->validationButton()->isEnabled());
        QCOMPARE(pm().textFieldContent(), std::optional<QString>(QStringLiteral("Bad lead")));
    }

    // The buttons are stored in reverse of the order in which their labels are passed. The first
    // label, Delete, thus ends up last and in red.
    void fourButtons() {
        PopupFixture f;
        QStringList calls;
        QVXPopupBasic* p = pm().showChoicePopup(
            QStringLiteral("Deal options"), QStringLiteral("What do you want to do with this deal?"),
            QStringLiteral("Delete"), QStringLiteral("Share"), QStringLiteral("Replay"),
            std::optional<QString>(QStringLiteral("Comment")), [&] { calls << "1"; }, [&] { calls << "2"; },
            [&] { calls << "3"; }, [&] { calls << "4"; });
        QCOMPARE(titles(p->btnStaticArray()), (QStringList{"Comment", "Replay", "Share", "Delete"}));
        QCOMPARE(p->btnStaticArray()[3]->color(), QVColors::red());
        QCOMPARE(p->btnStaticArray()[0]->color(), QVColors::buttonGrey());
        settlePopups();
        saveScreenshot(f.window.get(), "popup_four_buttons");
        press(p->btnStaticArray()[0]);
        // Index 0 is Comment, the fourth label, and it ran the fourth handler. Labels and handlers
        // are therefore reversed together.
        QCOMPARE(calls, QStringList{"4"});

        p = pm().showChoicePopup(QStringLiteral("T"), QString(), QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3"), std::nullopt, {}, {}, {}, {});
        // Leaving out the fourth label gives three buttons, not a fourth one with an empty title.
        QCOMPARE(titles(p->btnStaticArray()), (QStringList{"3", "2", "1"}));
    }

    void gridInPopup() {
        // Regular buttons two per line; the validation button of a text popup without statics starts off.
        PopupFixture f;
        // Built by hand instead of through one of the manager's ready-made popups, to set the
        // fields that decide the layout directly.
        auto* p = new QVXPopupBasic;
        p->titleStr = QStringLiteral("Grid");
        p->hideTxtField = false;
        for (int i = 0; i < 3; ++i)
            p->btnDatas << QVXPopupButtonData::make(QString::number(i), {}, QVColors::blue());
        pm().showPopup(p);
        settlePopups();
        const auto& b = p->btnArray();
        QCOMPARE(b[0]->width(), b[1]->width());
        // The third button is alone on its line and takes the whole width, while the first two
        // share theirs equally.
        QCOMPARE(b[2]->width(), p->scrollView()->widget()->width());
        // Lines follow each other at a distance of 80 pixels, measured from top to top.
        QCOMPARE(b[2]->y(), b[0]->y() + 80);
        // Without static buttons the last regular one confirms the text, and the field is still
        // empty.
        QVERIFY(!b[2]->isEnabled());
        // Return belongs to the first button; the second must not claim the same key, as Qt runs
        // neither when a shortcut is ambiguous.
        QCOMPARE(b[0]->shortcut(), QKeySequence(Qt::Key_Return));
        QVERIFY(b[1]->shortcut().isEmpty());
    }

    // The scrolling part takes what the window leaves it, but no more than its buttons need.
    void scrollHeightFollowsWindow() {
        PopupFixture f;
        auto* p = new QVXPopupBasic;
        p->titleStr = QStringLiteral("Many");
        p->nbBtnByLine = 1;
        for (int i = 0; i < 12; ++i)
            p->btnDatas << QVXPopupButtonData::make(QString::number(i), {}, QVColors::blue());
        pm().showPopup(p);
        settlePopups();
        // The window is 800 high. What the popup needs besides the buttons and a margin of 20 is
        // taken off: with 200 for the rest, 580 remain for scrolling.
        QCOMPARE(p->scrollViewH(), 800 - p->viewWithoutBtnH() - 20);
        f.window->resize(1200, 2000);
        // The popup follows this notification. It is posted by hand and the new height is checked
        // at once, without running the event loop.
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        // In a window 2000 high the twelve buttons fit, so the height is that of the content and
        // not of the free space.
        QCOMPARE(p->scrollViewH(), p->documentHeight());
    }

    void popoverList() {
        PopupFixture f;
        auto* anchor = new QPushButton(QStringLiteral("Actions"), f.window.get());
        anchor->setGeometry(40, 40, 120, 40);
        anchor->show();
        auto* first = new QVXPopupBasic;
        first->popoverBtnListAspect();
        first->btnStaticDatas << QVXPopupButtonData::make(QStringLiteral("Only"), {}, QVColors::blue());
        pm().showPopover(first, anchor, true);
        // Turns null when the first popover's content is deleted, which lets the test see that the
        // second popover did not leave it behind.
        QPointer<QVXPopupBasic> firstGuard(first);

        auto* p = new QVXPopupBasic;
        p->popoverBtnListAspect();
        for (const char* t : {"See the deal", "Add to favourites", "Report a problem with this deal"})
            p->btnStaticDatas << QVXPopupButtonData::make(QString::fromLatin1(t), {},
                                                          QVColors::QVColorMainDarkBlueMedium());
        pm().showPopover(p, anchor, false);
        settlePopups();
        QVERIFY(!firstGuard);
        QCOMPARE(pm().popover()->content(), p);
        // Below the sender.
        QVERIFY(pm().popover()->geometry().top() >= anchor->mapToGlobal(QPoint(0, anchor->height())).y());
        const auto& b = p->btnStaticArray();
        // The popover becomes as wide as its longest label needs instead of keeping a narrow fixed
        // width.
        QVERIFY(p->width > 100);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(b[i]->height(), 46);
            QCOMPARE(b[i]->x(), 5);
            // The buttons keep 5 pixels from each side, so a popover 200 wide holds buttons of
            // 190.
            QCOMPARE(b[i]->width(), int(p->width) - 10);
        }
        // The height of 46 plus a gap of 3 gives a step of 49 from one button to the next.
        QCOMPARE(b[1]->y() - b[0]->y(), 49);
        saveScreenshot(pm().popover(), "popup_popover_list");

        // A standard popup closes the popover first.
        pm().showInfoPopup(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("Ok"), {});
        QVERIFY(!pm().popover());
        // No popover is open at this point, so the call has to do nothing.
        pm().closePopover();
    }

    // Pairs the index of the pressed button with the number of tricks it stands for. Claiming all
    // 13 goes through at once, while a smaller number asks for confirmation.
    void claim_data() {
        QTest::addColumn<qint64>("player");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<qint64>("claimed");
        QTest::addColumn<bool>("confirm");
        // South declares; North's side lists 13..0, East's 0..13.
        QTest::newRow("declarer all") << qint64(0) << 0 << qint64(13) << false;
        // The declarer's side counts down, so index 1 means 13 - 1 = 12 tricks.
        QTest::newRow("declarer fewer") << qint64(2) << 1 << qint64(12) << true;
        // A defender's list counts up from 0, so the same index 0 that means 13 for the declarer
        // means no trick here.
        QTest::newRow("defender none") << qint64(1) << 0 << qint64(0) << true;
        QTest::newRow("defender all") << qint64(3) << 13 << qint64(13) << false;
    }
    void claim() {
        QFETCH(qint64, player);
        QFETCH(int, pressed);
        QFETCH(qint64, claimed);
        QFETCH(bool, confirm);
        PopupFixture f;
        auto deal = std::make_shared<Deal>();
        deal->setContract(Contract(3, 3, 1, 2));
        deal->setDeclarant(2);
        QList<qint64> claims;
        QVXPopupBasic* p = pm().showClaim(
            deal, [&](qint64 c) { claims << c; }, 13, player);
        // With 13 tricks left there is a button for each number from 0 to 13, which makes 14.
        QCOMPARE(p->btnArray().size(), 14);
        // Cancel carries the tag 14, one above the highest possible claim, so it cannot be
        // mistaken for a number of tricks.
        QCOMPARE(p->btnStaticArray()[0]->property("tag").toLongLong(), 14);
        if (QTest::currentDataTag() == QByteArray("declarer all")) {
            settlePopups();
            saveScreenshot(f.window.get(), "popup_claim");
        }
        press(p->btnArray()[pressed]);
        if (confirm) {
            // The claim must not be reported before it is confirmed.
            QVERIFY(claims.isEmpty());
            auto* c = qobject_cast<QVXPopupBasic*>(f.controller().currentPopup());
            QVERIFY(c && c != p);
            // The question names the number of tricks, so a wrong direction of the list would show
            // up here as well.
            QCOMPARE(c->explStr, LF(QStringLiteral("claimConfirm"), claimed));
            press(c->btnStaticArray()[1]);
            // The table closes it when the claim is answered.
            QCOMPARE(f.controller().currentPopup(), c);
        }
        // Comparing the whole list checks that the claim was reported once, with or without a
        // confirmation.
        QCOMPARE(claims, QList<qint64>{claimed});
    }

    // The claim buttons and Cancel are one set of the same width, whether the list scrolls in a low
    // window or shows whole in a tall one.
    void claimButtonsOneSet_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("low window") << 600 << true;
        QTest::newRow("tall window") << 2000 << false;
    }
    // Compares left edge and width alone; the vertical position depends on how far the list is
    // scrolled and how high the window is.
    void claimButtonsOneSet() {
        QFETCH(int, height);
        QFETCH(bool, scrolls);
        PopupFixture f;
        // Resized before the popup is built, so its first layout already uses this height.
        f.window->resize(800, height);
        auto deal = std::make_shared<Deal>();
        deal->setContract(Contract(3, 3, 1, 2));
        deal->setDeclarant(2);
        QVXPopupBasic* p = pm().showClaim(
            deal, [](qint64) {}, 13, 0);
        settlePopups();
        // Confirms that the window height really produces the case that the row is meant to test.
        QCOMPARE(p->documentHeight() > p->scrollViewH(), scrolls);
        // The claim buttons lie inside the scroll area and Cancel outside it. Mapping both to the
        // popup gives positions that can be compared.
        const QRect cancel(p->btnStaticArray()[0]->mapTo(p, QPoint(0, 0)), p->btnStaticArray()[0]->size());
        for (QVXRoundedButton* b : p->btnArray()) {
            const QRect claim(b->mapTo(p, QPoint(0, 0)), b->size());
            QCOMPARE(claim.left(), cancel.left());
            QCOMPARE(claim.width(), cancel.width());
        }
        if (scrolls)
            saveScreenshot(f.window.get(), "popup_claim_scrolls");
    }

    // A popup something waits behind is released exactly once when it goes unanswered, whichever
    // way it goes, and never when its button was pressed; the release comes after the call that
    // took the popup away.
    void unansweredReleasedOnce_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("released");
        QTest::newRow("its button pressed") << "pressed" << 0;
        QTest::newRow("pressed, its handler shows the next popup") << "pressed, next" << 0;
        QTest::newRow("another popup takes its place") << "replaced" << 1;
        QTest::newRow("a popup on the card table takes its place") << "replaced on board" << 1;
        QTest::newRow("the window closes it") << "closed" << 1;
        QTest::newRow("never shown") << "never shown" << 1;
    }
    // Sends one popup along the chosen road and counts two things apart: answers by its buttons
    // and releases without an answer. For a road that answers it, releases must stay at 0.
    void unansweredReleasedOnce() {
        QFETCH(QString, road);
        QFETCH(int, released);
        PopupFixture f;
        int handled = 0;
        int releases = 0;
        const bool next = road == u"pressed, next";
        // The popup is deleted during the test, and the guarded pointer is how that is noticed.
        QPointer<QVXPopupBasic> p;
        if (road == u"never shown") {
            p = new QVXPopupBasic;
        } else {
            p = pm().showChoicePopup(
                QStringLiteral("Finish?"), QStringLiteral("East claims the remaining tricks."),
                QStringLiteral("Yes"), QStringLiteral("No"),
                [&] {
                    ++handled;
                    // On this road the answered popup is pushed out by the next one, just as an
                    // unanswered one would be, and still must not count as released.
                    if (next)
                        pm().showInfoPopup(QStringLiteral("Claim"), QStringLiteral("Sent."),
                                           QStringLiteral("Ok"), {});
                },
                [&] { ++handled; });
        }
        p->setUnansweredHandler([&] { ++releases; });
        if (road.startsWith(u"pressed")) {
            press(p->btnStaticArray()[1]);
            QCOMPARE(handled, 1);
            // The handler did not close its popup, so it goes only now, after having been
            // answered. Where the handler opened another popup, this closes that one.
            f.controller().closePopup(true);
        } else if (road == u"replaced") {
            pm().showInfoPopup(QStringLiteral("News"), QStringLiteral("A new series starts today."),
                               QStringLiteral("Close"), {});
        } else if (road == u"replaced on board") {
            pm().showChoicePopupOnCenterBoard(QStringLiteral("Warning"), QStringLiteral("Bid seven?"),
                                              QStringLiteral("Yes"), QStringLiteral("No"), {}, {});
        } else if (road == u"closed") {
            f.controller().closePopup();
        } else {
            // This popup never reached the manager, so its deletion alone has to bring about the
            // release.
            delete p.data();
        }
        // Directly after the call nothing has been released yet. The code that removed the popup
        // is therefore not interrupted by the handler.
        QCOMPARE(releases, 0);
        settlePopups();
        QVERIFY(!p);
        QCOMPARE(releases, released);
        QCOMPARE(handled, road.startsWith(u"pressed") ? 1 : 0);
        // Nothing comes later.
        f.controller().closePopup(true);
        settlePopups();
        QCOMPARE(releases, released);
    }

    // Goes from the choice of a deal to the choice of how to replay it, for a duel in which the
    // player has not played every deal.
    void duelChoice() {
        PopupFixture f;
        QJsonArray deals;
        // The second of three deals is unplayed. It gets no button, but the others keep their
        // numbers, so the list reads 1 and 3.
        for (bool played : {true, false, true})
            deals.append(QJsonObject{{"dealIDstr", played ? "d" : "x"},
                                     {"playedPlayer1", played},
                                     {"contractPlayer1", "4S"},
                                     {"declarerPlayer1", "S"}});
        DuelPtr duel = Duel::fromDictionary(QJsonObject{{"listDeal", deals}});
        QVXPopupBasic* p = pm().showReplaySelect(duel, nullptr);
        const QString deal = L(QStringLiteral("Deal"));
        QCOMPARE(titles(p->btnArray()), (QStringList{deal + " 1", deal + " 3"}));
        // Index 1 is the second button, which stands for deal 3.
        press(p->btnArray()[1]);
        auto* replay = qobject_cast<QVXPopupBasic*>(f.controller().currentPopup());
        QVERIFY(replay && replay != p);
        QCOMPARE(titles(replay->btnArray()), (QStringList{L("replayDeal"), L("replayCards"), L("Cancel")}));
        // Without a duel there is nothing to replay, so the call returns null instead of a popup.
        QVERIFY(!pm().replayDeal(nullptr, nullptr, QStringLiteral("d")));
    }

    // A list of buttons under a bare title, no explanation between them, keeps clear of the band as
    // one under an explanation does.
    void buttonsClearOfTheBand_data() {
        QTest::addColumn<QString>("popup");
        QTest::newRow("play again") << "replay";
        QTest::newRow("claim") << "claim";
        QTest::newRow("information without message") << "info";
        QTest::newRow("choice of a deal, with explanation") << "select";
    }
    // Builds one of four popups and measures where its first button starts. The one with an
    // explanation sets the standard for the three without.
    void buttonsClearOfTheBand() {
        QFETCH(QString, popup);
        PopupFixture f;
        QJsonArray deals{QJsonObject{{"dealIDstr", "d"}, {"playedPlayer1", true}}};
        const DuelPtr duel = Duel::fromDictionary(QJsonObject{{"listDeal", deals}});
        auto deal = std::make_shared<Deal>();
        deal->setContract(Contract(3, 3, 1, 2));
        deal->setDeclarant(2);
        QVXPopupBasic* p = nullptr;
        if (popup == u"replay")
            p = pm().replayDeal(duel, nullptr, QStringLiteral("d"));
        else if (popup == u"claim")
            p = pm().showClaim(
                deal, [](qint64) {}, 3, 0);
        else if (popup == u"info")
            p = pm().showInfoPopup(QStringLiteral("Saved"), QString(), QStringLiteral("Ok"), {});
        else
            p = pm().showReplaySelect(duel, nullptr);
        QVERIFY(p);
        settlePopups();
        QVERIFY(!p->btnArray().isEmpty());
        // The button lies inside nested widgets, so its own y would not be its distance from the
        // popup's top.
        const int top = p->btnArray().first()->mapTo(p, QPoint(0, 0)).y();
        // The limit is the height of the title band plus the usual gap between buttons: with a
        // band of 50 and a gap of 10, the first button may start at 60 or lower.
        QVERIFY2(top >= int(p->topBgHeight + p->btnInterspaceY), qPrintable(QString::number(top)));
        if (popup == u"replay")
            saveScreenshot(f.window.get(), "popup_play_again");
    }

    // A field to type in under a bare title keeps clear of the band, the one-line field as the
    // multi-line one does.
    void inputClearOfTheBand_data() {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("one line") << false;
        QTest::newRow("several lines") << true;
    }
    // The two kinds of field are placed by different popups, so both are held to the limit used
    // for the buttons.
    void inputClearOfTheBand() {
        QFETCH(bool, multiLine);
        PopupFixture f;
        QVXPopupBasic* p =
            multiLine ? pm().showTextViewPopup(QStringLiteral("Friend request"), QString(),
                                               QStringLiteral("Send"), QStringLiteral("Cancel"), {}, {}, true,
                                               QStringLiteral("Message"), {})
                      : pm().showTextFieldPopup(QStringLiteral("Password"), QString(), QStringLiteral("OK"),
                                                QStringLiteral("Cancel"), {}, {}, 2, -1,
                                                QStringLiteral("At least 2 characters"), {}, {});
        QVERIFY(p);
        settlePopups();
        // Measures the background drawn around the field, which starts no lower than the field and
        // so is the part that would touch the band first.
        const QWidget* input = multiLine ? p->txtViewBg() : p->txtFieldBg();
        const int top = input->mapTo(p, QPoint(0, 0)).y();
        QVERIFY2(top >= int(p->topBgHeight + p->btnInterspaceY), qPrintable(QString::number(top)));
        if (!multiLine)
            saveScreenshot(f.window.get(), "popup_password");
    }
};

// Creates the application object and runs the slots. The include below it brings in the
// meta-object code, needed here because the class is declared in a source file and not in a
// header.
QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
