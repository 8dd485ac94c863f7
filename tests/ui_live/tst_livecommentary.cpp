/*
 * Runs the live panels against an in-process server and checks what they show, what they ask of
 * their host and what the server receives. Each test starts from init, which builds a fresh clock,
 * session and host. Tests that need a match then call loadTable, which starts a LiveViewerCore and
 * makes the table ID that roomOf builds on. Panels read the core through the recording host, and
 * the core calls back into the same host, which forwards to the panel on screen. Answers arrive
 * through the event loop, so checks that depend on them wait with the QTRY macros. Cleanup takes
 * everything down in reverse order of dependence.
 */
#include "../chat/ChatSessionFixture.h"
#include "ManualClock.h"
#include "Screenshot.h"
#include "StdoutCapture.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalLiveRoutes.h"
#include "state/LocalChatStore.h"

#include "calls/LiveService.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "events/QVEventField.h"
#include "live/LiveDisplaySettings.h"
#include "live/LiveViewerCore.h"
#include "model/Card.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/ComboBoxExtensions.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/UINotifications.h"
#include "ui/live/LiveLanguageComboBox.h"
#include "ui/live/LivePanelHost.h"
#include "ui/live/QVXTVCommentatorViewController.h"
#include "ui/live/QVXTVDebugCell.h"
#include "ui/live/QVXTVDebugViewController.h"
#include "ui/live/QVXTVSettingsViewController.h"
#include "ui/shell/QVXChatRoomCellRight.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using namespace qv::local;

namespace {

// The viewer and its bar as the panels see them: it writes down what they ask and, as the
// engine's screen, hands chat windows to the container and step refreshes to the debug list.
class RecordingHost : public LivePanelHost, public LiveViewerObserver {
public:
    // Not owned. It points at the fixture's core after loadTable, or at a test's local one, and
    // stays null otherwise, so the callbacks below test it first.
    LiveViewerCore* m_core = nullptr;
    // Holds requests in the order they came. Chat, debug and deal callbacks leave no entry here,
    // so a test can compare the whole list with the few strings it expects.
    QStringList calls;
    // Guarded pointers, because a test may delete the panel while the core still runs. They turn
    // null by themselves and the callbacks then do nothing.
    QPointer<QVXChatRoomContainerViewController> container;
    QPointer<QVXTVDebugViewController> debug;
    // Counted rather than logged: tests save the number before a step and check that it has grown
    // after a replay.
    int deals = 0;

    LiveViewerCore* core() const override { return m_core; }
    void setButtonsEnabled(bool enabled) override { calls << (enabled ? "buttons on" : "buttons off"); }
    void reloadBoard() override { calls << QStringLiteral("reload board"); }
    void setChatRoomContainer(QVXChatRoomContainerViewController* c) override { container = c; }

    void updateChat(qint64, qint64, qint64) override {
        // The core may report an interval before a comments panel has registered its container, or
        // after that container is gone. Such a report is dropped here.
        if (container && m_core)
            container->updateChatroomInterval(m_core->chatroomInterval());
    }
    void refreshDebugPanel() override {
        if (debug)
            debug->reloadQueue();
    }
    void showDeal(const QVTVDealPtr&) override { ++deals; }

    QString last() const { return calls.isEmpty() ? QString() : calls.last(); }
};

// The language button's caption ends in a space and a down-pointing triangle, so "Français" is
// expected as "Français ▼".
QString triangle(const QString& text) {
    return text + QStringLiteral(" \u25BC");
}

// Collects the entries from top to bottom, so comparing the list checks the order and the absence
// of extra entries as well as the names.
QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Null both when nothing is open and when the open popup is of another class, so callers can test
// the result directly.
QVXPopupBasic* currentPopup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

// Takes out the zero-width spaces (U+200B), which are invisible but would make a label's text
// differ from the plain description it is compared with.
QString unwrapped(const QLabel* label) {
    return label->text().remove(QChar(0x200B));
}

} // namespace

