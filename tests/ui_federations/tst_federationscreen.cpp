/*
 * Walks the federation screen the way a player would, clicking and typing in real widgets while a
 * local server answers. One host screen shows a part at a time: the federation list, then the club
 * list, then the status, depending on what the session already holds. A click sends a request, and
 * the session and the shown part change only once the answer has come, so the tests poll after
 * most clicks. Refusals and delays are prepared on the server before the action that should meet
 * them. Each test gets a fresh session and window, and its cleanup removes the shared state they
 * leave behind.
 */
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "TestGameServer.h"
#include "services/LocalClubRoutes.h"

#include "session/QVCore.h"
#include "ui/federations/ClubSelectorViewControllerCell.h"
#include "ui/federations/FederationButton.h"
#include "ui/federations/FederationScreens.h"
#include "ui/federations/FederationSelectorViewControllerCell.h"
#include "ui/federations/QVXClubSelectorViewController.h"
#include "ui/federations/QVXFederationSelectorViewController.h"
#include "ui/federations/QVXFederationStatusViewController.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/federations/QVXSuggestClubViewController.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;
using local::LocalClubRoutes;

namespace {

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// Null when the window has no main view yet, which content() relies on and init() checks.
QVXMainViewController* mainView() {
    return qobject_cast<QVXMainViewController*>(wc().mainViewController());
}

QVXViewController* content() {
    return mainView() ? mainView()->getCurrentViewController() : nullptr;
}

QVCore& core() {
    return QVCore::sharedCore();
}

// An empty text stands both for no federation and for a federation without an ID, so callers need
// no check of their own.
QString federationID() {
    return core().federation() ? core().federation()->ID().value_or(QString()) : QString();
}

// Null when no popup is open and also when the open one is of another kind.
QVXPopupBasic* popup() {
    return qobject_cast<QVXPopupBasic*>(wc().currentPopup());
}

} // namespace

