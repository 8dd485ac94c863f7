/*
 * Checks the home screen: its marks, counters and titles, and above all when its hints appear and
 * where they stand. The hint tests share a pattern: build the fixture, clear the popups and the
 * stored hint state, then call `viewWillAppear` and `viewDidAppear` by hand so that home decides
 * again what to show. Hint state, popups, core and privileges are shared objects, so what one test
 * sets has to be reset or it reaches the next. Places are compared in global coordinates, because
 * the hint is a window of its own.
 */
#include "MainScreenFixture.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "server/ContextInfo.h"
#include "server/QVPrivileges.h"
#include "shell/QVTooltipManager.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>

using namespace qv;
using namespace qv::test;

class TestHome : public QObject {
    Q_OBJECT
    // Home's next appearance shows the hint `key` and no other.
    static void onlyHintDue(const QString& key) {
        QVXPopupManager::resetShared();
        QVTooltipManager& tooltips = QVTooltipManager::sharedInstance();
        tooltips.reset();
        for (const QString& other : QVTooltipManager::allTooltipKeys())
            if (other != key)
                tooltips.hasShownWithTooltip(other);
        // Eight displays are more than a home hint waits for: the last in order, live, needs four
        // before its own. The display count therefore never holds `key` back.
        for (int i = 0; i < 8; ++i)
            tooltips.incrementHomeDisplay();
    }

private Q_SLOTS:
    // Runs before each row. Stored marks would otherwise carry over from row to row, and the
    // privileges keep the course language that `trainingTitle` sets. The titles are compared as
    // English text.
    void init() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVPrivileges::resetSharedForTesting();
    }

    void newMarks_data() {
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("falseKeys");
        QTest::addColumn<bool>("lesson");
        QTest::addColumn<QString>("expected"); // training, tournament, challenges, chat (1, 0 or -)
        const QStringList training{"NEW-CommentDeal", "NEW-Elites", "NEW_EASYTOURNAMENTS",
                                   "NEW_PRIVATE_TOURNAMENTS"};
        const QStringList tournament{"NEW_FFB", "NEW_NBF",  "NEW_FSB", "NEW_EBU",  "NEW_TBF",  "NEW_WBF",
                                     "NEW_PQ",  "NEW_EBL",  "NEW_FPB", "NEW_RBBF", "NEW_AEB",  "NEW_CBS",
                                     "NEW_PBU", "NEW_ACBL", "NEW_SBF", "NEW_DBF",  "NEW_TEAMS"};
        // A key that was never stored counts as unseen, so an empty store gives a mark everywhere.
        QTest::newRow("nothing stored") << QStringList() << QStringList() << false << "1111";
        QTest::newRow("training seen") << training << QStringList() << false << "0111";
        QTest::newRow("lesson unseen") << training << QStringList() << true << "1111";
        // With a lesson on offer the training mark depends on one more key, NEW_LIN. The row
        // before this one has the same store without it, and its mark stays.
        QTest::newRow("lesson seen") << training + QStringList{"NEW_LIN"} << QStringList() << true << "0111";
        // `mid(1)` drops the first key, which is then stored as false: one unseen key is enough to
        // keep the group's mark.
        QTest::newRow("one training key false")
            << training.mid(1) << QStringList{"NEW-CommentDeal"} << false << "1111";
        QTest::newRow("tournaments seen") << tournament << QStringList() << false << "1011";
        QTest::newRow("challenges and chat seen")
            << QStringList{"NEW_CHALLENGE_ULVANE", "NEW_CHAT"} << QStringList() << false << "1100";
        // Chat has three outcomes: nothing stored gives 1, true gives 0, and a stored false gives
        // no value at all, written as a dash.
        QTest::newRow("chat false leaves it") << QStringList() << QStringList{"NEW_CHAT"} << false << "111-";
    }
    void newMarks() {
        QFETCH(QStringList, seen);
        QFETCH(QStringList, falseKeys);
        QFETCH(bool, lesson);
        QFETCH(QString, expected);
        for (const QString& key : seen)
            UserDefaults::standard().setBool(key, true);
        for (const QString& key : falseKeys)
            UserDefaults::standard().setBool(key, false);
        const std::optional<bool> chat = QVXHomeViewController::chatShowsNew();
        // `QString::number` turns a bool into 1 or 0, so the four answers make one string and a
        // failure shows at once which mark is wrong.
        const QString got = QString::number(QVXHomeViewController::trainingIsNew(lesson)) +
                            QString::number(QVXHomeViewController::tournamentIsNew()) +
                            QString::number(QVXHomeViewController::challengesIsNew()) +
                            (chat ? QString::number(*chat) : QStringLiteral("-"));
        QCOMPARE(got, expected);
    }

    void connectedPlayers_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        // The casts matter: Qt Test needs the value's type to be exactly that of the column. The
        // rows cover the singular, zero taking the plural, and the thousands separator.
        QTest::newRow("none") << qint64(0) << "0 players online";
        QTest::newRow("one") << qint64(1) << "1 player online";
        QTest::newRow("two") << qint64(2) << "2 players online";
        QTest::newRow("thousand") << qint64(1000) << "1,000 players online";
    }
    void connectedPlayers() {
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QCOMPARE(QVXHomeViewController::connectedPlayersTitle(count), title);
    }

    // Puts values into the shared core and calls home's update methods directly, so no server or
    // notification takes part.
    void countersFromTheSession() {
        MainScreenFixture f;
        QVXHomeViewController* home = f.main->home();
        QVCore& core = QVCore::sharedCore();
        // A count of -4 new messages must show as 0 on the badge, not as a negative number.
        core.setContextInfo(
            ContextInfo::fromDictionary(QJsonObject{{"nbNewMessage", -4}, {"nbPlayerConnected", 3}}));
        home->updateFromContextInfo();
        QCOMPARE(home->chatBtn()->rightBadge()->number(), 0);
        QCOMPARE(home->connectedPlayersBtn()->title(), QStringLiteral("3 players online"));

        TournamentBadges& badges = core.tournamentBadges();
        // With each counter at 1, a badge's number equals the count of counters it adds up: 16 for
        // the tournaments, 5 for training.
        for (int c = 0; c < TournamentBadges::CounterCount; ++c)
            badges.setCounter(TournamentBadges::Counter(c), 1);
        home->updateButtonBadges();
        // FPB, SBF and DBF are left out of the tournaments badge.
        QCOMPARE(home->badgeTournaments()->number(), 16);
        QCOMPARE(home->badgeTraining()->number(), 5);
        QCOMPARE(home->liveBtn()->rightBadge()->number(), 1);
        // No counter feeds the duels badge, so it stays at 0 though all of them are set.
        QCOMPARE(home->badgeDuels()->number(), 0);
        // The badge keeps the true number, 16, and shortens just the text it shows.
        QCOMPARE(home->badgeTournaments()->text(), QStringLiteral("9+"));
    }

    // The pseudo takes one line of the room the header leaves: whole when it fits, else ending with
    // an ellipsis, never under the search link beside it.
    void pseudoFitsItsRow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<bool>("whole");
        // W is among the widest letters, so 32 of them are too long even in the wider window.
        const QString wide(32, u'W');
        QTest::newRow("short, smallest window") << QSize(800, 600) << QStringLiteral("Rosa Tester") << true;
        QTest::newRow("longest, smallest window") << QSize(800, 600) << wide << false;
        QTest::newRow("longest, usual window") << QSize(1280, 800) << wide << false;
    }
    void pseudoFitsItsRow() {
        QFETCH(QSize, size);
        QFETCH(QString, pseudo);
        QFETCH(bool, whole);
        MainScreenFixture f(size);
        // The name goes into the core first; `updateProfile` then brings it to the label.
        QVCore::sharedCore().setPlayerInfo(
            PlayerInfo::fromDictionary(QJsonObject{{"playerID", 5}, {"pseudo", pseudo}}));
        QVXHomeViewController* home = f.main->home();
        home->updateProfile();
        // Makes the layout place its widgets now, instead of whenever the event loop gets to it.
        home->layout()->activate();
        QLabel* label = home->pseudoLabel();
        QTRY_VERIFY(label->width() > 0 && label->isVisible());
        // What the label paints: its lines when it lays them out itself, else its whole text.
        auto* field = qobject_cast<QVXMultilineTextField*>(label);
        // A label that breaks its own lines keeps the full name in `text()`, so reading that would
        // hide a cut. A plain label paints `text()` as it is.
        const QStringList lines = field ? field->shownLines() : QStringList{label->text()};
        QCOMPARE(lines.size(), 1);
        // The comparison works in both directions: a short name must be shown unchanged, a long
        // one must not be.
        QCOMPARE(lines.first() == pseudo, whole);
        if (!whole)
            QVERIFY(lines.first().endsWith(QChar(0x2026)));
        // An ellipsis alone does not prove that the text fits, so the painted line is measured in
        // the label's own font against its inner width.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(lines.first()) <=
                label->contentsRect().width());
        const int right = label->mapTo(home, QPoint(label->width(), 0)).x();
        // The neighbour on the right is the search link if it exists and is visible, otherwise the
        // button with the player count. The casts give both branches one common type.
        QWidget* beside = home->searchBtn() && home->searchBtn()->isVisible()
                              ? static_cast<QWidget*>(home->searchBtn())
                              : static_cast<QWidget*>(home->connectedPlayersBtn());
        QVERIFY(right <= beside->mapTo(home, QPoint(0, 0)).x());
    }

    // The training button offers the lessons by name only with a one-book course.
    void trainingTitle_data() {
        QTest::addColumn<std::optional<QString>>("language");
        QTest::addColumn<QString>("key");
        QTest::newRow("one-book course") << std::optional<QString>("EN") << "practiceOrLearn";
        QTest::newRow("four-book course") << std::optional<QString>("SW") << "Practice";
        QTest::newRow("no course") << std::optional<QString>() << "Practice";
    }
    void trainingTitle() {
        QFETCH(std::optional<QString>, language);
        QFETCH(QString, key);
        // Set before the fixture, so that home is built with the course already known. An empty
        // optional means no course.
        QVPrivileges::sharedPrivileges().setLinLng(language);
        MainScreenFixture f;
        QCOMPARE(f.main->home()->trainingBtn()->title(), L(key));
    }

    void bubbleThresholds_data() {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("display");
        QTest::addColumn<QString>("bubble");
        QTest::newRow("first display") << QStringList() << 1 << QVTooltipManager::kTooltip3Buttons;
        // The first hint has been shown, yet chat is not due at display 1: a hint needs both its
        // turn and its display number.
        QTest::newRow("chat waits for the second")
            << QStringList{QVTooltipManager::kTooltip3Buttons} << 1 << QString();
        QTest::newRow("second display")
            << QStringList{QVTooltipManager::kTooltip3Buttons} << 2 << QVTooltipManager::kTooltipChat;
        // At the fifth display several hints are due by number. The earliest one not yet shown
        // wins, so a single appearance brings one hint.
        QTest::newRow("shown rows skipped")
            << QStringList{QVTooltipManager::kTooltip3Buttons, QVTooltipManager::kTooltipChat} << 5
            << QVTooltipManager::kTooltipNotif;
        QTest::newRow("all shown") << QVTooltipManager::allTooltipKeys() << 9 << QString();
    }
    // Home counts the coming appearance as a display too, so the counter is set one below the
    // wanted number.
    void bubbleThresholds() {
        QFETCH(QStringList, shown);
        QFETCH(int, display);
        QFETCH(QString, bubble);
        MainScreenFixture f;
        QVXPopupManager::resetShared();
        QVTooltipManager& tooltips = QVTooltipManager::sharedInstance();
        tooltips.reset();
        for (const QString& key : shown)
            tooltips.hasShownWithTooltip(key);
        // For display 5 the counter is raised to 4; for display 1 the loop does not run.
        while (tooltips.homeDisplayNumber() < display - 1)
            tooltips.incrementHomeDisplay();
        QVXHomeViewController* home = f.main->home();
        home->viewWillAppear();
        home->viewDidAppear();
        PopoverFrame* popover = QVXPopupManager::sharedManager().bubble();
        QCOMPARE(popover && popover->content() ? popover->content()->objectName() : QString(), bubble);
        // Notification popups are allowed exactly when no hint is up, so the two never compete for
        // the screen.
        QCOMPARE(home->popupNotifAllowed(), bubble.isEmpty());
    }

    // Home comes up under a popup (a refusal still to be read): its first hint waits for the popup
    // to close instead of being spent behind it.
    void bubbleWaitsForThePopupUp() {
        MainScreenFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        QVTooltipManager& tooltips = QVTooltipManager::sharedInstance();
        tooltips.reset();
        QVXPopupManager& popups = QVXPopupManager::sharedManager();
        // Held through a `QPointer`, which turns null if the popup is deleted. The button's
        // callback closes it through the window controller, as a user's press would.
        const QPointer<QVXPopupBasic> refusal = popups.showInfoPopup(
            QStringLiteral("Error"), QStringLiteral("The server could not save this."), QStringLiteral("OK"),
            [] { QVXMainWindowController::wController().closePopup(); });
        QVERIFY(refusal);
        QVXHomeViewController* home = f.main->home();
        home->viewWillAppear();
        home->viewDidAppear();
        // The hint can still be shown, so the appearance under the popup has not used it up.
        QVERIFY(tooltips.canShowWithTooltip(QVTooltipManager::kTooltip3Buttons));
        QCOMPARE(QVXMainWindowController::wController().currentPopup(), refusal.data());
        QTest::mouseClick(refusal->btnArray().first(), Qt::LeftButton);
        // No further appearance call is made: the closing of the popup alone has to bring the
        // hint.
        QTRY_VERIFY_WITH_TIMEOUT(popups.bubble() && popups.bubble()->content() &&
                                     popups.bubble()->content()->objectName() ==
                                         QVTooltipManager::kTooltip3Buttons,
                                 5000);
        QVERIFY(popups.bubble()->isVisible());
        QVERIFY(!home->popupNotifAllowed());
    }

    // A popup that comes just after home appeared (a refusal to read) takes the first hint off
    // screen before it could be read: it is not counted as seen meanwhile, and comes back once the
    // popup is gone.
    void bubbleComesBackAfterAPopupOverIt_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    // The reverse order of the test above: here the hint is already up when the popup arrives. The
    // steps are hint, popup, hint gone, popup closed, hint back.
    void bubbleComesBackAfterAPopupOverIt() {
        QFETCH(QSize, size);
        MainScreenFixture f(size);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        QVTooltipManager& tooltips = QVTooltipManager::sharedInstance();
        tooltips.reset();
        QVXPopupManager& popups = QVXPopupManager::sharedManager();
        // Asks for visibility as well, because a frame that still exists but is hidden must not
        // pass for a hint the user can read.
        const auto hint = [&popups] {
            PopoverFrame* frame = popups.bubble();
            return frame && frame->isVisible() && frame->content() ? frame->content()->objectName()
                                                                   : QString();
        };
        QVXHomeViewController* home = f.main->home();
        home->viewWillAppear();
        home->viewDidAppear();
        QCOMPARE(hint(), QVTooltipManager::kTooltip3Buttons);
        const QPointer<QVXPopupBasic> refusal = popups.showInfoPopup(
            QStringLiteral("Error"), QStringLiteral("The server could not save this."), QStringLiteral("OK"),
            [] { QVXMainWindowController::wController().closePopup(); });
        QVERIFY(refusal);
        QTRY_COMPARE_WITH_TIMEOUT(hint(), QString(), 5000);
        // Being on screen for a moment does not count as shown; otherwise the hint could not
        // return after the popup.
        QVERIFY(tooltips.canShowWithTooltip(QVTooltipManager::kTooltip3Buttons));
        QTest::mouseClick(refusal->btnArray().first(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(hint(), QVTooltipManager::kTooltip3Buttons, 5000);
        // Now the hint counts as shown, so a later appearance will not repeat it.
        QVERIFY(!tooltips.canShowWithTooltip(QVTooltipManager::kTooltip3Buttons));
        QVERIFY(!home->popupNotifAllowed());
    }

    // A hint stands clear of every other control of the window, so the user can see and press
    // them; where the window is too small for that, the hint gets out of the way as soon as the
    // pointer comes over a control it hides. A common window has room for each, and so has the
    // smallest window, with home's menu bar and title.
    void bubbleHidesNoControl_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("key");
        // `room` says that the hint must hide no control at all, `modesClear` that it must also
        // keep off the three mode buttons.
        QTest::addColumn<bool>("room");
        QTest::addColumn<bool>("modesClear");
        const QStringList keys{QVTooltipManager::kTooltip3Buttons, QVTooltipManager::kTooltipChat,
                               QVTooltipManager::kTooltipNotif, QVTooltipManager::kTooltipFriends,
                               QVTooltipManager::kTooltipLive};
        for (const QString& key : keys) {
            const QByteArray name = key.toLatin1();
            QTest::addRow("800x600, %s", name.constData()) << QSize(800, 560) << key << true << true;
            QTest::addRow("1280x800, %s", name.constData()) << QSize(1280, 760) << key << true << true;
        }
    }
    // Gathers the controls of the window, sets their global rectangles against the hint's, and for
    // a control partly hidden checks that moving the pointer onto its visible part sends the hint
    // away.
    void bubbleHidesNoControl() {
        QFETCH(QSize, size);
        QFETCH(QString, key);
        QFETCH(bool, room);
        QFETCH(bool, modesClear);
        MainScreenFixture f(size);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        onlyHintDue(key);
        QVXHomeViewController* home = f.main->home();
        home->viewWillAppear();
        home->viewDidAppear();
        PopoverFrame* popover = QVXPopupManager::sharedManager().bubble();
        QVERIFY(popover);
        QCOMPARE(popover->content()->objectName(), key);
        // The view left clear by the dimming is what the hint points at. It can be a graphics item
        // too, hence the cast; for the first hint it is a widget around the modes, so controls
        // inside it count as the target.
        QWidget* target = qobject_cast<QWidget*>(QVXPopupManager::sharedManager().bgBubble()->clearView());
        QVERIFY(target);
        QList<QWidget*> controls;
        for (QAbstractButton* button : f.window->findChildren<QAbstractButton*>())
            controls << button;
        for (QVXHomeRoundButton* button : home->findChildren<QVXHomeRoundButton*>())
            controls << button;
        for (QAbstractItemView* list : f.window->findChildren<QAbstractItemView*>())
            controls << list;
        const QRect bubble = popover->geometry();
        // Never over the menu, nor over the modes where it has a place clear of them.
        const auto shown = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        const std::pair<const char*, QWidget*> vitals[] = {{"menu", f.main->mainMenu()},
                                                           {"tournaments", home->tournamentsBtn()},
                                                           {"training", home->trainingBtn()},
                                                           {"duels", home->duelsBtn()}};
        // A control passes if it belongs to the target or does not touch the hint. `modesClear`
        // being false excuses the modes, but the menu has no such exception.
        for (const auto& [name, vital] : vitals)
            QVERIFY2(target->isAncestorOf(vital) || !bubble.intersects(shown(vital)) ||
                         (!modesClear && vital != f.main->mainMenu()),
                     qPrintable(QStringLiteral("the hint covers the %1").arg(QLatin1String(name))));
        // Some of each control it hides stays in sight, where the pointer goes for it.
        QString under;
        std::optional<QPoint> underSeen;
        for (QWidget* control : controls) {
            // The target and what lies inside it are checked above, the hint's own buttons
            // naturally lie within the hint, and hidden controls cannot be covered.
            if (control == target || target->isAncestorOf(control) || popover->isAncestorOf(control) ||
                !control->isVisible())
                continue;
            const QRect area = shown(control);
            if (!bubble.intersects(area))
                continue;
            const QString name = QString::fromLatin1(control->metaObject()->className());
            QVERIFY2(!room, qPrintable(QStringLiteral("the hint hides a %1").arg(name)));
            std::optional<QPoint> seen;
            // Looks through the control in steps of 2 pixels for a point outside the hint. Both
            // loops test `seen`, so the first point found ends the search.
            for (int y = area.top(); y <= area.bottom() && !seen; y += 2)
                for (int x = area.left(); x <= area.right() && !seen; x += 2)
                    if (!bubble.contains(QPoint(x, y)))
                        seen = QPoint(x, y);
            QVERIFY2(seen, qPrintable(QStringLiteral("the hint hides a whole %1").arg(name)));
            // The first partly hidden control is enough for the pointer check, since the hint is
            // gone after that one move.
            if (!underSeen) {
                under = name;
                underSeen = seen;
            }
        }
        if (!underSeen)
            return;
        // From the target, which the hint never hides.
        QTest::mouseMove(f.window->windowHandle(), target->mapTo(f.window.get(), target->rect().center()));
        QVERIFY(QVXPopupManager::sharedManager().bubble());
        QTest::mouseMove(f.window->windowHandle(), f.window->mapFromGlobal(*underSeen));
        QTRY_VERIFY2(!QVXPopupManager::sharedManager().bubble(),
                     qPrintable(QStringLiteral("the hint stays over a %1").arg(under)));
    }

    // The first hint stands beside the three buttons it explains, clear of the screen's title and of
    // every control, in a window 1024 wide too, where it stands narrowed beside them.
    void firstHintLeavesTheTitle_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x700") << QSize(1024, 700);
        QTest::newRow("1280x760") << QSize(1280, 760);
    }
    // Checks the first hint in detail: clear of title and modes, hiding no control, and with its
    // own text and button still complete at the width it was given.
    void firstHintLeavesTheTitle() {
        QFETCH(QSize, size);
        MainScreenFixture f(size);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        QVTooltipManager& tooltips = QVTooltipManager::sharedInstance();
        tooltips.reset();
        QVXHomeViewController* home = f.main->home();
        home->viewWillAppear();
        home->viewDidAppear();
        PopoverFrame* popover = QVXPopupManager::sharedManager().bubble();
        QVERIFY(popover && popover->isVisible());
        QCOMPARE(popover->content()->objectName(), QVTooltipManager::kTooltip3Buttons);
        const auto shown = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        const QRect bubble = popover->geometry();
        QLabel* title = nullptr;
        // The title is found by its visible text. If no label matches, the check after the loop
        // stops the test before the null pointer is used.
        for (QLabel* label : home->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == QLatin1String("Quavindel"))
                title = label;
        QVERIFY(title);
        QVERIFY2(!bubble.intersects(shown(title)), "the hint covers the title");
        QVERIFY(!bubble.intersects(shown(home->tournamentsBtn())));
        // The frame keeps its own list of controls it hides; an empty one agrees with the measured
        // rectangles.
        QVERIFY(popover->hidden().isEmpty());
        // Its whole text and its OK in sight.
        auto* content = qobject_cast<QVXBubbleViewController*>(popover->content());
        QVERIFY(content);
        // Wrapped text gets higher as it gets narrower. The label must be at least as high as its
        // text needs at the present width, or lines would be cut off.
        QVERIFY(content->bubbleLabel()->height() >=
                content->bubbleLabel()->heightForWidth(content->bubbleLabel()->width()));
        // The button's place is relative to the content, so adding the content's position gives
        // its place in the frame.
        QVERIFY(popover->rect().contains(content->okButton()->geometry().translated(content->pos())));
    }

    // The hint goes with its target when the layout moves under it: the connection line going or
    // coming above the screen, a maximized window restored. Its arrow stays against the target and
    // the dimming's hole over it.
    void hintFollowsItsTarget_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("key");
        QTest::newRow("800x600, line goes")
            << QSize(800, 600) << "line goes" << QVTooltipManager::kTooltip3Buttons;
        QTest::newRow("1280x800, line goes")
            << QSize(1280, 800) << "line goes" << QVTooltipManager::kTooltipChat;
        QTest::newRow("1280x800, line comes")
            << QSize(1280, 800) << "line comes" << QVTooltipManager::kTooltip3Buttons;
        QTest::newRow("restored") << QSize(1280, 800) << "restored" << QVTooltipManager::kTooltip3Buttons;
    }
    // Shows a hint, then moves the target under it in one of three ways and expects arrow and hole
    // to follow, with the same popover kept throughout.
    void hintFollowsItsTarget() {
        QFETCH(QSize, size);
        QFETCH(QString, change);
        QFETCH(QString, key);
        MainScreenFixture f(size);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        onlyHintDue(key);
        QLabel* line = QVXMainWindowController::wController().connectionNotice();
        QVERIFY(line);
        // The line needs a text to take up height; an empty one might not move home at all.
        line->setText(QStringLiteral("Connection lost, retrying..."));
        QVXHomeViewController* home = f.main->home();
        const auto homeTop = [home] { return home->mapToGlobal(QPoint(0, 0)).y(); };
        const int top = homeTop();
        // Two of the changes need a start state: the line shown, or the window maximized. Each is
        // waited for until home or the window has really changed, as the hint must first be placed
        // in that state.
        if (change == QLatin1String("line goes")) {
            line->show();
            QTRY_VERIFY(homeTop() > top);
        } else if (change == QLatin1String("restored")) {
            f.window->showMaximized();
            QTRY_VERIFY(f.window->isMaximized() && f.window->size() != size);
        }
        home->viewWillAppear();
        home->viewDidAppear();
        QVXPopupManager& popups = QVXPopupManager::sharedManager();
        // Turns null if the frame is deleted, so the last comparison proves that the hint was
        // moved and not replaced by a new one.
        const QPointer<PopoverFrame> popover = popups.bubble();
        QVERIFY(popover && popover->isVisible());
        QCOMPARE(popover->content()->objectName(), key);
        QWidget* target = qobject_cast<QWidget*>(popups.bgBubble()->clearView());
        QVERIFY(target);
        // The target's rectangle is worked out anew at each call, so the same check serves before
        // and after the move. The tip has to be outside it but within 2 pixels.
        const auto pointsAtTarget = [&] {
            const QRect shown(target->mapToGlobal(QPoint(0, 0)), target->size());
            const std::optional<QPoint> tip = popover ? popover->arrowTip() : std::nullopt;
            return tip && !shown.contains(*tip) && shown.adjusted(-2, -2, 2, 2).contains(*tip) &&
                   !popover->geometry().intersects(shown);
        };
        // The mask is the part of the dimming that exists. If it shares nothing with the target's
        // rectangle, the whole target lies in the hole.
        const auto holeOverTarget = [&] {
            QVXBubbleBackgroundView* dimming = popups.bgBubble();
            return dimming &&
                   dimming->mask()
                       .intersected(
                           QRect(dimming->mapFromGlobal(target->mapToGlobal(QPoint(0, 0))), target->size()))
                       .isEmpty();
        };
        QVERIFY(pointsAtTarget());
        QVERIFY(holeOverTarget());
        const QPoint before = target->mapToGlobal(QPoint(0, 0));
        if (change == QLatin1String("line goes"))
            line->hide();
        else if (change == QLatin1String("line comes"))
            line->show();
        else
            f.window->showNormal();
        // Waited for first: until the target has moved, the two checks below would still pass on
        // the old places.
        QTRY_VERIFY(target->mapToGlobal(QPoint(0, 0)) != before);
        QTRY_VERIFY2(pointsAtTarget(), "the hint's arrow is off its target");
        QTRY_VERIFY2(holeOverTarget(), "the dimming covers the target");
        QCOMPARE(popups.bubble(), popover.data());
    }

    // The count of players online changes while the first hint shows, and resizes its button: the
    // header moves under the hint, which stands again where some of each control stays in sight.
    void firstHintMakesRoomAsTheHeaderMoves_data() {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::newRow("fewer") << qint64(123456) << qint64(1);
        QTest::newRow("more") << qint64(1) << qint64(123456);
    }
    // The count goes from a long title to a short one or back, such as "123,456 players online"
    // and "1 player online", so the button changes width and the search link moves with it.
    void firstHintMakesRoomAsTheHeaderMoves() {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        MainScreenFixture f(QSize(800, 560));
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        QVTooltipManager::sharedInstance().reset();
        QVCore& core = QVCore::sharedCore();
        // The first count is in place before home appears, so the hint is placed against a header
        // that already shows it.
        core.setContextInfo(ContextInfo::fromDictionary(QJsonObject{{"nbPlayerConnected", before}}));
        QVXHomeViewController* home = f.main->home();
        home->viewWillAppear();
        home->viewDidAppear();
        const QPointer<PopoverFrame> popover = QVXPopupManager::sharedManager().bubble();
        QVERIFY(popover && popover->isVisible());
        const auto shown = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        // `contains` with the whole rectangle means completely hidden. Partly hidden is accepted
        // here, as some of the control can still be reached.
        const auto someOfEachInSight = [&] {
            return popover && !popover->geometry().contains(shown(home->searchBtn())) &&
                   !popover->geometry().contains(shown(home->connectedPlayersBtn()));
        };
        QVERIFY(someOfEachInSight());
        const QRect link = shown(home->searchBtn());
        core.setContextInfo(ContextInfo::fromDictionary(QJsonObject{{"nbPlayerConnected", after}}));
        // Tells home that the session's values changed; the header is expected to take up the new
        // count from this notification, without a direct call.
        NotificationCenter::defaultCenter().post(kNotifContextInfoUpdated);
        // The link moving shows that the header was laid out again. Checking earlier would only
        // confirm the old placement.
        QTRY_VERIFY(shown(home->searchBtn()) != link);
        QTRY_VERIFY2(someOfEachInSight(), "the hint hides a whole control of the header");
        QCOMPARE(QVXPopupManager::sharedManager().bubble(), popover.data());
    }

    // With the hint state reset the first hint would be due as well, so this shows which of the
    // two wins: the warning takes the screen and no bubble comes.
    void conventionsReviewComesFirst() {
        MainScreenFixture f;
        QVXPopupManager::resetShared();
        QVTooltipManager::sharedInstance().reset();
        // Has to be set before the appearance calls, since that is when home chooses between
        // warning and hint.
        QVCore::sharedCore().conventions().setConventionNeedsReview(true);
        QVXHomeViewController* home = f.main->home();
        home->viewWillAppear();
        home->viewDidAppear();
        QCOMPARE(f.popupTitle(), L(QStringLiteral("Warning")));
        QVERIFY(!QVXPopupManager::sharedManager().bubble());
        QVERIFY(!home->popupNotifAllowed());
        // Pressing the warning's button must lead to the settings screen, not merely close the
        // popup.
        QVERIFY(f.press(L(QStringLiteral("checkMyConventions"))));
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXSettingsViewController"));
        // The flag lives in the shared core, so it is put back for whatever runs afterwards.
        QVCore::sharedCore().conventions().setConventionNeedsReview(false);
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
