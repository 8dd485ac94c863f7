#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "StdoutCapture.h"

#include "calls/TournamentService.h"
#include "session/QVCore.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/private/PTScreens.h"
#include "ui/private/PrivateScreens.h"
#include "ui/private/QVXPTCreateTextfieldCell.h"
#include "ui/private/QVXPTCreateTextviewCell.h"
#include "ui/private/QVXPTCreateViewController.h"
#include "ui/private/QVXPTHeader.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/private/QVXPTSearchViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

using namespace qv;
using namespace qv::test;

// Creating a private tournament on alice's session against the local server, in the real window.
class TestPrivateCreate : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    static QVXMainViewController* mainView() {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    // Null without a main view; the tests cast it to the expected screen and verify the result at
    // once.
    static QVXViewController* current() {
        return mainView() ? mainView()->getCurrentViewController() : nullptr;
    }
    // Null when the row's cell is of another type.
    static QVXPTCreateTextfieldCell* field(QVXPTCreateViewController* s, PTCreateForm::Row row) {
        return qobject_cast<QVXPTCreateTextfieldCell*>(s->cellAt(row));
    }
    // Makes a choice by its place in the list, not by its value, and what a place means can depend
    // on earlier rows: duration index 0 is 45 minutes once 20 deals are chosen. The row is
    // selected first, as a user would do, and a list opened by that is closed again. Setting the
    // index from code is followed by an explicit commit, which brings the value into the form and
    // can raise a prompt, as the protected access does.
    static void choose(QVXPTCreateViewController* s, PTCreateForm::Row row, int index) {
        QVXPTCreateTextfieldCell* cell = field(s, row);
        s->selectRow(row);
        cell->comboBox()->hidePopup();
        cell->comboBox()->setCurrentIndex(index);
        cell->commitValue();
    }
    // What the picker shows is the row's value at once.
    static void pick(QVXPTCreateViewController* s, PTCreateForm::Row row, const QDateTime& when) {
        field(s, row)->picker()->setDateTime(when);
    }
    static QListWidgetItem* item(QVXPTCreateViewController* s, PTCreateForm::Row row) {
        return s->tableView()->item(row);
    }
    // A click on the row as the user gives it, through the list's viewport.
    static void clickRow(QVXPTCreateViewController* s, PTCreateForm::Row row) {
        // Scrolling comes before the rectangle is read, because it moves the row; in a small
        // window a late row would otherwise lie outside the viewport and the click would miss it.
        QListWidget* list = s->tableView();
        list->scrollToItem(item(s, row));
        const QRect r = list->visualItemRect(item(s, row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
    }
    // Searches the three tables for the entry, so the tests do not depend on which table the home
    // puts it in. QFAIL returns from this helper alone; the caller is stopped by its own check of
    // the screen that should have opened.
    static void clickBottomEntry(QVXPTHomeViewController* home) {
        for (auto table : {PTHomeRows::Table::top, PTHomeRows::Table::left, PTHomeRows::Table::right}) {
            const auto rows = home->rowsOf(table);
            for (int r = 0; r < rows.size(); ++r)
                if (rows[r].kind == PTHomeRows::Kind::bottomEntry) {
                    home->clickRow(table, r);
                    return;
                }
        }
        QFAIL("no create entry");
    }
    // Waits until no activity hold is left. On a timeout the failure is recorded, but the macro's
    // return leaves only the lambda, so the caller carries on and has to check the state it relies
    // on.
    static void settle() {
        [] { QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000); }();
    }

private Q_SLOTS:
    // Fixes zone and locale before any window or date is made, so that zone names and formatted
    // dates do not vary with the machine. Paris changes between winter and summer time, which
    // gives the zone label something to follow.
    void initTestCase() {
        qputenv("TZ", "Europe/Paris");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Sign-in comes before the window, and the screens are registered before a test asks for them
    // by navigation or through the ScreenFactory.
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        PrivateScreens::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        wc().showMain();
        QVERIFY(mainView());
    }
    // The shared popup manager outlives the fixture, so a popup left open by a failed test is
    // cleared here before the session is stopped and freed.
    void cleanup() {
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    void createsThroughServer() {
        mainView()->showPrivateTournaments();
        auto* home = qobject_cast<QVXPTHomeViewController*>(current());
        QVERIFY(home);
        settle();
        // Without tournaments of her own, the home's create entry opens the form itself.
        QCOMPARE(home->data()->nbPlayerTournaments(), 0);
        // One text for the home's entry, the form and the own tournaments' button.
        QCOMPARE(home->itemsBottom(), QStringList{QStringLiteral("Create a private tournament")});
        clickBottomEntry(home);
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("Create a private tournament"));
        QVERIFY(!screen->createBtn()->isEnabled());
        QVERIFY(screen->isCheckingTime());
        // The header band carries its emblem from the start.
        QVERIFY(screen->header()->icon() && !screen->header()->icon()->pixmap().isNull());
        QVERIFY(screen->header()->icon()->isVisibleTo(screen));
        saveScreenshot(f->window.get(), QStringLiteral("private_create_empty_1280x800"));

        // A name cut at 35, a character refused by a popup.
        QLineEdit* name = field(screen, PTCreateForm::name)->inputTF();
        QTest::keyClicks(name, QString(36, QLatin1Char('a')));
        QCOMPARE(name->text().size(), 35);
        name->clear();
        QTest::keyClicks(name, QStringLiteral("ab!"));
        auto* warning = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(warning);
        QCOMPARE(screen->form().row(PTCreateForm::name).valueCode.toString(), QStringLiteral("ab"));
        wc().closePopup(true);
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Thursday Club 'Bid & Make'"));
        QCOMPARE(field(screen, PTCreateForm::name)->checkImageName(), QStringLiteral("check-green"));

        // The duration waits for a deal count.
        screen->selectRow(PTCreateForm::duration);
        warning = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(warning);
        wc().closePopup(true);
        QVERIFY(screen->tableView()->selectedItems().isEmpty());

        choose(screen, PTCreateForm::nbDeals, 2);  // 5 deals
        choose(screen, PTCreateForm::duration, 2); // 30 minutes
        saveScreenshot(f->window.get(), QStringLiteral("private_create_duration_1280x800"));
        choose(screen, PTCreateForm::nbDeals, 17); // 20 deals clear 30 minutes
        QVERIFY(!screen->form().row(PTCreateForm::duration).valueCode.isValid());
        choose(screen, PTCreateForm::duration, 0); // 45 minutes, the shortest for 20 deals
        QCOMPARE(screen->form().row(PTCreateForm::duration).valueCode.toLongLong(), 45);
        choose(screen, PTCreateForm::rankingType, 0);
        choose(screen, PTCreateForm::recurrence, 2); // weekly
        const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
        pick(screen, PTCreateForm::startDate, tomorrow);
        pick(screen, PTCreateForm::startTime, QDateTime(tomorrow.date(), QTime(21, 30)));

        // The protected access asks for the password in a masked prompt; the row shows a mask.
        StdoutCapture out;
        choose(screen, PTCreateForm::accessRule, 1);
        auto* prompt = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(prompt && prompt->txtField());
        QCOMPARE(prompt->txtField()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(prompt->txtField(), QStringLiteral("club pw"));
        QTest::keyClick(prompt->txtField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!wc().currentPopup(), 5000);
        QCOMPARE(screen->form().row(PTCreateForm::accessRule).password,
                 std::optional<QString>(QStringLiteral("club pw")));
        QCOMPARE(screen->rowHeight(PTCreateForm::accessRule), 70);
        const auto* shown =
            field(screen, PTCreateForm::accessRule)->findChild<QLabel*>(QStringLiteral("valueLabel"));
        QVERIFY(shown && !shown->text().contains(QStringLiteral("club pw")));
        QVERIFY(screen->createBtn()->isEnabled());
        saveScreenshot(f->window.get(), QStringLiteral("private_create_full_1280x800"));
        f->window->resize(800, 600);
        QTest::qWait(50);
        saveScreenshot(f->window.get(), QStringLiteral("private_create_full_800x600"));
        f->window->resize(1280, 800);

        auto& server = f->local->server();
        server.clearRequests();
        QTest::mouseClick(screen->createBtn(), Qt::LeftButton);
        settle();
        const auto sent = server.requestsTo(QStringLiteral("tournament"),
                                            QStringLiteral("createPrivateTournamentProperties"));
        QCOMPARE(sent.size(), 1);
        const QJsonObject properties = sent.first().json().value(QStringLiteral("properties")).toObject();
        QCOMPARE(properties.value(QStringLiteral("name")).toString(),
                 QStringLiteral("Thursday Club 'Bid & Make'"));
        QCOMPARE(properties.value(QStringLiteral("nbDeals")).toInteger(), 20);
        QCOMPARE(properties.value(QStringLiteral("duration")).toInteger(), 45);
        QCOMPARE(properties.value(QStringLiteral("recurrence")).toString(), QStringLiteral("weekly"));
        QCOMPARE(properties.value(QStringLiteral("password")).toString(), QStringLiteral("club pw"));
        QCOMPARE(properties.value(QStringLiteral("startDate")).toInteger(),
                 QDateTime(tomorrow.date(), QTime(21, 30)).toMSecsSinceEpoch());
        QVERIFY(!out.finish().contains(QStringLiteral("club pw")));

        auto* info = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(info);
        QVERIFY(info->validationButton());
        QTest::mouseClick(info->validationButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(current(), static_cast<QVXViewController*>(home), 5000);
        settle();
        bool listed = false;
        for (const auto& t : home->data()->tournaments())
            listed = listed || (t->properties() &&
                                t->properties()->name() == QStringLiteral("Thursday Club 'Bid & Make'"));
        QVERIFY(listed);

        // The new run is found by the search, and listed among her own settings.
        home->openSearch();
        auto* search = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(search);
        settle();
        QTest::keyClicks(search->searchBar(), QStringLiteral("thursday club"));
        QTest::mouseClick(search->searchBtn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(search->listed().size(), 1, 5000);
        const auto found = search->listed().first();
        QCOMPARE(found->properties()->name(),
                 std::optional<QString>(QStringLiteral("Thursday Club 'Bid & Make'")));
        QCOMPARE(found->properties()->accessRule(), std::optional<QString>(QStringLiteral("password")));
        QVERIFY(!found->properties()->password());
        auto own = std::make_shared<std::optional<QList<PrivateTournamentPropertiesPtr>>>();
        TournamentService(QVCore::sharedCore().coreServer())
            .getPlayerPrivateTournaments(
                [own](const std::optional<QList<PrivateTournamentPropertiesPtr>>& list, const ErrorPtr&) {
                    *own = list.value_or(QList<PrivateTournamentPropertiesPtr>());
                });
        QTRY_VERIFY_WITH_TIMEOUT(own->has_value(), 5000);
        QCOMPARE((*own)->size(), 1);
        QCOMPARE((*own)->first()->name(),
                 std::optional<QString>(QStringLiteral("Thursday Club 'Bid & Make'")));
    }

    // The warning's Ok takes out the refused characters only: the rest of the name stays typed
    // and held, the cursor where it was.
    void refusedCharacterKeepsTheRest_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cursorFromEnd");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("cursor");
        QTest::newRow("at the end") << QStringLiteral("Club du jeudi #") << 0
                                    << QStringLiteral("Club du jeudi ") << QStringLiteral("Club du jeudi")
                                    << 14;
        QTest::newRow("in the middle") << QStringLiteral("Турнир!日本") << 2 << QStringLiteral("Турнир日本")
                                       << QStringLiteral("Турнир日本") << 6;
        QTest::newRow("alone") << QStringLiteral("#") << 0 << QString() << QString() << 0;
    }
    void refusedCharacterKeepsTheRest() {
        QFETCH(QString, typed);
        QFETCH(int, cursorFromEnd);
        QFETCH(QString, shown);
        QFETCH(QString, held);
        QFETCH(int, cursor);
        mainView()->showViewController(ScreenFactory::create(PTScreens::kCreate));
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        // Focus is only given within the active window.
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QLineEdit* name = field(screen, PTCreateForm::name)->inputTF();
        name->setFocus();
        // Typed key by key, in any script; the refused character goes in where the cursor stands.
        const auto type = [name](const QString& text) {
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
        };
        const qsizetype bad = typed.indexOf(QRegularExpression(QStringLiteral("[#!]")));
        type(typed.left(bad) + typed.mid(bad + 1));
        name->setCursorPosition(int(name->text().size()) - cursorFromEnd);
        type(typed.mid(bad, 1));
        QCOMPARE(name->text(), typed);
        auto* warning = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(warning && warning->validationButton());
        QTest::mouseClick(warning->validationButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wc().currentPopup(), 5000);
        QCOMPARE(name->text(), shown);
        QCOMPARE(name->cursorPosition(), cursor);
        QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), 5000);
        const PTCreateCellData& row = screen->form().row(PTCreateForm::name);
        QCOMPARE(row.valueCode.toString(), held);
        QCOMPARE(row.valueStr.has_value(), !held.isEmpty());
        QCOMPARE(field(screen, PTCreateForm::name)->checkImageName(),
                 held.isEmpty() ? QStringLiteral("cross-red") : QStringLiteral("check-green"));
    }

    // The zone beside the time follows the start day.
    void zoneFollowsStartDay() {
        // The form is opened directly, without passing through the home.
        mainView()->showViewController(ScreenFactory::create(PTScreens::kCreate));
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        QLabel* zone = field(screen, PTCreateForm::startTime)->timezoneLabel();
        QVERIFY(!zone->text().isEmpty());
        // Twenty days on may or may not lie beyond a clock change. The label is compared with the
        // abbreviation the form works out for that day, so the test holds in any season.
        const QDateTime day = QDateTime::currentDateTime().addDays(20);
        pick(screen, PTCreateForm::startDate, day);
        QCOMPARE(zone->text(), PTCreateForm::zoneAbbreviation(
                                   day, field(screen, PTCreateForm::startTime)->picker()->dateTime()));
    }

    // Creating under a name already in use ends with a popup over the same screen. The form stays
    // complete and valid, so the user can correct the name without filling in the rest again.
    void usedNameKeepsValues() {
        mainView()->showViewController(ScreenFactory::create(PTScreens::kCreate));
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        // A generated run's name.
        QTest::keyClicks(field(screen, PTCreateForm::name)->inputTF(), QStringLiteral("Club evening 1"));
        choose(screen, PTCreateForm::nbDeals, 5);
        choose(screen, PTCreateForm::duration, 0);
        choose(screen, PTCreateForm::rankingType, 1);
        choose(screen, PTCreateForm::recurrence, 0);
        const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
        pick(screen, PTCreateForm::startDate, tomorrow);
        pick(screen, PTCreateForm::startTime, QDateTime(tomorrow.date(), QTime(10, 0)));
        choose(screen, PTCreateForm::accessRule, 0);
        QVERIFY(screen->createBtn()->isEnabled());
        // The button is enabled before this click, so the clash of names comes to light only
        // through the attempt to create.
        QTest::mouseClick(screen->createBtn(), Qt::LeftButton);
        settle();
        // The popup may follow a little after the activity has ended, so it gets a wait of its
        // own.
        QTRY_VERIFY_WITH_TIMEOUT(wc().currentPopup() != nullptr, 5000);
        QCOMPARE(current(), static_cast<QVXViewController*>(screen));
        QCOMPARE(screen->form().row(PTCreateForm::name).valueCode.toString(),
                 QStringLiteral("Club evening 1"));
        QVERIFY(screen->form().isValid());

        // Once hidden, the start is no longer checked.
        screen->viewWillDisappear();
        QVERIFY(!screen->isCheckingTime());
    }

    // A locale without a language has seconds in its short time: the start, snapped to a quarter
    // hour, still reads in hours and minutes, as its row's value does.
    void pickerTimeWithoutSeconds() {
        QLocale::setDefault(QLocale::c());
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        mainView()->showViewController(ScreenFactory::create(PTScreens::kCreate));
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        const QDateTime start = screen->form().row(PTCreateForm::startTime).valueCode.toDateTime();
        QDateTimeEdit* time = field(screen, PTCreateForm::startTime)->picker();
        QTRY_VERIFY(time->isVisible());
        QCOMPARE(time->text(), start.time().toString(QStringLiteral("HH:mm")));
    }

    // The time and day the pickers show are the start from the moment the form opens: nothing
    // else is to be pressed, a step of the minutes moves by a quarter hour and is taken at once,
    // and later choices leave the start as it is.
    void pickersHoldTheStart() {
        mainView()->showViewController(ScreenFactory::create(PTScreens::kCreate));
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        // A reference to the screen's own form, so each later read shows the effect of the step
        // just made.
        const PTCreateForm& form = screen->form();
        // Taken after the form has opened, so it is slightly later than the moment the form
        // started from. A form opened at 10:00:40 with a start of 10:15:00 is only 860 seconds
        // ahead, which is why the lower bound is 13 minutes (780 seconds) and not 15.
        const QDateTime opened = QDateTime::currentDateTime();
        const QDateTime start = form.row(PTCreateForm::startTime).valueCode.toDateTime();
        QVERIFY(start.isValid());
        QCOMPARE(start.time().minute() % 15, 0);
        QCOMPARE(start.time().second(), 0);
        // A quarter hour at least 15 minutes on with its seconds dropped, seen a moment later.
        QVERIFY(opened.secsTo(start) > 13 * 60 && opened.secsTo(start) < 30 * 60 + 60);
        // The day row and the time row must agree on the day from the beginning.
        QCOMPARE(form.row(PTCreateForm::startDate).valueCode.toDateTime().date(), start.date());
        QDateTimeEdit* time = field(screen, PTCreateForm::startTime)->picker();
        QCOMPARE(time->dateTime(), start);
        // Both rows are already ticked although nobody has touched them.
        QCOMPARE(field(screen, PTCreateForm::startTime)->checkImageName(), QStringLiteral("check-green"));
        QCOMPARE(field(screen, PTCreateForm::startDate)->checkImageName(), QStringLiteral("check-green"));

        QTest::keyClicks(field(screen, PTCreateForm::name)->inputTF(), QStringLiteral("Quarter club"));
        // The five choices and the name complete the form; the start is left alone, and creation
        // must be possible all the same.
        choose(screen, PTCreateForm::nbDeals, 0);
        choose(screen, PTCreateForm::duration, 0);
        choose(screen, PTCreateForm::rankingType, 0);
        choose(screen, PTCreateForm::recurrence, 0);
        choose(screen, PTCreateForm::accessRule, 0);
        QVERIFY(screen->createBtn()->isEnabled());

        // The steps below run on tomorrow evening, so that they hold whatever the hour the test runs at.
        const QDate tomorrow = start.date().addDays(1);
        // The noon given with the day is of no account, since the next pick sets the time to
        // 22:30.
        pick(screen, PTCreateForm::startDate, QDateTime(tomorrow, QTime(12, 0)));
        const QDateTime evening(tomorrow, QTime(22, 30));
        pick(screen, PTCreateForm::startTime, evening);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), evening);