// The federation screen on a signed-in session against the local server, with real widgets: the
// federation selector, the club selector with its paged search, the suggest form and the status.
class TestFederationScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    void shot(const QString& name) {
        // The home screen's first-use bubble would dim the shot.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        saveScreenshotsAtSizes(f->window.get(), name, 30);
    }

    // Works only after init() has registered the screens. A null result means that the factory
    // gave no screen of this class, and then nothing is shown.
    QVXFederationViewController* openHost() {
        QVXViewController* screen = ScreenFactory::create(QVXFederationViewController::kScreenClass);
        auto* host = qobject_cast<QVXFederationViewController*>(screen);
        if (host)
            mainView()->showViewController(host);
        return host;
    }

    // Tells which part the host shows at present: asking for another type gives null, so the tests
    // poll this to learn that a step is complete. The pointer is of use only until the host
    // changes its part.
    template <typename T> static T* child(QVXFederationViewController* host) {
        return host ? qobject_cast<T*>(host->currentVC()) : nullptr;
    }

    static FederationSelectorViewControllerCell* federationRow(QVXFederationSelectorViewController* selector,
                                                               int row) {
        // Null while the row has no cell widget, so callers can poll it until the row is built.
        return qobject_cast<FederationSelectorViewControllerCell*>(selector->tableView()->cellWidget(row, 0));
    }

    // Reads the table's loaded values, not its visible cells, so clubs scrolled out of view are
    // included.
    static QStringList clubCities(QVXClubSelectorViewController* selector) {
        QStringList cities;
        for (const QVariant& v : selector->tableView()->valuesForKey(QVXClubSelectorViewController::kKey))
            cities << v.value<ClubPtr>()->city().value_or(QString());
        return cities;
    }

    static void typeSearch(QLineEdit* field, const QString& text) {
        // Selecting everything first makes the typed text replace the old search. An empty text
        // sends no key at all through keyClicks(), so Backspace is pressed to delete the selection
        // instead.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

private Q_SLOTS:
    void init() {
        // The session is installed and signed in before the window opens, and the screens are
        // registered before anything asks the factory for one. If a check fails here, Qt Test
        // skips the test itself.
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        FederationScreens::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        wc().showMain();
        QVERIFY(mainView());
    }
    void cleanup() {
        // Registrations and the popup manager are shared by the whole process and outlive the
        // fixture, so they are cleared by hand here. The session is stopped while the fixture that
        // owns the window and the server still exists.
        ScreenFactory::unregisterScreen(QVXFederationViewController::kScreenClass);
        ScreenFactory::unregisterScreen(QVXSuggestClubViewController::kScreenClass);
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    void wholeRoad() {
        QVERIFY(!core().federation());
        QVXFederationViewController* host = openHost();
        QVERIFY(host);

        // No federation: the selector loads the list under the overlay.
        auto* federations = child<QVXFederationSelectorViewController>(host);
        QVERIFY(federations);
        // The optional is empty until the answer arrives, which keeps a list still loading apart
        // from a loaded list with no entries.
        QTRY_VERIFY(federations->filteredFederations().has_value());
        // No hold may remain once the list is there, or the overlay would stay over the screen.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        const qsizetype all = federations->filteredFederations()->size();
        QVERIFY(all > 5);
        QCOMPARE(federations->tableView()->rowCount(), int(all));
        shot(QStringLiteral("federation_selector"));

        typeSearch(federations->searchField(), QStringLiteral("ffb"));
        // Typing only starts a timer, and the list is filtered when it fires; hence the row count
        // is polled and not compared at once.
        QVERIFY(federations->timer()->isActive());
        QTRY_COMPARE(federations->tableView()->rowCount(), 1);
        FederationSelectorViewControllerCell* ffb = federationRow(federations, 0);
        QCOMPARE(ffb->federation()->ID(), std::optional(LocalClubRoutes::kFFB));

        // A refusal changes nothing.
        f->local->server().enqueueAnswer(
            QStringLiteral("club"), QStringLiteral("setFederationForPlayer"),
            local::ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("no")));
        // The refusal was queued before this click, so this request takes it. The second click on
        // the same button finds the queue empty and is handled normally.
        QTest::mouseClick(ffb->btn(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        wc().closePopup();
        QVERIFY(!core().federation());
        QCOMPARE(host->currentVC(), federations);

        // Accepted: the session holds it only after the answer.
        QTest::mouseClick(ffb->btn(), Qt::LeftButton);
        // No events have been processed since the click, so the answer cannot have been read yet;
        // a federation found here would have been set too early.
        QVERIFY(!core().federation());
        QTRY_VERIFY(child<QVXClubSelectorViewController>(host));
        QCOMPARE(federationID(), LocalClubRoutes::kFFB);
        QCOMPARE(host->federation(), core().federation());

        // The clubs page by page.
        auto* clubs = child<QVXClubSelectorViewController>(host);
        const QString key = QVXClubSelectorViewController::kKey;
        // The total is what the server says exists, while the values are what has been loaded so
        // far: one page of 100. Both are needed to see that the rest was left for later.
        QTRY_COMPARE(clubs->tableView()->totalForKey(key), LocalClubRoutes::kFFBClubs);
        QCOMPARE(clubs->tableView()->valuesForKey(key).size(), 100);
        QVERIFY(!clubs->isListCollapsed());
        QCOMPARE(clubs->label1()->text(), QStringLiteral("France"));
        // True once a recorded request asked for clubs beyond the first page. A missing offset
        // reads as 0 and so counts as the first page.
        const auto pagedOn = [this] {
            for (const local::RecordedRequest& r : f->local->server().requestsTo("club", "getClubs"))
                if (r.json().value(QStringLiteral("offset")).toInteger() > 0)
                    return true;
            return false;
        };
        // Up to 40 tries of 50 ms, about two seconds. The maximum is read again each time because
        // the scroll range can change as rows are laid out.
        for (int i = 0; i < 40 && !pagedOn(); ++i) {
            clubs->tableView()->verticalScrollBar()->setValue(
                clubs->tableView()->verticalScrollBar()->maximum());
            QTest::qWait(50);
        }
        QVERIFY(pagedOn());

        // No club for a search: collapsed under the message with the search in bold.
        typeSearch(clubs->searchField(), QStringLiteral("zzz"));
        QTRY_VERIFY(clubs->isListCollapsed());
        QVERIFY(clubs->suggestClubLabel()->text().contains(QStringLiteral("<b>zzz</b>")));
        QCOMPARE(clubs->suggestLabelBottomSpacing(), QVXClubSelectorViewController::kCollapsedSpacing);
        // The spacing is compared at once but the height is polled, since the layout may reach its
        // final height only later.
        QTRY_COMPARE(clubs->tableView()->height(), 0);
        shot(QStringLiteral("club_selector_collapsed"));
        typeSearch(clubs->searchField(), QString());
        QTRY_VERIFY(!clubs->isListCollapsed());
        QCOMPARE(clubs->suggestLabelBottomSpacing(), QVXClubSelectorViewController::kExpandedSpacing);
        QTRY_COMPARE(clubs->tableView()->totalForKey(key), LocalClubRoutes::kFFBClubs);

        // A search typed while a page is loading still ends with the matching list.
        f->local->server().injectFault(QStringLiteral("club"), QStringLiteral("getClubs"),
                                       {local::AnswerFault::Kind::delay, 1, 400, {}});
        // The fault set above delays this answer, which leaves time to change the search while the
        // page is still loading; the next check confirms that it is.
        clubs->update();
        QVERIFY(clubs->tableView()->isLoadingForKey(key));
        clubs->searchField()->setText(QStringLiteral("Lyon"));
        // Called directly so that the new search does not wait for the typing delay. The late
        // answer to the first request must not win: the total has to settle at 10, not at the full
        // club count.
        clubs->update();
        QTRY_COMPARE(clubs->tableView()->totalForKey(key), 10);
        QCOMPARE(clubCities(clubs), QStringList(10, QStringLiteral("Lyon")));

        // Choose a club: the status.
        QTRY_VERIFY(clubs->tableView()->cellAt(0, 0));
        auto* row = qobject_cast<ClubSelectorViewControllerCell*>(clubs->tableView()->cellAt(0, 0));
        QVERIFY(row);
        // Taken before the click, because choosing a club replaces the list and its rows with the
        // status part.
        const ClubPtr chosen = row->club();
        QTest::mouseClick(row->btn(), Qt::LeftButton);
        QTRY_VERIFY(child<QVXFederationStatusViewController>(host));
        QCOMPARE(core().club(), chosen);
        auto* status = child<QVXFederationStatusViewController>(host);
        QCOMPARE(status->labelClub1()->text(), *chosen->name());
        QVERIFY(status->modifyClubBtn() && status->deleteClubBtn());
        shot(QStringLiteral("federation_status"));

        // Change the club, then suggest one.
        QTest::mouseClick(status->modifyClubBtn(), Qt::LeftButton);
        clubs = child<QVXClubSelectorViewController>(host);
        QVERIFY(clubs);
        QTest::mouseClick(clubs->suggestClubBtn(), Qt::LeftButton);
        // Read from the main view and not through child(): the form is a screen of its own on top
        // of the host, not one of the host's parts.
        auto* form = qobject_cast<QVXSuggestClubViewController*>(content());
        QVERIFY(form);
        QCOMPARE(form->federation()->ID(), std::optional(LocalClubRoutes::kFFB));
        QCOMPARE(form->countryComboBox()->currentText(), QStringLiteral("France"));
        // France is displayed from the start, but the selected value stays "00" until a choice is
        // made. That is why the button is still disabled below, even with five fields filled in.
        QCOMPARE(form->selectedCountry(), QStringLiteral("00"));
        for (FocusRingTextfield* field :
             {form->nameTextfield(), form->addressTextfield(), form->cityTextfield(),
              form->zipCodeTextfield(), form->stateTextfield()})
            QTest::keyClicks(field, QStringLiteral("New"));
        QVERIFY(!form->validateBtn()->isEnabled());
        // Stands for the user picking the entry already displayed. The index does not change, so
        // the handler is called directly.
        form->onCountryBox(form->countryComboBox()->currentIndex());
        QVERIFY(form->validateBtn()->isEnabled());
        QCOMPARE(form->countryTextfield()->text(), QStringLiteral("France"));
        shot(QStringLiteral("suggest_club_form"));
        // The country list opens inside the window, at each size.
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            form->window()->resize(size);
            // The resize has to be processed first, or the list could be placed by the old window
            // size.
            QCoreApplication::processEvents();
            form->countryComboBox()->showPopup();
            QWidget* list = form->countryComboBox()->view()->window();
            QTRY_VERIFY(list->isVisible());
            // The list is a top-level window whose geometry is in screen coordinates, so the
            // form's window is converted to the same system before comparing.
            const QRect bounds(form->window()->mapToGlobal(QPoint(0, 0)), form->window()->size());
            QVERIFY2(bounds.contains(list->geometry()),
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            form->countryComboBox()->hidePopup();
            // Wait until the list is really closed, so that the next size starts from a fresh
            // opening.
            QTRY_VERIFY(!list->isVisible());
        }

        // A refusal keeps every value.
        f->local->server().enqueueAnswer(
            QStringLiteral("club"), QStringLiteral("insertClub"),
            local::ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("no")));
        QTest::mouseClick(form->validateBtn(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        wc().closePopup();
        QCOMPARE(core().club(), chosen);
        QCOMPARE(form->nameTextfield()->text(), QStringLiteral("New"));
        QVERIFY(form->validateBtn()->isEnabled());

        QTest::mouseClick(form->validateBtn(), Qt::LeftButton);
        // The refusal's popup was closed above, so this is a new one. It must also offer a button
        // to confirm, which the test presses to leave the form.
        QTRY_VERIFY(popup() && popup()->validationButton());
        // The suggested club is held by the session straight away but is not validated yet; this
        // pending state decides what the status part shows when opened again.
        QVERIFY(core().club() && !core().club()->validated());
        QCOMPARE(core().club()->name(), std::optional(QStringLiteral("New")));
        // The form was sent twice, so the latest request is the one that was accepted.
        const QJsonObject sent =
            f->local->server().requestsTo(QStringLiteral("club"), QStringLiteral("insertClub")).last().json();
        QCOMPARE(sent.value(QStringLiteral("email")).toString(), QString());
        // The form shows the country's name, yet the request carries its two-letter code.
        QCOMPARE(sent.value(QStringLiteral("country")).toString(), QStringLiteral("FR"));
        QTest::mouseClick(popup()->validationButton(), Qt::LeftButton);
        QTRY_COMPARE(content(), host);
        // The host does not read the session again.
        QVERIFY(child<QVXClubSelectorViewController>(host));

        // Opened again: the pending club without its buttons.
        mainView()->showPrevious();
        // A new host reads the session when it opens, so it goes straight to the status, unlike
        // the old one, which stayed on the club list.
        host = openHost();
        status = child<QVXFederationStatusViewController>(host);
        QVERIFY(status);
        QVERIFY(status->labelClub1()->text().endsWith(QStringLiteral(" )")));
        QVERIFY(!status->modifyClubBtn() && !status->deleteClubBtn());
        QCOMPARE(status->clubView()->height(), QVXFederationStatusViewController::kPendingClubHeight);

        // Removing the federation leaves the screen and clears both.
        QVXViewController* before = mainView()->getPreviousViewController();
        QTest::mouseClick(status->deleteFederationBtn(), Qt::LeftButton);
        QTRY_COMPARE(content(), before);
        QVERIFY(!core().federation());
        QVERIFY(!core().club());
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
    }

    // The part of the screen that goes (the federation list, then the club list) takes its
    // keyboard focus along: the back button, next in the chain, does not wear its focus frame.
    void choosingLeavesNoFocusFrame() {
        // A widget can hold keyboard focus only in the active window, so without this the focus
        // checks below would prove nothing.
        QApplication::setActiveWindow(f->window.get());
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QVXFederationViewController* host = openHost();
        QVERIFY(host);
        auto* federations = child<QVXFederationSelectorViewController>(host);
        QVERIFY(federations);
        QTRY_VERIFY(federations->filteredFederations().has_value());
        QTRY_VERIFY(federationRow(federations, 0));
        // A hidden button cannot take the focus, so its visibility is checked first to give the
        // later checks a meaning.
        QVERIFY(mainView()->backButton()->isVisible());
        // The focus is put inside the part that is about to vanish. Qt then looks for another
        // widget to give it to, which is the case under test.
        federations->searchField()->setFocus();
        QTRY_VERIFY(federations->searchField()->hasFocus());
        QTest::mouseClick(federationRow(federations, 0)->btn(), Qt::LeftButton);
        QTRY_VERIFY(child<QVXClubSelectorViewController>(host));
        QVERIFY(!mainView()->backButton()->hasFocus());

        auto* clubs = child<QVXClubSelectorViewController>(host);
        QTRY_VERIFY(clubs->tableView()->cellAt(0, 0));
        clubs->searchField()->setFocus();
        QTRY_VERIFY(clubs->searchField()->hasFocus());
        auto* row = qobject_cast<ClubSelectorViewControllerCell*>(clubs->tableView()->cellAt(0, 0));
        QVERIFY(row);
        QTest::mouseClick(row->btn(), Qt::LeftButton);
        QTRY_VERIFY(child<QVXFederationStatusViewController>(host));
        QVERIFY(!mainView()->backButton()->hasFocus());
        // Nor once the window comes back to the front.
        QApplication::setActiveWindow(nullptr);
        // On activation Qt gives the focus back to the widget the window remembers. Leaving and
        // returning therefore reveals a back button that was remembered without showing it before.
        QApplication::setActiveWindow(f->window.get());
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QVERIFY(!mainView()->backButton()->hasFocus());
    }
};

QTEST_MAIN(TestFederationScreen)
#include "tst_federationscreen.moc"
