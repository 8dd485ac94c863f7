/*
 * Drives the settings window with real mouse clicks and key presses inside the running main
 * window, then checks what the page shows and what the local server has kept. A setup step before
 * each test starts a session and puts a recording sound output in place of the audible one. Tests
 * open a menu row through the main screen, look up typed cells by row number, click them and poll
 * the server's copy of the settings until the value arrives. Values that a page must start from
 * are set before it is opened, or followed by a reload.
 */
#include "FullDisk.h"
#include "SettingsFixture.h"

#include "events/EventManager.h"
#include "model/BridgeHelper.h"
#include "model/Contract.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/QVMessage.h"
#include "session/ConnectionWatch.h"
#include "settings/GameSettingsChoices.h"
#include "settings/SettingsNotifications.h"
#include "sound/QVXSoundManager.h"
#include "sound/SoundOutput.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/settings/ConventionCloseButton.h"
#include "ui/settings/QVXAccountConventionSelectorViewController.h"
#include "ui/settings/QVXAccountConventionsViewController.h"
#include "ui/settings/QVXAccountGameSettingsViewController.h"
#include "ui/settings/QVXAccountSwitchViewController.h"
#include "ui/settings/QVXSettingsViewController.h"
#include "ui/settings/SettingsCardsCell.h"
#include "ui/settings/SettingsChoiceCell.h"
#include "ui/settings/SettingsMenuCell.h"
#include "ui/settings/SettingsSliderCell.h"
#include "ui/settings/SettingsToggleCell.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowTableShell.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

// Music as the sound manager asks for it.
class RecordingOutput : public SoundOutput {
public:
    // Effects leave no trace, so the log holds nothing but starts and stops of the music.
    void playEffect(const QString&) override {}
    void startMusicFromStart() override {
        playing = true;
        calls << QStringLiteral("start");
    }
    void stopMusic() override {
        playing = false;
        calls << QStringLiteral("stop");
    }
    // Answers from the last start or stop, so a sound manager that asks before acting gets a
    // consistent reply.
    bool musicIsPlaying() const override { return playing; }

    bool playing = false;
    // Requests in the order they came; the tests compare both the words and their number, so a
    // doubled start shows up.
    QStringList calls;
};

} // namespace

// QObject has to stand first among the bases, as moc requires. The private slots are the tests; Qt
// Test runs init() before each one, and before each data row, and cleanup() after it.
class TestSettingsWindow : public QObject, public SettingsFixture {
    Q_OBJECT

    RecordingOutput* music = nullptr;