// The comments, display settings and event list of the live bar, on alice's session with the
// local server's broadcast; a recording host stands for the viewer and its bar.
class TestLiveCommentary : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ChatSessionFixture> m_s;
    std::unique_ptr<LiveViewerCore> m_core;
    RecordingHost m_host;
    // Set by loadTable. Until then roomOf would give only the hyphen and the language, so it must
    // not be used before.
    QString m_tableID;

    LocalServer& local() { return *m_s->f.local; }
    // Room IDs are the table ID, a hyphen and a suffix: for a table "T1", roomOf("fr") gives
    // "T1-fr".
    QString roomOf(const QString& lang) const { return QString(m_tableID + QLatin1Char('-') + lang); }
    LocalBroadcast& broadcast() { return local().live().broadcast(); }

    // The first table of the ongoing match, finished so that the shown deal has a chat window.
    void loadTable(bool commentator) {
        // The role is chosen before the events are fetched and the core starts, so the panel
        // opened later finds it already in place.
        broadcast().setCommentator(commentator);
        LiveEventsPtr events;
        CoreServer& server = *m_s->f.client;
        LiveService(server).qvtvGetLiveEvents([&](const LiveEventsPtr& e, const ErrorPtr&) { events = e; });
        // The answer comes through the event loop. This wait must end before the next line
        // dereferences events.
        QTRY_VERIFY_WITH_TIMEOUT(events, 5000);
        QVERIFY(!events->ongoingEvents().isEmpty());
        const QVTVLiveEventPtr event = events->ongoingEvents().first();
        const QVTVTablePtr table = event->matches().first()->tables().first();
        m_tableID = table->tableID().value_or(QString());
        // The status changes on the server before the core starts, so the core's first load
        // already meets a finished deal. The interval awaited below depends on it.
        QVERIFY(broadcast().setStatus(m_tableID, QStringLiteral("FINISHED")));
        m_core = std::make_unique<LiveViewerCore>(server);
        m_core->setEvent(event);
        m_core->setMatch(event->matches().first());
        m_core->setTable(table);
        m_core->setLoadDelay(0);
        // Must come before start: the core reports to the host, and updateChat drops the interval
        // when the host has no core yet.
        m_host.m_core = m_core.get();
        m_core->start(&m_host);
        // Tests open their panel right after this function, and road dereferences the interval
        // without checking it, so it has to be known by now.
        QTRY_VERIFY_WITH_TIMEOUT(m_core->chatroomInterval().has_value(), 5000);
        // The languages a commentary may have. The table starts with rooms for English and French
        // only, which leaves German as the one to add.
        QCOMPARE(m_core->languages(), (QStringList{"en", "fr", "de"}));
    }

    // Plays the part of the bar: it sets up the panel, puts it in the window and calls
    // viewWillAppear by hand. The window owns the panel from then on, so callers never delete the
    // returned pointer directly.
    QVXTVCommentatorViewController* openComments(const QByteArray& locale, QSize size = {1280, 800}) {
        auto* panel = new QVXTVCommentatorViewController(&m_host);
        // The locale decides both which room opens first and how language names are written, so it
        // is set before the view loads.
        panel->setLocaleID(locale);
        // Both timers tick every 20 ms here, so a short wait covers several ticks: the 60 ms pause
        // in addingLanguage spans about three.
        panel->setTimerIntervals(std::chrono::milliseconds(20), std::chrono::milliseconds(20));
        panel->loadViewIfNeeded();
        m_s->f.window->setCentralWidget(panel);
        m_s->f.window->resize(size);
        m_s->f.window->show();
        panel->viewWillAppear();
        return panel;
    }

    // The container's room view has finished its first page.
    static bool roomLoaded(QVXTVCommentatorViewController* panel) {
        QVXChatRoomContainerViewController* c = panel->currentChatVC();
        // The tests go from outside in, so it is false, not a crash, while the container, its room
        // view or the first messages are still absent.
        return c && c->chatroomVC() && !c->chatroomVC()->loading() && c->chatroomVC()->messages();
    }