        // Up on the minutes: a quarter hour later, in the row at once.
        time->setFocus();
        // Arrow keys step the current section, so without this the hour could move in place of the
        // minutes.
        time->setCurrentSection(QDateTimeEdit::MinuteSection);
        // From 22:30 the keys lead up to 22:45 and 23:00, then down to 22:45, and the form's row
        // is read after each one without any commit.
        QTest::keyClick(time, Qt::Key_Up);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), evening.addSecs(15 * 60));
        QTest::keyClick(time, Qt::Key_Up);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), evening.addSecs(30 * 60));
        QTest::keyClick(time, Qt::Key_Down);
        const QDateTime chosen = evening.addSecs(15 * 60);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), chosen);

        // Another choice reloads the form; the start stays where the user put it.
        choose(screen, PTCreateForm::recurrence, 2);
        // Picker and form are compared separately, as a reload could reset one and leave the
        // other.
        QCOMPARE(time->dateTime(), chosen);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), chosen);
        QVERIFY(screen->createBtn()->isEnabled());

        // Down from a full hour goes to the quarter before it.
        time->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(time, Qt::Key_Up);
        const QDateTime fullHour(tomorrow, QTime(23, 0));
        QCOMPARE(time->dateTime(), fullHour);
        QTest::keyClick(time, Qt::Key_Down);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), fullHour.addSecs(-15 * 60));

        // The day's last quarter steps no further: midnight is another day, and the time stays a quarter.
        const QDateTime lastQuarter(tomorrow, QTime(23, 45));
        // From 22:45 four steps reach 23:45, and the fifth must change nothing.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(time, Qt::Key_Up);
        QCOMPARE(time->dateTime(), lastQuarter);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), lastQuarter);
        // The other end of the day: a step down from 00:00 stays put, as it would fall on the day
        // before, and a step up still works afterwards and gives 00:15.
        const QDateTime midnight(tomorrow, QTime(0, 0));
        pick(screen, PTCreateForm::startTime, midnight);
        time->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(time, Qt::Key_Down);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), midnight);
        QTest::keyClick(time, Qt::Key_Up);
        QCOMPARE(form.row(PTCreateForm::startTime).valueCode.toDateTime(), midnight.addSecs(15 * 60));
    }

    // In a form taller than the window, the wheel over the start's day or time scrolls the form and
    // leaves the start as it was; once the user is in the time, the wheel steps it.
    void wheelOverAPickerScrollsTheForm_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("time") << int(PTCreateForm::startTime);
        QTest::newRow("day") << int(PTCreateForm::startDate);
    }
    void wheelOverAPickerScrollsTheForm() {
        QFETCH(int, row);
        mainView()->showViewController(ScreenFactory::create(PTScreens::kCreate));
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        // A description of many lines makes the form taller than the window.
        auto* description =
            qobject_cast<QVXPTCreateTextviewCell*>(screen->cellAt(PTCreateForm::description))->textView();
        description->setFocus();
        for (int line = 0; line < 12; ++line) {
            QTest::keyClicks(description, QStringLiteral("line"));
            QTest::keyClick(description, Qt::Key_Return);
        }
        QTest::keyClicks(description, QStringLiteral("end"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QListWidget* list = screen->tableView();
        QScrollBar* bar = list->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        list->scrollToItem(item(screen, PTCreateForm::Row(row)));
        QDateTimeEdit* picker = field(screen, PTCreateForm::Row(row))->picker();
        QTRY_VERIFY(picker->isVisible());
        const QDateTime before = picker->dateTime();
        const QVariant held = screen->form().row(PTCreateForm::Row(row)).valueCode;
        // Down the form where it can go, else up.
        const bool down = bar->value() < bar->maximum();
        // What the field's text passes on to the field itself.
        const auto turn = [&](int delta) {
            const QPointF at = picker->rect().center();
            QWheelEvent wheel(at, picker->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(picker, &wheel);
        };
        const int scrolled = bar->value();
        turn(down ? -120 : 120);
        QTRY_VERIFY(down ? bar->value() > scrolled : bar->value() < scrolled);
        QCOMPARE(picker->dateTime(), before);
        QCOMPARE(screen->form().row(PTCreateForm::Row(row)).valueCode, held);
        QVERIFY(!picker->hasFocus());

        if (row != PTCreateForm::startTime)
            return;
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, picker->height() / 2));
        QTRY_VERIFY(picker->hasFocus());
        const int still = bar->value();
        // The earliest start can be the day's last hour, past which the time of day cannot go: the
        // wheel turns from midday tomorrow, where it has room whatever the hour of the run.
        field(screen, PTCreateForm::startDate)
            ->picker()
            ->setDateTime(QDateTime(QDate::currentDate().addDays(1), QTime(12, 0)));
        picker->setDateTime(QDateTime(picker->date(), QTime(12, 0)));
        QTRY_COMPARE(picker->time(), QTime(12, 0));
        const QDateTime midday = picker->dateTime();
        turn(120);
        QTRY_VERIFY(picker->dateTime() != midday);
        QCOMPARE(bar->value(), still);
    }

    // The note under the form stands within the form's sides, away from the edges, as wide as the
    // content beside the menu is at 1280x800 and at 800x600.
    void noteWithinTheFormSides_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1280x800") << 1050;
        QTest::newRow("800x600") << 570;
    }
    void noteWithinTheFormSides() {
        QFETCH(int, width);
        std::unique_ptr<QWidget> screen(ScreenFactory::create(PTScreens::kCreate));
        QVERIFY(screen);
        screen->resize(width, 560);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        const auto* note = screen->findChild<QLabel*>(QStringLiteral("noteLabel"));
        const auto* table = screen->findChild<QWidget*>(QStringLiteral("tableview"));
        QVERIFY(note && table);
        QTRY_COMPARE(screen->width(), width);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect noteRect(note->mapTo(screen.get(), QPoint(0, 0)), note->size());
        const QRect tableRect(table->mapTo(screen.get(), QPoint(0, 0)), table->size());
        QVERIFY2(noteRect.left() >= tableRect.left() && noteRect.right() <= tableRect.right(),
                 qPrintable(QStringLiteral("note %1..%2, form %3..%4")
                                .arg(noteRect.left())
                                .arg(noteRect.right())
                                .arg(tableRect.left())
                                .arg(tableRect.right())));
    }

    // A row's list of choices opens from a click on the row inside the window, even for the last
    // rows of a small window, in the form's own look, and a click on an entry takes it.
    void choicesStayInTheWindow_data() {
        // The row travels as an int and is cast back to PTCreateForm::Row in the test. The data
        // tag also goes into the screenshot's name, which keeps the pictures of the three cases
        // apart.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("row");
        QTest::newRow("deals 1280x800") << QSize(1280, 800) << int(PTCreateForm::nbDeals);
        QTest::newRow("deals 800x600") << QSize(800, 600) << int(PTCreateForm::nbDeals);
        QTest::newRow("access 800x600") << QSize(800, 600) << int(PTCreateForm::accessRule);
    }
    void choicesStayInTheWindow() {
        QFETCH(QSize, size);
        QFETCH(int, row);
        f->window->resize(size);
        mainView()->showViewController(ScreenFactory::create(PTScreens::kCreate));
        auto* screen = qobject_cast<QVXPTCreateViewController*>(current());
        QVERIFY(screen);
        // Delivers the pending layout requests now, so that the row's rectangle is the final one
        // for this size when the click is aimed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        clickRow(screen, PTCreateForm::Row(row));
        QComboBox* combo = field(screen, PTCreateForm::Row(row))->comboBox();
        // The list of choices lives in a top-level window of its own, so its visibility and
        // position are read from the view's window and not from the combo box.
        QWidget* popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        // A top-level window's geometry is in screen coordinates, so the main window's area is
        // mapped there too. The popup must fit in as a whole; on failure its position and size are
        // printed.
        const QRect window(f->window->mapToGlobal(QPoint(0, 0)), f->window->size());
        QVERIFY2(window.contains(popup->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(popup->x())
                                                                    .arg(popup->y())
                                                                    .arg(popup->width())
                                                                    .arg(popup->height())));
        // A style sheet set on the combo box itself stands for the form's own look.
        QVERIFY(!combo->styleSheet().isEmpty());
        saveScreenshot(popup,
                       QStringLiteral("private_create_choices_%1_%2").arg(row).arg(QTest::currentDataTag()));

        // The first entry is taken in each case; for the access row that is the choice that needs
        // no password, so no prompt gets in the way.
        const QModelIndex first = combo->model()->index(0, 0);
        const QRect entry = combo->view()->visualRect(first);
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, entry.center());
        // The click has to do two things: close the list and put a valid value into the form, here
        // without the commit that choose makes.
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(screen->form().row(PTCreateForm::Row(row)).valueCode.isValid());
        f->window->resize(1280, 800);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPrivateCreate)
#include "tst_privatecreate.moc"