    // Null when the window shows some other main controller. init() checks this once, and the
    // helpers below then use the result without testing it.
    static QVXMainViewController* main() {
        return qobject_cast<QVXMainViewController*>(windowController().mainViewController());
    }
    // Null when the screen on top is not the settings, which is how openOn() notices a failed
    // opening.
    static QVXSettingsViewController* shown() {
        return qobject_cast<QVXSettingsViewController*>(main()->getCurrentViewController());
    }
    // QVERIFY expands to a plain return, which does not compile in a function that returns a
    // pointer, so it sits in a lambda. A failure is recorded there, and the pointer is returned
    // either way.
    QVXSettingsViewController* openOn(int row) {
        main()->showSettings(row);
        QVXSettingsViewController* settings = shown();
        [&] { QVERIFY(settings); }();
        return settings;
    }
    // Takes the first ConventionList below the page. The result is null when there is no list or
    // when the row holds another kind of cell, so the type asked for is itself a check on the
    // page's row order.
    template <typename Cell> static Cell* cellOf(QVXViewController* page, int row) {
        auto* list = page->findChild<ConventionList*>();
        return list ? qobject_cast<Cell*>(list->cell(row)) : nullptr;
    }
    // Null both when nothing is open and when the open frame holds something other than a
    // QVXPopupBasic.
    static QVXPopupBasic* popover() {
        PopoverFrame* frame = QVXPopupManager::sharedManager().popover();
        return frame ? qobject_cast<QVXPopupBasic*>(frame->content()) : nullptr;
    }
    // The button is an index into the list as it is shown, counted from 0. The wait at the end
    // matters: without it a second choice could find the old popover still open and click in that.
    // A failed check here leaves just this helper, not the test that called it.
    static void choose(SettingsChoiceCell* cell, int button) {
        QTest::mouseClick(cell->choiceButton(), Qt::LeftButton);
        QVXPopupBasic* list = popover();
        QVERIFY(list);
        QTest::mouseClick(list->btnStaticArray().at(button), Qt::LeftButton);
        QTRY_VERIFY(!popover());
    }
    // Waits until the server keeps the value at that path ("notifications.pushMessages").
    void expectSaved(const QString& path, const QJsonValue& value) {
        // "notifications.pushMessages" gives two keys: the loop steps into "notifications" and the
        // last key is read as the value. A path of one key, such as "alert", skips the loop and
        // reads from the top object.
        const QStringList keys = path.split(QLatin1Char('.'));
        // Fetches the settings anew at each call, because the waiting macros evaluate their
        // expression again and again until it matches or time runs out.
        const auto read = [&] {
            QJsonObject object = savedSettings();
            for (qsizetype i = 0; i + 1 < keys.size(); ++i)
                object = object.value(keys.at(i)).toObject();
            // A key that is not there yet gives an undefined value, which equals no string or
            // boolean, so the wait goes on until the save arrives.
            return object.value(keys.last());
        };
        // Fractions travel as 32-bit floats: compared in that width.
        if (value.isDouble())
            QTRY_COMPARE_WITH_TIMEOUT(float(read().toDouble()), float(value.toDouble()), 8000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(read(), value, 8000);
    }

    // The main screen's first-visit bubbles dim the window and hold its size: closed one by one.
    void dismissBubbles() {
        // Gives the bubbles time to appear; a first look taken too early would find none and
        // return.
        QTest::qWait(50);
        // Closes one thing a round and then looks again, since another may have come up. The limit
        // of 40 rounds keeps a bubble that will not close from hanging the run.
        for (int i = 0; i < 40; ++i) {
            QWidget* bubble = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && qobject_cast<PopoverFrame*>(w))
                    bubble = w;
            // Popover frames go first, by Escape; the dimming view is clicked once no frame is
            // visible.
            if (bubble) {
                QTest::keyClick(bubble, Qt::Key_Escape);
                QTest::qWait(20);
                continue;
            }
            QVXBubbleBackgroundView* dimming = nullptr;
            for (auto* d : window->findChildren<QVXBubbleBackgroundView*>())
                if (d->isVisible())
                    dimming = d;
            if (!dimming)
                return;
            // Clicks near the view's top left corner, on the dimming itself.
            QTest::mouseClick(dimming, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::qWait(20);
        }
    }

private Q_SLOTS:
    // The order counts: the session comes first, and the recording output and the screens are in
    // place before the main window is shown. The bubbles can be closed only after that.
    void init() {
        QVERIFY(startSettings());
        auto output = std::make_unique<RecordingOutput>();
        // The plain pointer is taken before the move, which empties the unique_ptr. The sound
        // manager owns the output from then on, so this pointer is good only while that manager is
        // installed.
        music = output.get();
        QVXSoundManager::installShared(std::make_unique<QVXSoundManager>(std::move(output)));
        QVXMainViewController::registerScreens();
        windowController().showMain();
        QVERIFY(main());
        dismissBubbles();
    }
    // Runs after a failed test too, so popups left open by a check that returned early do not
    // reach the next test. They go before the session is stopped.
    void cleanup() {
        QVXPopupManager::resetShared();
        stopSession();
        QVXSoundManager::installShared(nullptr);
    }

    // The main menu's settings: the bidding conventions under their anchor, the close button only
    // in a popup, the selected row's title white and every other page title dark blue.
    void opensOnBiddingConventions() {
        // Menu rows count from 0 with the headers included: row 0 is a header and row 1 the
        // bidding conventions.
        QVXSettingsViewController* settings = openOn(1);
        QCOMPARE(settings->currentItem(), 1);
        auto* page = qobject_cast<QVXAccountConventionsViewController*>(settings->currentViewController());
        QVERIFY(page && !page->cardsMode() && page->isVisible());
        QCOMPARE(settings->helpAnchor(), QStringLiteral("&q=card_games"));
        QVERIFY(settings->helpButton() && settings->helpButton()->isVisible());
        QVERIFY(!settings->closeBtn()->isVisible());
        QCOMPARE(settings->titleLabel()->text(), L("Settings"));
        // Rows 0 and 5 are the headers and stand 54 high against 48 for page rows. The last row,
        // 8, has no separator below it.
        for (int row = 0; row < 9; ++row) {
            auto* cell = qobject_cast<SettingsMenuCell*>(settings->tableView()->cell(row));
            // Compares the rgba values, since two QColor objects of the same colour can differ in
            // how they are specified and would then be unequal.
            QCOMPARE(cell->title()->palette().color(QPalette::WindowText).rgba(),
                     (row == 1 ? QColor(Qt::white) : QVColors::darkBlue()).rgba());
            QCOMPARE(cell->drawSeparator(), row != 8);
            QCOMPARE(settings->tableView()->rowHeight(row), row == 0 || row == 5 ? 54 : 48);
        }
        QCOMPARE(qobject_cast<SettingsMenuCell*>(settings->tableView()->cell(0))->title()->text(),
                 L("gameSettings").toUpper());
        shoot(QStringLiteral("settings_bids"));
    }

    // In the main screen the title shares the centre line of the back button beside it.
    void titleOnTheMainBackButtonsLine() {
        // The home screen is shown before the settings, and the back button must be visible before
        // its position is read.
        main()->showHome(false);
        QVXSettingsViewController* settings = openOn(1);
        QWidget* back = main()->backButton();
        QTRY_VERIFY(back->isVisible());
        const QLabel* title = settings->titleLabel();
        // The title and the button have different parents, so the title's origin is mapped into
        // the button's parent first. Doubling keeps the sum whole: a title at y 10 with height 21
        // gives 41, a button at y 8 with height 24 gives 40, and the difference of 1 is half a
        // pixel.
        const auto doubledCentre = [back, title] {
            return title->mapTo(back->parentWidget(), QPoint(0, 0)).y() * 2 + title->height();
        };
        // Within half a pixel: an odd text height has no whole centre.
        QTRY_VERIFY2(qAbs(doubledCentre() - (back->y() * 2 + back->height())) <= 1,
                     qPrintable(QString::number(doubledCentre())));
    }

    // Clicks on page rows swap the page and the anchor; headers change nothing; pages are kept.
    void rowsSwapPages_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected"); // the row selected after the click
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("cards conventions") << 2 << 2 << "QVXAccountConventionsViewController"
                                           << "&q=card_games";
        QTest::newRow("game settings") << 3 << 3 << "QVXAccountGameSettingsViewController"
                                       << "&q=setting";
        QTest::newRow("sounds") << 4 << 4 << "QVXAccountSoundsViewController"
                                << "&q=setting";
        // The header row cannot be selected, so row 1, on which the test opens, stays selected
        // with its page and anchor.
        QTest::newRow("header") << 5 << 1 << "QVXAccountConventionsViewController"
                                << "&q=card_games";
        QTest::newRow("e-mails") << 6 << 6 << "QVXAccountAlertsViewController"
                                 << "&q=setting";
        QTest::newRow("push") << 7 << 7 << "QVXAccountPushViewController"
                              << "&q=setting";
        QTest::newRow("privacy") << 8 << 8 << "QVXAccountPrivacyViewController"
                                 << "&q=setting";
    }
    void rowsSwapPages() {
        QFETCH(int, row);
        QFETCH(int, expected);
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        QVXSettingsViewController* settings = openOn(1);
        // Taken before the first click on the row, so the comparison further down covers the page
        // across being shown, left and shown again.
        QVXViewController* before = settings->page(row);
        clickRow(settings->tableView(), row);
        QCOMPARE(settings->currentItem(), expected);
        QCOMPARE(settings->currentViewController()->screenClass(), page);
        QCOMPARE(settings->helpAnchor(), anchor);
        QVERIFY(settings->currentViewController()->isVisible());
        if (row == 2)
            QVERIFY(qobject_cast<QVXAccountConventionsViewController*>(settings->currentViewController())
                        ->cardsMode());
        // Back to the first page and again: the same page object.
        clickRow(settings->tableView(), 1);
        clickRow(settings->tableView(), row);
        QCOMPARE(settings->page(row), before);
        // The selected row's title is drawn white on its blue, after the clicks as at the start.
        auto* selected = qobject_cast<SettingsMenuCell*>(settings->tableView()->cell(expected));
        QVERIFY(selected);
        // Lets pending changes reach the cell before its picture is taken.
        QCoreApplication::processEvents();
        // Looks at the drawn pixels, because a palette can say white while the cell still paints
        // something else.
        const QImage drawn = selected->grab().toImage();
        // Clipped to the picture, so that no pixel outside it is asked for.
        const QRect title = selected->title()->geometry() & drawn.rect();
        // Searches for the lightest pixel in the title's area: white text gives a grey of 255,
        // while pure blue (0, 0, 255) gives 39. An empty area leaves 0, and the check fails.
        int lightest = 0;
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                lightest = qMax(lightest, qGray(drawn.pixel(x, y)));
        QVERIFY2(lightest > 200, qPrintable(QStringLiteral("%1, %2").arg(lightest).arg(
                                     selected->title()->palette().color(QPalette::WindowText).name())));
        // Drops the 10 letters of "QVXAccount" and the 14 of "ViewController", so the sounds page
        // is saved as "settings_sounds". The header row shows a conventions page and would take
        // the same name as row 2, so it gets no picture.
        if (row != 5)
            shoot(QStringLiteral("settings_%1").arg(page.mid(10).chopped(14).toLower()));
    }