private Q_SLOTS:
    // The trace lines checked here are printed only with their category on.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("quavindel.console.debug=true")); }
    void init() {
        // The clock is made before the session and released after it, so the session's whole life
        // falls within the clock's.
        m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        m_s = std::make_unique<ChatSessionFixture>();
        QVERIFY(m_s->start(true, false));
        // With the publishing timer stopped, steps do not arrive by the clock's beat while a test
        // counts rows, rooms or deals.
        broadcast().publishTimer().stop();
        m_s->f.openWindow();
        // A new host empties the call list, sets the deal count to zero and forgets the panels of
        // the previous test.
        m_host = RecordingHost();
    }
    // The order matters: the popup closes first, the core stops reporting, the panel goes while
    // the core it reads still exists, then the core goes before the session whose client it was
    // built on.
    void cleanup() {
        QVXMainWindowController::wController().closePopup(true);
        // Several tests never call loadTable and so have no core here.
        if (m_core)
            m_core->stop();
        // Taking the widget out hands its ownership back, so it can be deleted at once. With no
        // central widget this deletes null, which does nothing.
        if (m_s && m_s->f.window)
            delete m_s->f.window->takeCentralWidget();
        // Also drops the address that debugWithoutTable stored for its own local core.
        m_host.m_core = nullptr;
        m_core.reset();
        if (m_s)
            m_s->stop();
        m_s.reset();
        m_clock.reset();
    }

    // ---- Comments ----

    void reload_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<bool>("secondFrench");
        // The suffix of the room ID with its hyphen. An empty one means that no room is expected
        // to open.
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("title");
        QTest::newRow("the user's language") << QByteArray("fr_FR") << false << "-fr"
                                             << "Français";
        // With two French rooms, "-fr" and the later "-fr2", the panel is expected to open the
        // second.
        QTest::newRow("the later of two rooms") << QByteArray("fr_FR") << true << "-fr2"
                                                << "Français";
        QTest::newRow("no room in the language") << QByteArray("it_IT") << false << ""
                                                 << "";
    }
    void reload() {
        QFETCH(QByteArray, locale);
        QFETCH(bool, secondFrench);
        QFETCH(QString, room);
        QFETCH(QString, title);
        loadTable(false);
        // The extra room has to exist twice: in the server's store, so that its messages can be
        // fetched, and in the table held by the core, where the panel looks for rooms.
        if (secondFrench) {
            LocalChatRoom extra;
            extra.id = roomOf("fr2");
            extra.type = LocalChatRoomRoutes::kLiveRoomType;
            local().state().chat().addRoom(extra);
            m_core->table()->chatrooms().append(std::make_shared<QVTVChat>(extra.id, QStringLiteral("fr")));
        }
        QVXTVCommentatorViewController* panel = openComments(locale);
        // Without an Italian room the panel opens nothing in its place: the button invites a
        // choice, the tabs are free and no watch is left running.
        if (room.isEmpty()) {
            QVERIFY(!panel->currentChatVC());
            QVERIFY(!panel->langCurrent());
            QCOMPARE(panel->langBtn()->text(), triangle(L(QStringLiteral("chooseLanguage"))));
            QCOMPARE(m_host.last(), QStringLiteral("buttons on"));
            QVERIFY(!panel->loadingTimerActive());
            return;
        }
        // Checked before the lines that follow, which all dereference the container.
        QVERIFY(panel->currentChatVC());
        QCOMPARE(m_host.container.data(), panel->currentChatVC());
        // Cuts the hyphen that roomOf adds again: "-fr2" becomes "fr2", then the table ID followed
        // by "-fr2".
        QCOMPARE(panel->currentChatVC()->chatRooms().first()->ID(), roomOf(room.mid(1)));
        QCOMPARE(panel->currentChatVC()->categoryID(), qint64(16));
        // The table was loaded without the commentator role, so this reader can follow the room
        // but not write in it. The same check in addingLanguage expects the opposite.
        QVERIFY(!panel->currentChatVC()->inputEnabled());
        QCOMPARE(panel->currentChatVC()->noResultStr().value_or(QString()),
                 L(QStringLiteral("noCommentsAvailable")));
        QCOMPARE(panel->langBtn()->text(), triangle(title));
        // The room must finish loading first. The watch notices only at a later tick, which is why
        // its stop gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(roomLoaded(panel), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->loadingTimerActive(), 5000);
        QCOMPARE(m_host.last(), QStringLiteral("buttons on"));
    }

    // Coming back to the tab opens the user's language again, whatever was chosen before.
    void comingBack() {
        loadTable(false);
        QVXTVCommentatorViewController* panel = openComments("fr_FR");
        // Rows follow the table's rooms, so row 0 is English and row 1 French in the choices made
        // below.
        QCOMPARE(items(panel->langComboBox()), (QStringList{"Anglais", "Français"}));
        // A guarded pointer lets the test see both that the same object is kept and, later, that
        // it has really been deleted.
        QPointer<QVXChatRoomContainerViewController> french = panel->currentChatVC();
        // The room shown chosen again: nothing is rebuilt.
        panel->onLangComboBox(1);
        QCOMPARE(panel->currentChatVC(), french.data());
        panel->onLangComboBox(0);
        QCOMPARE(panel->langCurrent().value_or(QString()), QStringLiteral("en"));
        QCOMPARE(panel->currentChatVC()->chatRooms().first()->ID(), roomOf("en"));
        // The replaced container goes away only once the event loop runs, hence a wait instead of
        // an immediate check.
        QTRY_VERIFY_WITH_TIMEOUT(!french, 5000);
        // Leaving the tab must stop the watch and drop the room, so that nothing keeps running for
        // a panel out of sight.
        panel->viewWillDisappear();
        QVERIFY(!panel->loadingTimerActive());
        QVERIFY(!panel->currentChatVC());
        panel->viewWillAppear();
        // English was the last choice, yet French returns, because the locale decides again at
        // each appearance.
        QCOMPARE(panel->langCurrent().value_or(QString()), QStringLiteral("fr"));
        QCOMPARE(panel->currentChatVC()->chatRooms().first()->ID(), roomOf("fr"));
        // Only the room shown stays in the panel.
        QTRY_COMPARE_WITH_TIMEOUT(
            panel->contentView()
                ->findChildren<QVXChatRoomContainerViewController*>(Qt::FindDirectChildrenOnly)
                .size(),
            1, 5000);
    }

    // The watch keeps the tabs off while the room loads, then lets them go and stops.
    void loadingWatch() {
        loadTable(false);
        QVXTVCommentatorViewController* panel = openComments("fr_FR");
        // Called by hand, with no event loop turn since the panel opened, so the room's first page
        // cannot have arrived and the loading state can be checked.
        panel->updateLoadingTimer();
        QVERIFY(panel->currentChatVC()->chatroomVC());
        QVERIFY(panel->currentChatVC()->chatroomVC()->loading());
        QCOMPARE(m_host.last(), QStringLiteral("buttons off"));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->loadingTimerActive(), 5000);
        QCOMPARE(m_host.last(), QStringLiteral("buttons on"));
        // Without a room shown the watch stops at once.
        panel->clearChatroom();
        // Emptied so that the next check proves that the watch asks nothing of the host when there
        // is no room, not even "buttons on".
        m_host.calls.clear();
        panel->updateLoadingTimer();
        QVERIFY(!panel->loadingTimerActive());
        QVERIFY(m_host.calls.isEmpty());
    }

    void addingLanguage() {
        // The commentator role is what brings the add item and the input field. In comingBack, a
        // plain reader's list ends after the two languages.
        loadTable(true);
        QVXTVCommentatorViewController* panel = openComments("fr_FR");
        QCOMPARE(items(panel->langComboBox()),
                 (QStringList{"Anglais", "Français", L(QStringLiteral("addLanguage"))}));
        // What is offered is the core's languages without those that have a room: en, fr and de
        // less en and fr leaves de.
        QCOMPARE(items(panel->addLangComboBox()), QStringList{"Allemand"});
        QVERIFY(panel->currentChatVC()->inputEnabled());
        // The add item waits for the first list to close, then opens the second.
        ComboBoxExtensions::setExpanded(panel->langComboBox(), true);
        // Index 2 is the add item, after the two languages. It starts a timer instead of changing
        // the room.
        panel->onLangComboBox(2);
        QVERIFY(panel->comboBoxTimerActive());
        // Several 20 ms ticks pass while the first list is still open. The timer must go on
        // waiting and not open the second list over it.
        QTest::qWait(60);
        QVERIFY(panel->comboBoxTimerActive());
        ComboBoxExtensions::setExpanded(panel->langComboBox(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->comboBoxTimerActive(), 5000);
        QVERIFY(ComboBoxExtensions::isExpanded(panel->addLangComboBox()));
        ComboBoxExtensions::setExpanded(panel->addLangComboBox(), false);
        // Choosing the add item is not a choice of language, so the caption still names the room
        // shown.
        QCOMPARE(panel->langBtn()->text(), triangle(QStringLiteral("Français")));

        // Picking German only asks for confirmation; the room is not created until the handler of
        // the Yes button runs.
        panel->onAddLangComboBox(0);
        QVXPopupBasic* popup = currentPopup();
        QVERIFY(popup);
        QVERIFY(popup->explStr.contains(QStringLiteral("Allemand")));
        QCOMPARE(popup->btnStaticDatas.size(), 2);
        QCOMPARE(popup->btnStaticDatas.last()->title(), L(QStringLiteral("Yes")));
        // Runs the last button's handler directly, as a click on Yes would, with no sender. The
        // check of its title above makes sure that it is the right one.
        popup->btnStaticDatas.last()->handler()(nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(panel->langCurrent().value_or(QString()), QStringLiteral("de"), 5000);
        QCOMPARE(panel->currentChatVC()->chatRooms().first()->ID(), roomOf("de"));
        // The overlay held during the request must be released by the time the new room is shown.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        // The room's CHATROOM event and the answer both name it: the table holds it once.
        QTRY_VERIFY_WITH_TIMEOUT(
            !local()
                 .server()
                 .requestsTo(QStringLiteral("message"), QStringLiteral("createChatroomForLive"))
                 .isEmpty(),
            5000);
        // The event and the answer may come in either order. The pause gives the later one time to
        // arrive, since a second entry could only appear then.
        QTest::qWait(300);
        // Counts the entries instead of looking for one, because a duplicate would still satisfy a
        // plain search.
        qsizetype german = 0;
        for (const QVTVChatPtr& room : m_core->table()->chatrooms())
            german += room->lng() == QStringLiteral("de") ? 1 : 0;
        QCOMPARE(german, qsizetype(1));
        // With all three languages in use, the add item disappears from the first list and the
        // second has nothing left to offer.
        QTRY_COMPARE(items(panel->langComboBox()), (QStringList{"Anglais", "Français", "Allemand"}));
        QTRY_COMPARE(panel->addLangComboBox()->count(), 0);
    }

    // A refusal goes to the central handler; the lists and the room shown stay.
    void addingRefused() {
        loadTable(true);
        QVXTVCommentatorViewController* panel = openComments("fr_FR");
        QPointer<QVXChatRoomContainerViewController> shown = panel->currentChatVC();
        // The role is withdrawn after the panel opened with it, so the panel still sends the
        // request and it is the server that refuses.
        broadcast().setCommentator(false);
        panel->addLanguage(QStringLiteral("de"));
        // The hold is taken within the call itself, so it can be checked before the answer
        // arrives. It falls back to 0 when the refusal is handled.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().activityHolds(), 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(currentPopup(), 5000);
        QCOMPARE(panel->currentChatVC(), shown.data());
        QCOMPARE(panel->langCurrent().value_or(QString()), QStringLiteral("fr"));
        // Still only English and French: a refused language leaves no entry behind.
        QCOMPARE(m_core->table()->chatrooms().size(), qsizetype(2));
        // The answer for a closed panel only lets the overlay go.
        QVXMainWindowController::wController().closePopup(true);
        // This time the server would accept. The panel is deleted while its request is under way,
        // so the late answer must release the overlay without touching the panel or opening a
        // popup.
        broadcast().setCommentator(true);
        panel->addLanguage(QStringLiteral("de"));
        delete m_s->f.window->takeCentralWidget();
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().activityHolds(), 0, 5000);
        QVERIFY(!currentPopup());
    }

    // A reader's message to a commentary room is refused by the server, whatever the screen hides.
    void commentsOnlyFromCommentators() {
        loadTable(false);
        // The same body is sent twice, refused at first and accepted later, so only the role can
        // explain the difference.
        const QJsonObject body{{"chatroomID", roomOf("fr")}, {"body", "Nice lead"}};
        QCOMPARE(m_s->bobRefused(QStringLiteral("sendMessageToChatroom"), body), 10101);
        QCOMPARE(m_s->bobRefused(QStringLiteral("createChatroomForLive"),
                                 {{"tableID", m_tableID}, {"lang", "de"}}),
                 10101);
        // From here bob may comment. The accepted message is marked as a comment and carries a
        // positive live ID.
        broadcast().setCommentator(true);
        const QJsonObject sent = m_s->bobCalls(QStringLiteral("sendMessageToChatroom"), body);
        QCOMPARE(sent.value("message").toObject().value("type").toString(), QStringLiteral("COMMENT"));
        QVERIFY(sent.value("message").toObject().value("liveID").toInteger() > 0);
        // The role alone is not enough: Italian is not among the languages en, fr and de, and the
        // next call names a table that does not exist.
        QCOMPARE(m_s->bobRefused(QStringLiteral("createChatroomForLive"),
                                 {{"tableID", m_tableID}, {"lang", "it"}}),
                 10101);
        QCOMPARE(
            m_s->bobRefused(QStringLiteral("createChatroomForLive"), {{"tableID", "nope"}, {"lang", "de"}}),
            10101);
        // An existing language answers its room.
        const QJsonObject again =
            m_s->bobCalls(QStringLiteral("createChatroomForLive"), {{"tableID", m_tableID}, {"lang", "fr"}});
        // Asking for French again creates nothing new: the answer carries the ID of the room the
        // table already has.
        QCOMPARE(again.value("chatroomID").toString(), roomOf("fr"));
    }

    // A commentator's line reaches a reader watching the table, in the room shown, without a popup.
    void commentReachesAnotherViewer() {
        loadTable(false);
        QVXTVCommentatorViewController* panel = openComments("fr_FR");
        QTRY_VERIFY_WITH_TIMEOUT(roomLoaded(panel), 5000);
        QVXChatRoomViewController* room = panel->currentChatVC()->chatroomVC();
        // False until the first page exists, so it can be polled. It compares whole bodies, and
        // each line sent in this test has a different text.
        const auto shows = [room](const QString& text) {
            if (!room->messages())
                return false;
            for (const ChatMessagePtr& m : std::as_const(*room->messages()))
                if (m && m->body() == text)
                    return true;
            return false;
        };
        // Switched on only after alice's panel has opened as a reader's, so that bob can write.
        broadcast().setCommentator(true);
        m_s->bobCalls(QStringLiteral("sendMessageToChatroom"),
                      {{"chatroomID", roomOf("fr")}, {"body", "Le roi de pique, enfin"}});
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("Le roi de pique, enfin")), 10000);
        QVERIFY(!currentPopup());
        // The room of another language takes nothing of it.
        m_s->bobCalls(QStringLiteral("sendMessageToChatroom"),
                      {{"chatroomID", roomOf("en")}, {"body", "At last the king"}});
        m_s->bobCalls(QStringLiteral("sendMessageToChatroom"),
                      {{"chatroomID", roomOf("fr")}, {"body", "Et le valet"}});
        // The English line was sent before this French one. Once the later line has arrived, the
        // absence of the earlier one means it was kept out, not merely that it is late.
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("Et le valet")), 10000);
        QVERIFY(!shows(QStringLiteral("At last the king")));
    }

    // Two sessions follow one live table: the commentator's line reaches alice's live table, drawn
    // as his, never as hers; it stays there, out of her Messages list, its badge and its notices.
    void commentaryStaysInTheLiveTable() {
        loadTable(false);
        // Bob's own session asks for the table's events, so two clients follow it before any line
        // is written.
        const auto [followed, error] =
            LocalServerFixture::call(*m_s->bob, APIService::live, QStringLiteral("getGameEventsAndSubscribe"),
                                     QJsonObject{{"tableID", m_tableID}});
        QVERIFY2(followed && !error, qPrintable(describe(error)));
        QVChatController& chat = ChatSessionFixture::chat();
        // The chat list is loaded first to give the count and the badge a base. Otherwise a list
        // filled late could look like a change caused by the commentary.
        bool loaded = false;
        chat.loadChatrooms(0, std::nullopt, true,
                           [&](auto rooms, qint64, qint64, const ErrorPtr&) { loaded = rooms.has_value(); });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 5000);
        const qsizetype listed = chat.sortedChatrooms()->size();
        const qint64 badge = m_s->nbNewMessage();
        QVXTVCommentatorViewController* panel = openComments("fr_FR");
        QTRY_VERIFY_WITH_TIMEOUT(roomLoaded(panel), 5000);
        QVXChatRoomViewController* room = panel->currentChatVC()->chatroomVC();

        broadcast().setCommentator(true);
        // Overwritten on each turn of the loop, so it ends as the ID of the second line, "Et le
        // valet".
        QString commentID;
        for (const char* line : {"Le roi de pique, enfin", "Et le valet"})
            commentID = m_s->bobCalls(QStringLiteral("sendMessageToChatroom"),
                                      {{"chatroomID", roomOf("fr")}, {"body", QLatin1String(line)}})
                            .value("message")
                            .toObject()
                            .value("ID")
                            .toString();
        QTRY_VERIFY_WITH_TIMEOUT(room->messages() && room->messages()->contains(commentID), 10000);
        // Tells the sides apart by the class of the cell: QVXChatRoomCellRight is "own", any other
        // message cell "other". It gives an empty string while no row holds the message, so the
        // wait below goes on until the row is drawn.
        const auto rowKind = [room](const QString& id) -> QString {
            for (int r = 0; r < room->numberOfRows(); ++r)
                if (auto* cell = qobject_cast<QVXChatRoomCellBase*>(room->rowView(r));
                    cell && cell->message() && cell->message()->ID() == id)
                    return qobject_cast<QVXChatRoomCellRight*>(cell) ? QStringLiteral("own")
                                                                     : QStringLiteral("other");
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(rowKind(commentID), QStringLiteral("other"), 5000);

        // The controller must have settled where the room belongs before the checks that it is
        // absent from the list mean anything.
        QTRY_VERIFY_WITH_TIMEOUT(chat.isShownElsewhere(roomOf("fr")), 5000);
        QVERIFY(!chat.chatroomWithID(roomOf("fr")));
        QCOMPARE(chat.sortedChatrooms()->size(), listed);
        QCOMPARE(m_s->nbNewMessage(), badge);
        QVERIFY(m_s->f.shell.notices.isEmpty());
        // Known for what it is, the room is not asked for again at the next line.
        const qsizetype asked =
            local().server().requestsTo(QStringLiteral("message"), QStringLiteral("getChatroom")).size();
        // A third line, sent after the request count was taken, shows whether a known room causes
        // another getChatroom call.
        const QString third = m_s->bobCalls(QStringLiteral("sendMessageToChatroom"),
                                            {{"chatroomID", roomOf("fr")}, {"body", "Et la dame"}})
                                  .value("message")
                                  .toObject()
                                  .value("ID")
                                  .toString();
        // Waits until the line is displayed; comparing the counts sooner could miss a request
        // still to come.
        QTRY_VERIFY_WITH_TIMEOUT(room->messages()->contains(third), 10000);
        QCOMPARE(local().server().requestsTo(QStringLiteral("message"), QStringLiteral("getChatroom")).size(),
                 asked);
        QCOMPARE(chat.sortedChatrooms()->size(), listed);
    }

    // ---- Display settings ----

    void settings_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("cards");
        // Only the exact lowercase text "cards" selects the card view. A missing value, another
        // spelling or another type falls back to the diagram.
        QTest::newRow("nothing stored") << QVariant() << false;
        QTest::newRow("capital Cards") << QVariant(QStringLiteral("Cards")) << false;
        QTest::newRow("a number") << QVariant(3) << false;
        QTest::newRow("cards") << QVariant(QStringLiteral("cards")) << true;
    }
    void settings() {
        QFETCH(QVariant, stored);
        QFETCH(bool, cards);
        // An invalid QVariant stands for nothing stored, so the key is left unset instead of being
        // written with an empty value.
        if (stored.isValid())
            UserDefaults::standard().setObject(qvtvDisplayTypeKey, stored);
        QVXTVSettingsViewController panel(&m_host);
        panel.loadViewIfNeeded();
        // The expected mode decides which button should be framed, so one set of checks serves
        // every row: border 2 and full opacity for the chosen, no border and 0.75 for the other.
        QPushButton* chosen = cards ? panel.modeCardsBtn() : panel.modeDiagramBtn();
        QPushButton* other = cards ? panel.modeDiagramBtn() : panel.modeCardsBtn();
        QCOMPARE(QVXTVSettingsViewController::borderWidth(chosen), 2);
        QCOMPARE(QVXTVSettingsViewController::alpha(chosen), 1.0);
        QCOMPARE(QVXTVSettingsViewController::borderWidth(other), 0);
        QCOMPARE(QVXTVSettingsViewController::alpha(other), 0.75);
        QVERIFY(!panel.playedCardsCheckBox()->isOn());
        // Showing the stored choice is not a change of it, so the board must not be asked to
        // reload.
        QVERIFY(m_host.calls.isEmpty());
    }

    void settingsChoices() {
        QVXTVSettingsViewController panel(&m_host);
        panel.resize(400, 300);
        panel.show();
        // The simulated clicks need a window that is really on screen with its layout done.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mouseClick(panel.modeCardsBtn(), Qt::LeftButton);
        // Read from the defaults directly, because the stored text itself matters: it must be the
        // lowercase form that settings accepts.
        QCOMPARE(UserDefaults::standard().objectForKey(qvtvDisplayTypeKey).toString(),
                 QStringLiteral("cards"));
        QCOMPARE(m_host.calls, QStringList{"reload board"});
        QCOMPARE(QVXTVSettingsViewController::borderWidth(panel.modeCardsBtn()), 2);
        QCOMPARE(QVXTVSettingsViewController::alpha(panel.modeDiagramBtn()), 0.75);
        // The caption flips the switch as the switch itself would.
        QTest::mouseClick(panel.playedCardsLabel(), Qt::LeftButton);
        QVERIFY(panel.playedCardsCheckBox()->isOn());
        QVERIFY(LiveDisplaySettings::displayPlayedCards());
        QTest::mouseClick(panel.playedCardsCheckBox(), Qt::LeftButton);
        QVERIFY(!panel.playedCardsCheckBox()->isOn());
        QVERIFY(!LiveDisplaySettings::displayPlayedCards());
        // One reload for the card mode and one for each of the two flips of the switch: 1 + 2 = 3.
        QCOMPARE(m_host.calls, (QStringList{"reload board", "reload board", "reload board"}));
        QTest::mouseClick(panel.modeDiagramBtn(), Qt::LeftButton);
        QCOMPARE(LiveDisplaySettings::displayType(), QVXTVLiveDisplayType::diagram);
        QCOMPARE(QVXTVSettingsViewController::borderWidth(panel.modeDiagramBtn()), 2);
    }

    // The fan picture writes its courts as the live board does in the interface's language.
    void settingsCardsPictureLetters() {
        const QList<CardArt::Face> faces = QVXTVSettingsViewController::cardsPreviewFaces();
        // An empty list would let the loop below pass without comparing anything.
        QVERIFY(!faces.isEmpty());
        for (const CardArt::Face& face : faces)
            QCOMPARE(CardArt::rankText(face.rank, face.french),
                     Card(face.rank, face.suit, 0).toDiagramString());
    }

    // The bar beside the board is narrow in a small window: both choices and the caption stay
    // within the panel's width, the second choice under the first when they cannot stand side by side.
    void settingsInTheBarsWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("bar of the smallest window") << 240 << false;
        QTest::newRow("bar of a wide window") << 420 << true;
    }
    void settingsInTheBarsWidth() {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QVXTVSettingsViewController panel(&m_host);
        panel.resize(width, 500);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QWidget* viewport = panel.scrollView()->viewport();
        // Only the horizontal extent counts, as the panel can scroll. QRect::right() is the last
        // column covered, so in a viewport 240 wide a widget from 0 to 239 is inside and one
        // reaching 240 is not.
        const auto inside = [&](const QWidget* w) {
            const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
            return r.left() >= 0 && r.right() < viewport->width();
        };
        // The layout may settle a little after the window is exposed. Once the first button is in
        // place, the others are checked without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(inside(panel.modeCardsBtn()), 5000);
        QVERIFY(inside(panel.modeDiagramBtn()));
        QVERIFY(inside(panel.playedCardsLabel()));
        // Equal tops mean one row. At 240 the second button must have moved below, at 420 both
        // share a line.
        QCOMPARE(panel.modeCardsBtn()->y() == panel.modeDiagramBtn()->y(), sideBySide);
        saveScreenshot(&panel, QStringLiteral("live_settings_%1").arg(width));
    }

    // ---- Event debug list ----

    void debugWithoutTable() {
        // A core with no event, match or table, so there is no queue to list.
        LiveViewerCore core(*m_s->f.client);
        m_host.m_core = &core;
        // Declared after the core and therefore destroyed before it.
        QVXTVDebugViewController panel(&m_host);
        panel.viewWillAppear();
        panel.viewDidAppear();
        QVERIFY(!panel.queue());
        QCOMPARE(panel.tableview()->rowCount(), 0);
        // The two view calls together make a single request: the tabs are freed even though there
        // is nothing to load.
        QCOMPARE(m_host.calls, QStringList{"buttons on"});
        StdoutCapture out;
        // Called directly with no row selected. It must neither print an index nor look up a step
        // in a queue that is not there.
        panel.tableViewSelectionDidChange();
        QVERIFY(out.finish().isEmpty());
    }

    void debugList() {
        loadTable(false);
        auto* panel = new QVXTVDebugViewController(&m_host);
        // From here the core's refresh requests, passed on by the host, reach this panel.
        m_host.debug = panel;
        m_s->f.window->setCentralWidget(panel);
        m_s->f.window->resize(800, 600);
        m_s->f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_s->f.window.get()));
        panel->viewWillAppear();
        panel->viewDidAppear();
        const EventQueuePtr queue = m_core->coreData().queueForTable(m_tableID);
        // Compares the pointers: the panel lists the core's own queue, so a step added there shows
        // at the next reload.
        QCOMPARE(panel->queue(), queue);
        QVERIFY(queue->events().size() > 3);
        QCOMPARE(qsizetype(panel->tableview()->rowCount()), queue->events().size());
        const QVTVGameEventPtr first = queue->events().first();
        QCOMPARE(panel->cellAt(0)->l1()->text(), QString::number(first->Id()));
        QCOMPARE(unwrapped(panel->cellAt(0)->l2()), first->shortDescription());
        // The row must be at least as tall as its first label asks for, or the text would be cut.
        QVERIFY(panel->tableview()->rowHeight(0) >= panel->cellAt(0)->l1()->sizeHint().height());

        // A new step from the channel adds its row, at the bottom, in view.
        const qint64 next = queue->events().last()->Id() + 1;
        // Given straight to the core with the next free ID, so the test does not depend on the
        // server. With no description, the row is expected to show the type itself.
        m_core->handleEvent(
            std::make_shared<const QVTVGameEvent>(next, m_tableID, QStringLiteral("CLAIM"), std::nullopt, 1),
            *queue);
        panel->reloadQueue();
        const int last = panel->tableview()->rowCount() - 1;
        QCOMPARE(qsizetype(last + 1), queue->events().size());
        QCOMPARE(panel->cellAt(last)->l1()->text(), QString::number(next));
        QCOMPARE(unwrapped(panel->cellAt(last)->l2()), QStringLiteral("CLAIM"));
        // A scroll bar at its maximum means that the list has followed the new last row.
        QCOMPARE(panel->tableview()->verticalScrollBar()->value(),
                 panel->tableview()->verticalScrollBar()->maximum());
        saveScreenshot(m_s->f.window.get(), QStringLiteral("live_debug_800x600"));

        // The first row replays the table up to its step and leaves live.
        m_core->setLive(true);
        // Saved after the core was set live and just before the selection, so any growth comes
        // from the replay.
        const int deals = m_host.deals;
        StdoutCapture out;
        panel->tableview()->selectRow(0);
        // The row index is printed, not the step's ID, which is checked separately below.
        QCOMPARE(out.finish().trimmed(), QStringLiteral("0"));
        QVERIFY(!m_core->isLive());
        QCOMPARE(m_core->coreData().currentStepID(), first->Id());
        QVERIFY(m_host.deals > deals);
        // A cleared selection prints nothing and replays nothing.
        StdoutCapture quiet;
        panel->tableview()->clearSelection();
        QVERIFY(quiet.finish().isEmpty());
        // The board stays at the step chosen before: clearing the selection does not move it.
        QCOMPARE(m_core->coreData().currentStepID(), first->Id());
        StdoutCapture gone;
        // Deleting the panel writes its trace line, which is printed only because initTestCase
        // turned the category on.
        delete m_s->f.window->takeCentralWidget();
        QVERIFY(gone.finish().contains(QStringLiteral("QVXTVDebugVC deinit")));
    }

    // ---- The road: comments, settings and the event list on one session ----

    void road() {
        QVXMainWindowController::wController().setDebugQVLive(true);
        loadTable(true);
        QVXTVCommentatorViewController* comments = openComments("fr_FR");
        // Copied now, so that the room's bounds and the request's bounds are measured against the
        // same value.
        const ChatroomInterval interval = *m_core->chatroomInterval();
        QTRY_VERIFY_WITH_TIMEOUT(roomLoaded(comments), 5000);
        QVXChatRoomViewController* room = comments->currentChatVC()->chatroomVC();
        QVERIFY(room->interval());
        QCOMPARE(room->interval()->start, interval.start);
        QCOMPARE(room->interval()->end, interval.end);
        const auto asked = local().server().requestsTo(QStringLiteral("message"),
                                                       QStringLiteral("getMessagesForChatroomLive"));
        // Checked before last(), which needs a list that is not empty.
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.last().json().value("chatroomID").toString(), roomOf("fr"));
        // The request carries the bounds of the shown deal, so only that deal's comments are
        // fetched and not the table's whole chat.
        QCOMPARE(asked.last().json().value("IDMin").toInteger(), interval.start);
        QCOMPARE(asked.last().json().value("IDMax").toInteger(), interval.end);
        // The deal's own lines: it is dealt, then its contract.
        QVERIFY(room->messages() && room->messages()->size() >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(!comments->loadingTimerActive(), 5000);
        for (const QSize& size : {QSize(1280, 800), QSize(800, 600)}) {
            m_s->f.window->resize(size);
            // Lets the resize and its layout take effect before the picture is taken.
            QCoreApplication::processEvents();
            saveScreenshot(m_s->f.window.get(),
                           QStringLiteral("live_comments_%1x%2").arg(size.width()).arg(size.height()));
        }

        // Adding German: the server announces the room to the match, the lists follow.
        bool chatroomEvent = false;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(
            kNotifQVTVEvent, &context, [&](const Notification& n) {
                // Null events and events without fields are passed over before first() is called.
                // The type is looked for as text within the first field's data.
                const QVEventPtr e = n.userInfo.value(QStringLiteral("event")).value<QVEventPtr>();
                if (e && !e->fields().isEmpty() &&
                    e->fields().first()->data().value_or(QString()).contains(QStringLiteral("CHATROOM")))
                    chatroomEvent = true;
            });
        // Goes past the menu and the confirmation, which addingLanguage covers, and sends the
        // request at once.
        comments->addLanguage(QStringLiteral("de"));
        QTRY_COMPARE_WITH_TIMEOUT(comments->langCurrent().value_or(QString()), QStringLiteral("de"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(chatroomEvent, 5000);
        QTest::qWait(100);
        QTRY_COMPARE(items(comments->langComboBox()), (QStringList{"Anglais", "Français", "Allemand"}));
        bool announced = false;
        // The type and the language must match in the same step. A CHATROOM step for another
        // language does not count.
        for (const LocalBroadcast::Step& step : broadcast().published(m_tableID))
            announced = announced || (step.type == QStringLiteral("CHATROOM") &&
                                      step.value.value("lang").toString() == QStringLiteral("de"));
        QVERIFY(announced);
        // The panel is told to stop first, because setting the next central widget gives it up for
        // deletion. It must not be used after that.
        comments->viewWillDisappear();

        // Settings: the board shows card fans.
        m_host.calls.clear();
        auto* settings = new QVXTVSettingsViewController(&m_host);
        m_s->f.window->setCentralWidget(settings);
        settings->viewWillAppear();
        QTest::mouseClick(settings->modeCardsBtn(), Qt::LeftButton);
        QCOMPARE(LiveDisplaySettings::displayType(), QVXTVLiveDisplayType::cards);
        QCOMPARE(m_host.calls, QStringList{"reload board"});
        for (const QSize& size : {QSize(1280, 800), QSize(800, 600)}) {
            m_s->f.window->resize(size);
            // The notification is posted by hand after each resize, so that whatever listens for
            // it adapts before the screenshot.
            NotificationCenter::defaultCenter().post(kWindowDidResize);
            QCoreApplication::processEvents();
            saveScreenshot(m_s->f.window.get(),
                           QStringLiteral("live_settings_%1x%2").arg(size.width()).arg(size.height()));
        }
        settings->viewWillDisappear();

        // The event list replays the board to a chosen step.
        auto* debug = new QVXTVDebugViewController(&m_host);
        m_host.debug = debug;
        m_s->f.window->setCentralWidget(debug);
        m_s->f.window->resize(1280, 800);
        debug->viewWillAppear();
        debug->viewDidAppear();
        QVERIFY(debug->tableview()->rowCount() > 2);
        // A row in the middle: with 9 rows this picks index 4, so both the earlier and the later
        // steps are there to tell a partial replay from a full one.
        const int row = debug->tableview()->rowCount() / 2;
        // Read before the selection, so the expected step comes from the queue and not from the
        // state that the replay changes.
        const qint64 id = debug->queue()->events().at(row)->Id();
        const int deals = m_host.deals;
        StdoutCapture out;
        debug->tableview()->selectRow(row);
        QCOMPARE(out.finish().trimmed(), QString::number(row));
        QCOMPARE(m_core->coreData().currentStepID(), id);
        QVERIFY(m_host.deals > deals);
        // Choosing a past step takes the viewer out of live mode, as in debugList.
        QVERIFY(!m_core->isLive());
        QTRY_VERIFY_WITH_TIMEOUT(debug->tableview()->isVisible(), 5000);
        QCoreApplication::processEvents();
        saveScreenshot(m_s->f.window.get(), QStringLiteral("live_debug_1280x800"));
    }
};

// Supplies main and the application object. The moc file is included after it because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestLiveCommentary)
#include "tst_livecommentary.moc"