    // The main screen asking again for the page shown reloads nothing; a message opens its page.
    void showSettingsTwiceAndMessages() {
        QVXSettingsViewController* settings = openOn(3);
        QVXViewController* page = settings->currentViewController();
        // Kept as an identity: a reload that built the cells anew would put a different object in
        // this row.
        QWidget* firstCell = cellOf<SettingsChoiceCell>(page, 0);
        QVERIFY(firstCell);
        main()->showSettings(3);
        QCOMPARE(shown(), settings);
        QCOMPARE(cellOf<SettingsChoiceCell>(page, 0), firstCell);

        // The message carries its action as name and value pairs; "SOUNDS" has to lead to menu row
        // 4 in the settings window that is already open.
        QJsonArray fields{QJsonObject{{"name", "ACTION"}, {"value", "OPEN_SETTINGS"}},
                          QJsonObject{{"name", "PAGE"}, {"value", "SOUNDS"}}};
        QVMessage::initFromDictionary({{"category", 1}, {"extraFields", fields}})->performAction(*main());
        QCOMPARE(shown(), settings);
        QCOMPARE(settings->currentItem(), 4);
        QCOMPARE(settings->currentViewController()->screenClass(),
                 QStringLiteral("QVXAccountSoundsViewController"));
    }

    // Every control of the game page reaches the text the server keeps, the last value winning.
    // A choice's value reads whole at both window sizes, wrapped on a narrow page, its row as tall as
    // it needs; also once another value is chosen.
    void choiceValuesReadWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("mode");
        // Serves twice: as the button to click in the list and as the mode whose text is expected,
        // so the list must follow the order of the modes. In each data row it differs from the
        // starting mode.
        QTest::addColumn<int>("chosen");
        QTest::newRow("narrow, led suit pre-selected") << QSize(800, 600) << qint64(0) << 1;
        QTest::newRow("narrow, two clicks, then led suit") << QSize(800, 600) << qint64(1) << 0;
        QTest::newRow("wide, led suit pre-selected") << QSize(1280, 800) << qint64(0) << 2;
    }
    void choiceValuesReadWhole() {
        QFETCH(QSize, size);
        QFETCH(qint64, mode);
        QFETCH(int, chosen);
        // Set before the page opens, so the page is built with this value already chosen.
        core().player()->settings()->setCardPlayMode(quint64(mode));
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        QVXSettingsViewController* settings = openOn(3);
        auto* page = qobject_cast<QVXAccountGameSettingsViewController*>(settings->currentViewController());
        QVERIFY(page);
        // Undoes what the button adds to the value: "&&" stands for a single "&" in button text,
        // the arrow is an ornament and the line breaks come from wrapping. "A && B", a break and
        // "C ▼" become "A & B C", which must equal the cell's value.
        const auto readsWhole = [page](int row) {
            SettingsChoiceCell* cell = cellOf<SettingsChoiceCell>(page, row);
            QPushButton* button = cell->choiceButton();
            QString shown = button->text();
            shown.replace(QStringLiteral("&&"), QStringLiteral("&")).remove(QStringLiteral("▼"));
            const QStringList lines = shown.split(u'\n');
            // The button must lie inside its cell and the row must be at least as tall as the
            // cell, or part of the text would be cut off.
            bool fits = cell->rect().contains(button->geometry()) &&
                        page->tableView()->rowHeight(row) >= cell->height();
            for (const QString& line : lines)
                fits = fits && button->fontMetrics().horizontalAdvance(line.trimmed()) < button->width();
            return fits && lines.join(u' ').simplified() == cell->valueText();
        };
        // Rows 0 and 2 are choice rows. Both are waited for, as the layout may still be settling
        // after the window has changed size.
        QTRY_VERIFY(readsWhole(0));
        QTRY_VERIFY(readsWhole(2));
        choose(cellOf<SettingsChoiceCell>(page, 0), chosen);
        QCOMPARE(cellOf<SettingsChoiceCell>(page, 0)->valueText(),
                 GameSettingsChoices::cardPlayModeText(chosen));
        QTRY_VERIFY(readsWhole(0));
        window->resize(1280, 800);
    }

    // The profile selector's title reads whole on one line beside its back button, also in the
    // narrow settings window of an 800 x 600 screen.
    void selectorTitleReadsWhole_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bidding, small") << 1 << QSize(800, 600);
        QTest::newRow("card play, small") << 2 << QSize(800, 600);
        QTest::newRow("bidding, large") << 1 << QSize(1280, 800);
    }
    void selectorTitleReadsWhole() {
        QFETCH(int, row);
        QFETCH(QSize, size);
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        QVXSettingsViewController* settings = openOn(row);
        auto* page = qobject_cast<QVXAccountConventionsViewController*>(settings->currentViewController());
        QVERIFY(page);
        // This is the page's own menu, not the settings menu. Its row 1 opens the selector inside
        // the conventions page, which therefore reports it as its current controller.
        clickRow(page->menu()->tableView(), 1);
        QVXAccountConventionSelectorViewController* selector = page->selector();
        QVERIFY(selector && page->currentViewController() == selector);
        const QLabel* title = selector->titleLabel();
        // One line means less than two line spacings high: with a spacing of 20, a height of 39
        // passes and 40 does not. A tool tip on the title counts as text that was not shown whole.
        const auto readsWhole = [title, selector] {
            const QFontMetrics metrics = title->fontMetrics();
            const bool fits = metrics.horizontalAdvance(title->text()) <= title->contentsRect().width();
            const bool oneLine = title->height() < 2 * metrics.lineSpacing();
            const bool whole = fits && title->toolTip().isEmpty();
            return title->isVisible() && oneLine && whole && title->geometry().right() < selector->width();
        };
        QTRY_VERIFY2(readsWhole(), qPrintable(QStringLiteral("%1 x %2 in %3, tip \"%4\"")
                                                  .arg(title->width())
                                                  .arg(title->height())
                                                  .arg(selector->width())
                                                  .arg(title->toolTip())));
        window->resize(1280, 800);
    }

    void gameSettingsReachTheServer() {
        PlayerSettings& s = *core().player()->settings();
        // Known starting points for the steps below: the next deck after this one is "fr", and the
        // back before index 0 is index 9, so the backs go round.
        s.setCardGame(QStringLiteral("us-4c"));
        s.setCardBackIndex(0);
        // 2.5 matches none of the delays the row can name, so the row reads "Error" until a listed
        // delay is chosen.
        s.setAutoCollectTricks(2.5f);
        QVXSettingsViewController* settings = openOn(3);
        auto* page = qobject_cast<QVXAccountGameSettingsViewController*>(settings->currentViewController());
        QVERIFY(page);
        QCOMPARE(page->tableView()->rowHeight(10), 210);
        QCOMPARE(page->tableView()->rowHeight(1), 48);
        QCOMPARE(cellOf<SettingsChoiceCell>(page, 2)->valueText(), L("Error"));
        shoot(QStringLiteral("settings_game"));

        int inverts = 0;
        QList<float> brightness;
        // Both observers are registered on this object. It is declared after the counter and the
        // list they write to, so it is destroyed before them.
        QObject context;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(kSettingsInvertNSChanged, &context, [&](const Notification&) { ++inverts; });
        center.addObserver(kSettingsTableBrightnessChanged, &context, [&](const Notification& n) {
            brightness << n.userInfo.value(QStringLiteral("value")).toFloat();
        });

        // A click on the row's text flips its toggle as the toggle itself does.
        const bool invert = s.invertNS();
        clickRow(page->tableView(), 3);
        QCOMPARE(cellOf<SettingsToggleCell>(page, 3)->toggle()->isOn(), !invert);
        // Exactly one notice for one click; a click handled by both the row and the toggle would
        // count two.
        QCOMPARE(inverts, 1);
        expectSaved(QStringLiteral("invertNS"), !invert);
        // The alerts option is named, its picture beside the name.
        SettingsToggleCell* alerts = cellOf<SettingsToggleCell>(page, 9);
        QCOMPARE(alerts->title()->text(), L(QStringLiteral("bidAlerts")));
        QVERIFY(alerts->icon() && !alerts->icon()->pixmap().isNull());
        QTest::mouseClick(alerts->toggle(), Qt::LeftButton);
        // The expected value is the opposite of what freshly built settings give for the same
        // toggle, so the account has to start from that default.
        expectSaved(QStringLiteral("alert"), !GameSettingsChoices::toggle(PlayerSettings(), 16));
        // "Show the total number of tricks" is on while results are written as trick counts, as at
        // the table: turned on, a 4♠ made with ten tricks reads "10", no longer "=".
        s.setLevFrenchDisplay(true);
        // The value was changed behind the page's back, so the page has to read it again, and the
        // cell is looked up only after that.
        page->reloadData();
        SettingsToggleCell* totals = cellOf<SettingsToggleCell>(page, 7);
        QCOMPARE(totals->title()->text(), L(QStringLiteral("Display total tricks number")));
        // The row shows the opposite of the stored flag: levFrenchDisplay true means the switch is
        // off, and turning it on saves false.
        QVERIFY(!totals->toggle()->isOn());
        const Contract fourSpades = Contract::fromContract(QStringLiteral("4S"), 0);
        // A contract of four needs 6 + 4 = 10 tricks, so ten is just made and reads "=" while the
        // flag is true.
        QCOMPARE(BridgeHelper::GetStringForNbLev(10, fourSpades), QStringLiteral("="));
        QTest::mouseClick(totals->toggle(), Qt::LeftButton);
        expectSaved(QStringLiteral("levFrenchDisplay"), false);
        QCOMPARE(BridgeHelper::GetStringForNbLev(10, fourSpades), QStringLiteral("10"));

        choose(cellOf<SettingsChoiceCell>(page, 0), 1);
        QCOMPARE(cellOf<SettingsChoiceCell>(page, 0)->valueText(), GameSettingsChoices::cardPlayModeText(1));
        expectSaved(QStringLiteral("cardPlayMode"), 1);
        // Here the button's index and the saved value differ: button 3 is the delay of 2 seconds,
        // and 2 is saved.
        choose(cellOf<SettingsChoiceCell>(page, 2), 3);
        QCOMPARE(cellOf<SettingsChoiceCell>(page, 2)->valueText(), QStringLiteral("After 2 seconds"));
        expectSaved(QStringLiteral("autoCollectTricks"), 2);

        QTest::mouseClick(cellOf<SettingsCardsCell>(page, 10)->nextBtn(), Qt::LeftButton);
        QTRY_COMPARE(cellOf<SettingsCardsCell>(page, 10)->imageName(), QStringLiteral("FR2C"));
        expectSaved(QStringLiteral("cardGame"), QStringLiteral("fr"));
        QTest::mouseClick(cellOf<SettingsCardsCell>(page, 11)->previousBtn(), Qt::LeftButton);
        QTRY_COMPARE(cellOf<SettingsCardsCell>(page, 11)->imageName(), QStringLiteral("classicback"));
        // Both previews keep their pictures' proportions.
        for (int row : {10, 11}) {
            const SettingsCardsCell* cell = cellOf<SettingsCardsCell>(page, row);
            // The size is free of the screen's pixel ratio, so it can be compared with the natural
            // size.
            const QSizeF shown = cell->cards()->pixmap().deviceIndependentSize();
            const QSizeF natural = ImageRegistry::naturalSize(cell->imageName());
            // Guards the divisions below against a height of zero when a picture is missing.
            QVERIFY(!shown.isEmpty() && !natural.isEmpty());
            // Compares width over height: 200 x 300 gives 0.667, so 100 x 150 passes, while 100 x
            // 155 gives 0.645 and fails.
            QVERIFY2(qAbs(shown.width() / shown.height() - natural.width() / natural.height()) < 0.02,
                     qPrintable(cell->imageName()));
        }
        expectSaved(QStringLiteral("cardBackIndex"), 9);

        QSlider* slider = cellOf<SettingsSliderCell>(page, 13)->slider();
        for (int value : {20, 30, 70})
            slider->setValue(value);
        // The slider runs in hundredths, and each of the three steps is announced at once, in
        // order, without waiting for a save.
        QCOMPARE(brightness, QList<float>({0.2f, 0.3f, 0.7f}));
        // Only the last step has to be kept. As a 32-bit float 0.7 widens to about 0.69999999,
        // which is why expectSaved() narrows both sides before comparing.
        expectSaved(QStringLiteral("tableBrightness"), 0.7);
        cellOf<SettingsSliderCell>(page, 12)->slider()->setValue(40);
        expectSaved(QStringLiteral("animationSpeed"), 0.4);

        // Shown again, the delay row reads as it did.
        clickRow(settings->tableView(), 4);
        clickRow(settings->tableView(), 3);
        QCOMPARE(cellOf<SettingsChoiceCell>(page, 2)->valueText(), QStringLiteral("After 2 seconds"));
    }

    // Each on/off row is a setting of its own, on every page: a switch, never a radio button that
    // reads as one choice among the rows.
    void onOffRowsAreSwitches_data() {
        QTest::addColumn<int>("menuRow");
        // A lower limit, not the exact number of switches on the page.
        QTest::addColumn<int>("toggles");
        QTest::newRow("card table") << 3 << 8;
        QTest::newRow("sounds") << 4 << 3;
        QTest::newRow("e-mails") << 6 << 3;
        QTest::newRow("notifications") << 7 << 3;
        QTest::newRow("privacy") << 8 << 3;
    }
    void onOffRowsAreSwitches() {
        QFETCH(int, menuRow);
        QFETCH(int, toggles);
        QVXSettingsViewController* settings = openOn(menuRow);
        // Collects the cells from the whole page, and the minimum below keeps the loop from
        // passing on an empty list.
        const QList<SettingsToggleCell*> cells =
            settings->currentViewController()->findChildren<SettingsToggleCell*>();
        QVERIFY(cells.size() >= toggles);
        const QImage radio = ImageRegistry::named(QStringLiteral("radio-on")).toImage();
        for (SettingsToggleCell* cell : cells) {
            QVXCheckToggleButton* toggle = cell->toggle();
            QVERIFY2(toggle->width() > toggle->height(), qPrintable(cell->title()->text()));
            QVERIFY2(toggle->onImage().toImage() != radio, qPrintable(cell->title()->text()));
            // With equal pictures the player could not tell on from off.
            QVERIFY(toggle->onImage().toImage() != toggle->offImage().toImage());
        }
    }

    // The on/off pages: toggles and the push choices reach the server; music follows at once.
    void switchPagesReachTheServer() {
        // "sometimes" is not one of the offered choices, so the row first reads "Error". It is set
        // before the page is built.
        core().player()->settings()->notifications()->setPushMessages(QStringLiteral("sometimes"));
        QVXSettingsViewController* settings = openOn(4);
        QVXViewController* sounds = settings->currentViewController();
        // Read before the first click, since the test expects the opposite value and either state
        // may be the starting one.
        const bool playing = core().player()->settings()->playMusic();
        // Three settings of their own: each row a switch, wider than tall, drawn by its state.
        for (int row = 0; row < 3; ++row) {
            QVXCheckToggleButton* toggle = cellOf<SettingsToggleCell>(sounds, row)->toggle();
            QVERIFY(toggle->width() > toggle->height());
            QVERIFY(toggle->onImage().toImage() !=
                    ImageRegistry::named(QStringLiteral("radio-on")).toImage());
            QVERIFY(toggle->onImage().toImage() != toggle->offImage().toImage());
        }
        shoot(QStringLiteral("settings_sounds_switches"));
        clickRow(sounds->findChild<ConventionList*>(), 1);
        expectSaved(QStringLiteral("playMusic"), !playing);
        // One click makes one request: a stop if music was on, a start if it was off. The click
        // back brings the number to two.
        QCOMPARE(music->calls, QStringList({playing ? "stop" : "start"}));
        clickRow(sounds->findChild<ConventionList*>(), 1);
        expectSaved(QStringLiteral("playMusic"), playing);
        QCOMPARE(music->calls.size(), 2);

        clickRow(settings->tableView(), 7);
        QVXViewController* push = settings->currentViewController();
        SettingsChoiceCell* messages = cellOf<SettingsChoiceCell>(push, 2);
        QCOMPARE(messages->valueText(), L("Error"));
        // Opened by hand rather than through choose(), because the titles are read while the list
        // is still open.
        QTest::mouseClick(messages->choiceButton(), Qt::LeftButton);
        QVXPopupBasic* list = popover();
        QVERIFY(list);
        QStringList titles;
        for (QVXRoundedButton* button : list->btnStaticArray())
            titles << button->title();
        QCOMPARE(titles, QStringList({GameSettingsChoices::capitalised(L("Never")),
                                      GameSettingsChoices::capitalised(L("Always")),
                                      GameSettingsChoices::capitalised(L("friendsOnly")), L("Cancel")}));
        shoot(QStringLiteral("settings_push_popover"));
        // Button 2 is the friends choice: the row shows its translated label, while the server
        // keeps the word "friends".
        QTest::mouseClick(list->btnStaticArray().at(2), Qt::LeftButton);
        QTRY_VERIFY(!popover());
        QCOMPARE(messages->valueText(), L("friendsOnly"));
        expectSaved(QStringLiteral("notifications.pushMessages"), QStringLiteral("friends"));

        clickRow(push->findChild<ConventionList*>(), 4);
        expectSaved(QStringLiteral("notifications.pushTournament"), false);
        clickRow(settings->tableView(), 8);
        QTest::mouseClick(cellOf<SettingsToggleCell>(settings->currentViewController(), 0)->toggle(),
                          Qt::LeftButton);
        expectSaved(QStringLiteral("notifications.receiveDuelsFromFriendsOnly"), true);
    }

    // A switch turned while the server is away, its save and the save's retry failing meanwhile,
    // reaches the server once it is back, in one save, whether the outage was told or too short
    // to be.
    void savedOnceTheServerIsBack_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("told") << true;
        QTest::newRow("too short to be told") << false;
    }
    void savedOnceTheServerIsBack() {
        QFETCH(bool, told);
        ConnectionWatch& watch = core().connectionWatch();
        // With 200 ms the outage is told within the 10 second wait below; with 10 minutes it
        // cannot be, so isLost() stays false although the server is away.
        watch.setGrace(told ? std::chrono::milliseconds(200) : std::chrono::minutes(10));
        core().eventManager()->setReopenDelays(1, 2);
        // The event connection has to be open before the server closes, so that the outage starts
        // from a working connection.
        QTRY_VERIFY_WITH_TIMEOUT(core().eventManager()->isOpen(), 10000);
        QVXSettingsViewController* settings = openOn(4);
        QVXViewController* sounds = settings->currentViewController();
        const bool playing = core().player()->settings()->playSounds();
        // Remembered because the server must come back on the same port for the client to find it
        // again.
        const quint16 port = local->server().port();
        local->server().close();
        QTRY_VERIFY_WITH_TIMEOUT(watch.serverAway() && watch.isLost() == told, 10000);
        clickRow(sounds->findChild<ConventionList*>(), 0);
        QCOMPARE(core().player()->settings()->playSounds(), !playing);
        // A count of 2 shows that the save and its retry have both been tried, so the server
        // returns only after both have failed.
        QTRY_COMPARE_WITH_TIMEOUT(core().settingsRetryCounter(), 2, 10000);
        const auto saves = [this] {
            return local->server()
                .requestsTo(QStringLiteral("player"), QStringLiteral("setPlayerInfoSettings"))
                .size();
        };
        // Counted while the server is still closed, so the save made after its return is not part
        // of the base.
        const qsizetype before = saves();
        QVERIFY(local->server().listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(!watch.serverAway(), 10000);
        expectSaved(QStringLiteral("playSounds"), !playing);
        // Waits for the settings to be marked clean first; counting earlier could miss the save or
        // a needless second one.
        QTRY_VERIFY(!core().player()->settings()->dirty());
        QCOMPARE(saves(), before + 1);
    }

    // A switch turned while the server's disk is full: the server cannot keep it, the player hears
    // so once however often it is tried again, and it reaches the server once there is room, the
    // server answering all along.
    void keptOnceTheServerHasRoom() {
        QTemporaryDir dataDir;
        // init() has already started a session without a data file. It is stopped so that a new
        // one can start with the path set below.
        stopSession();
        dataPath = dataDir.filePath(QStringLiteral("local-server.json"));
        // Clears the path on any way out, a failed check included, so the next test's session does
        // not point into a folder that is gone.
        const auto noDataFile = qScopeGuard([this] { dataPath.clear(); });
        // Called as a plain function here, to build the session, the sound output and the window
        // again on the new data path.
        init();
        core().setContextRefreshInterval(0.2);
        core().startTimer();
        QVXSettingsViewController* settings = openOn(4);
        QVXViewController* sounds = settings->currentViewController();
        const bool playing = core().player()->settings()->playSounds();
        const auto saves = [this] {
            return local->server()
                .requestsTo(QStringLiteral("player"), QStringLiteral("setPlayerInfoSettings"))
                .size();
        };
        // Counts how often the shell was given this error, which is how often the player was told.
        const auto told = [this] { return shell.events.count(QStringLiteral("error:10100")); };
        const qsizetype before = saves();
        {
            // The disk counts as full for as long as this object lives; the closing brace gives
            // the room back, after at least three saves have reached the server.
            const FullDisk full;
            clickRow(sounds->findChild<ConventionList*>(), 0);
            // The save, its retry and a save again as the server answers once more.
            QTRY_VERIFY_WITH_TIMEOUT(saves() >= before + 3, 20000);
        }
        QCOMPARE(core().player()->settings()->playSounds(), !playing);
        // The switch keeps its new state through the refusals, and three or more of them still
        // make a single notice.
        QCOMPARE(told(), 1);
        // The account as the database holds it, read again after each refusal.
        const auto kept = [this] {
            const auto alice = local->state().accounts().find(QStringLiteral("alice"));
            return QJsonDocument::fromJson(alice ? alice->settings.value_or(QString()).toUtf8()
                                                 : QByteArray())
                .object()
                .value(QStringLiteral("playSounds"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(kept(), QJsonValue(!playing), 10000);
        QTRY_VERIFY(!core().player()->settings()->dirty());
        // Counted again after the save went through: the success must not have added a notice.
        QCOMPARE(told(), 1);
    }

    // The table's Settings tab: a popup with its close button, kept under a page's own popup and
    // gone with its stack on Esc.
    void sideBarOpensThePopup() {
        WindowTableShell table;
        table.showSettingsPopup();
        auto* settings = qobject_cast<QVXSettingsViewController*>(windowController().currentPopup());
        QVERIFY(settings && settings->inPopup());
        QVERIFY(settings->closeBtn()->isVisible());
        QCOMPARE(settings->size(), QSize(800, 600));
        QCOMPARE(settings->currentItem(), 1);
        shoot(QStringLiteral("settings_popup"));

        // Turns null by itself when the window is deleted, so it shows both that the settings
        // survive being covered and that they are gone after Esc.
        QPointer<QVXSettingsViewController> alive(settings);
        // The settings return through this callback, run as the information popup closes, provided
        // they still exist.
        QVXPopupManager::sharedManager().showInfoPopup(L("Information"), QStringLiteral("x"), L("Ok"),
                                                       [alive] {
                                                           if (alive)
                                                               windowController().showPopup(alive);
                                                       });
        QApplication::processEvents();
        QVERIFY(alive);
        auto* info = qobject_cast<QVXPopupBasic*>(windowController().currentPopup());
        QVERIFY(info && info != static_cast<QObject*>(settings));
        // A popup may hold its buttons in either of two lists; the one in use is picked and its
        // last button closes the popup.
        const auto& buttons = info->btnStaticArray().isEmpty() ? info->btnArray() : info->btnStaticArray();
        QVERIFY(!buttons.isEmpty());
        QTest::mouseClick(buttons.last(), Qt::LeftButton);
        QTRY_COMPARE(windowController().currentPopup(), settings);

        QTest::keyClick(settings, Qt::Key_Escape);
        QVERIFY(!windowController().popupShown());
        QCOMPARE(windowController().countPopupStack(), 0);
        // Waited for, since the window may be deleted a little after it is closed.
        QTRY_VERIFY(!alive);

        table.showSettingsPopup();
        // The first window is gone, so the pointer is fetched anew before use. The close button
        // must leave the popup stack as empty as Esc did.
        settings = qobject_cast<QVXSettingsViewController*>(windowController().currentPopup());
        QTest::mouseClick(settings->closeBtn(), Qt::LeftButton);
        QVERIFY(!windowController().popupShown());
        QCOMPARE(windowController().countPopupStack(), 0);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
