/*
 * These tests drive three widgets directly: the stop panel, the invert warning and the popup that
 * shows an auction. Before each test a new FakeShell is installed through TableShell, and
 * afterwards both the shell and the embedded view factory are cleared, so one test's doubles never
 * reach the next. The warning tests also share one UserDefaults store, where a single key silences
 * the warning, and they remove that key when they end. The popup tests either inject an
 * EmbeddedRecorder through the factory, to see what the popup hands over, or leave the factory
 * unset and inspect the grid used in its place.
 */
#include "FakeTable.h"
#include "Screenshot.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/QVXInvertNSWarningView.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"
#include "ui/table/TableExplViewControllerX.h"

#include <QLabel>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// A fixed auction of two bids; popupTeardown() relies on that count when it inspects the grid.
struct LiveAuction : AuctionSource {
    QList<QVBidPtr> bids{std::make_shared<QVBid>(0, 3, 1, false), std::make_shared<QVBid>(7, 5, 2, false)};
    qint64 dealer() const override { return 1; }
    std::optional<QString> vulnerability() const override { return QStringLiteral("N"); }
    QList<QVBidPtr> playedBids() const override { return bids; }
};

// Records what the popup hands to its embedded view.
struct EmbeddedRecorder : EmbeddedAuction {
    // Held by value, so the pointer from view() is valid only as long as the recorder itself.
    QWidget widget;
    // Starts with a colour on purpose: an empty value later proves that setTextColor() was called
    // with nothing, not that it was never called.
    std::optional<QColor> color = QColor(1, 2, 3);
    BidClickTarget target;
    AuctionSourcePtr deal;
    QWidget* view() override { return &widget; }
    void setTextColor(const std::optional<QColor>& c) override { color = c; }
    void setBidViewDelegate(BidClickTarget t) override { target = std::move(t); }
    void setQvtvDeal(AuctionSourcePtr d) override { deal = std::move(d); }
};

} // namespace

class TestPanels : public QObject {
    Q_OBJECT
    std::shared_ptr<FakeShell> m_shell;
private Q_SLOTS:
    // Runs once, ahead of the first init(), so the store is switched before any test reads or
    // writes the silencing key.
    void initTestCase() { UserDefaults::useTemporaryStore(); }
    // Runs before each test function and each data row. The new shell starts with an empty call
    // list, which warningButtons() needs because it compares the whole list.
    void init() {
        m_shell = std::make_shared<FakeShell>();
        TableShell::install(m_shell);
    }
    // Runs even when a check has ended the test early. The factories capture a local variable by
    // reference, so one left installed would write through a dangling reference in the next test.
    void cleanup() {
        TableShell::install(nullptr);
        EmbeddedAuction::setFactory({});
    }
    void stopPanel();
    void warningShown_data();
    void warningShown();
    void warningButtons();
    void warningCompass();
    void popupDefaults();
    void popupBoardWins();
    void popupTeardown();
    void gallery();
};

// The bid passed in has no influence on the panel, which shows the same fixed example for any bid,
// even null.
void TestPanels::stopPanel() {
    TableExplViewControllerX panel;
    panel.updateWithBid(std::make_shared<QVBid>(4, 2, 1, true));
    panel.setup();
    QCOMPARE(panel.titleLabel()->text(), L(QStringLiteral("significationDuStop")));
    QCOMPARE(panel.explanations()->text(), L(QStringLiteral("stopExplication")));
    QCOMPARE(panel.bidView()->face().image(), QStringLiteral("fl_stop"));
    // Two short auctions side by side: 1S then 2D is no jump, as 2D is the cheapest diamond bid
    // over 1S, while 1S then 3D skips one level and is a single jump.
    QCOMPARE(panel.bid(1)->face().image(), QStringLiteral("fl_1S"));
    QCOMPARE(panel.bid(2)->face().image(), QStringLiteral("fl_2D"));
    QCOMPARE(panel.bid(3)->face().image(), QStringLiteral("fl_1S"));
    QCOMPARE(panel.bid(4)->face().image(), QStringLiteral("fl_3D"));
    QCOMPARE(panel.label(1)->text(), QStringLiteral(": ") + L(QStringLiteral("pasdesaut")));
    QCOMPARE(panel.label(2)->text(), QStringLiteral(": ") + L(QStringLiteral("unsaut")));
    QCOMPARE(panel.puis(2)->text(), L(QStringLiteral("puis")));
    // Another bid gives the same panel.
    panel.updateWithBid(nullptr);
    QCOMPARE(panel.bid(4)->face().image(), QStringLiteral("fl_3D"));
    panel.onClose(); // no handler: nothing
    int closed = 0;
    // Set after the call without a handler, so the count of 1 comes from the click alone.
    panel.setCloseHandler([&] { ++closed; });
    QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
    QCOMPARE(closed, 1);
}

// The warning needs a viewer and an inverted table, and the stored flag overrides both: the last
// two rows differ only in that flag.
void TestPanels::warningShown_data() {
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("silenced");
    QTest::addColumn<bool>("shown");
    QTest::newRow("own game, inverted") << false << true << false << false;
    QTest::newRow("viewer, not inverted") << true << false << false << false;
    QTest::newRow("viewer, inverted") << true << true << false << true;
    QTest::newRow("viewer, inverted, silenced") << true << true << true << false;
}

void TestPanels::warningShown() {
    QFETCH(bool, viewer);
    QFETCH(bool, invert);
    QFETCH(bool, silenced);
    UserDefaults::standard().setBool(QVXInvertNSWarningView::kDontDisplayKey, silenced);
    // QTEST compares the result with the "shown" column of the current row.
    QTEST(QVXInvertNSWarningView::shouldShow(viewer, invert, UserDefaults::standard()), "shown");
    UserDefaults::standard().removeObjectForKey(QVXInvertNSWarningView::kDontDisplayKey);
}

// The order matters: the plain close button is clicked first to prove that it leaves the warning
// enabled, and only then the button that silences it for good.
void TestPanels::warningButtons() {
    QVXInvertNSWarningView warning;
    warning.initialize();
    // Gives the layout its natural size, since mouseClick() without a position aims at the centre
    // of the button.
    warning.resize(warning.sizeHint());
    warning.show();
    QCOMPARE(warning.button1()->title(), L(QStringLiteral("NePlusAfficher")));
    QCOMPARE(warning.button2()->title(), L(QStringLiteral("Close")));
    QCOMPARE(warning.button1()->color(), QVColors::orange());
    QTest::mouseClick(warning.button2(), Qt::LeftButton);
    QCOMPARE(m_shell->calls, QStringList{"closePopup"});
    QVERIFY(QVXInvertNSWarningView::shouldShow(true, true, UserDefaults::standard()));
    QTest::mouseClick(warning.button1(), Qt::LeftButton);
    // Silencing also makes one shell call of its own, on top of the first closePopup.
    QCOMPARE(m_shell->calls.size(), 2);
    QVERIFY(UserDefaults::standard().boolForKey(QVXInvertNSWarningView::kDontDisplayKey));
    QVERIFY(!QVXInvertNSWarningView::shouldShow(true, true, UserDefaults::standard()));
    UserDefaults::standard().removeObjectForKey(QVXInvertNSWarningView::kDontDisplayKey);
}

// Checks the compass by the space the letters take up, not by their labels, because a label can be
// much larger than its text and labels may touch where letters do not.
void TestPanels::warningCompass() {
    QVXInvertNSWarningView warning;
    warning.initialize();
    warning.resize(warning.sizeHint());
    warning.show();
    QVERIFY(QTest::qWaitForWindowExposed(&warning));
    const QList<QLabel*>& letters = warning.seatLetters();
    QCOMPARE(letters.size(), 4);
    QRect glyph[4];
    for (int i = 0; i < 4; ++i) {
        const QLabel* letter = letters[i];
        const QSize text = letter->fontMetrics().size(0, letter->text());
        glyph[i] = QRect(QPoint(), text);
        // geometry() is in the parent's coordinates, so the comparisons below need all four labels
        // to share one parent. Centring each text box on its label also makes the centre checks
        // independent of letter width.
        glyph[i].moveCenter(letter->geometry().center());
    }
    // N, E, S, W: the vertical pair and the horizontal pair cross at one centre.
    QVERIFY(glyph[0].bottom() < glyph[1].top() && glyph[1].bottom() < glyph[2].top());
    // Along the horizontal axis the order is W, N, E, with no overlap between the letters.
    QVERIFY(glyph[3].right() < glyph[0].left() && glyph[0].right() < glyph[1].left());
    QCOMPARE(glyph[0].center().x(), glyph[2].center().x());
    QCOMPARE(glyph[3].center().y(), glyph[1].center().y());
    // As tight across as it is tall, not spread over the popup's width.
    const int across = glyph[1].center().x() - glyph[3].center().x();
    // The width may be at most twice the height: 40 pixels down allows up to 80 across.
    const int down = glyph[2].center().y() - glyph[0].center().y();
    QVERIFY2(across <= 2 * down, qPrintable(QStringLiteral("%1 across, %2 down").arg(across).arg(down)));
}

// With no title, colour, handler or deal set, the popup must still create its embedded view and
// pass on the missing colour.
void TestPanels::popupDefaults() {
    EmbeddedRecorder* recorder = nullptr;
    EmbeddedAuction::setFactory([&] {
        auto made = std::make_unique<EmbeddedRecorder>();
        // Ownership goes to the caller with the returned pointer, so the test keeps a raw one that
        // is usable only while the popup keeps the view.
        recorder = made.get();
        return made;
    });
    QVXPopupBidsSequenceViewController popup;
    popup.show();
    QVERIFY(recorder);
    QCOMPARE(popup.titleLabel()->text(), QString());
    QCOMPARE(popup.titleLabel()->palette().color(QPalette::WindowText), QVColors::textOnBackground());
    QCOMPARE(popup.titleLabel()->font().bold(), true);
    // The recorder began with QColor(1, 2, 3), so the popup has actively cleared it. The target
    // and deal begin empty, so the next two checks only show that nothing was put there.
    QVERIFY(!recorder->color);
    QVERIFY(!recorder->target);
    QVERIFY(!recorder->deal);
}

// Given both a game and a board click handler, the popup passes the board one to the view.
void TestPanels::popupBoardWins() {
    EmbeddedRecorder* recorder = nullptr;
    EmbeddedAuction::setFactory([&] {
        auto made = std::make_unique<EmbeddedRecorder>();
        recorder = made.get();
        return made;
    });
    // Declared before the popup, and so destroyed after it, because both handlers hold a reference
    // to this list.
    QStringList clicks;
    QVXPopupBidsSequenceViewController popup;
    popup.setTxtTitle(QStringLiteral("This table"));
    popup.setTxtColor(QColor(Qt::darkBlue));
    popup.loadGameVC([&](const QVBidPtr&) { clicks << QStringLiteral("game"); });
    popup.loadBoardVC([&](const QVBidPtr&) { clicks << QStringLiteral("board"); });
    auto live = std::make_shared<LiveAuction>();
    popup.loadDeal(live);
    popup.show();
    QCOMPARE(popup.titleLabel()->text(), QStringLiteral("This table"));
    QCOMPARE(*recorder->color, QColor(Qt::darkBlue));
    // Compares pointers, so the view must receive this very object; the conversion gives QCOMPARE
    // the same type on both sides.
    QCOMPARE(recorder->deal, AuctionSourcePtr(live));
    // A null bid will do, as the handlers ignore their argument.
    recorder->target(nullptr);
    QCOMPARE(clicks, QStringList{"board"});
}

// No factory is set here, so the popup falls back to its own grid. Hiding it, without destroying
// it, must release the controller, the deal, the game handler and the grid.
void TestPanels::popupTeardown() {
    auto live = std::make_shared<LiveAuction>();
    QVXPopupBidsSequenceViewController popup;
    popup.loadDeal(live);
    popup.loadGameVC([](const QVBidPtr&) {});
    popup.show();
    // The stand-in grid shows the live auction.
    auto* grid = qobject_cast<BidSequenceViewX*>(popup.sequenceVC()->view());
    QVERIFY(grid);
    QCOMPARE(grid->bids().size(), 2);
    popup.hide();
    QVERIFY(!popup.sequenceVC());
    // The test still holds the auction through "live", so an empty deal means that the popup
    // dropped its own reference.
    QVERIFY(!popup.deal());
    QVERIFY(!popup.hasGameVC());
    // The grid pointer taken above must not be used after hide(); the search through the children
    // shows that it has left the content view.
    QVERIFY(popup.contentView()->findChildren<BidSequenceViewX*>().isEmpty());
}

// Makes pictures for a person to look at and compares no pixels. It is skipped unless
// QV_SCREENSHOT_DIR is set to a non-empty value.
void TestPanels::gallery() {
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    TableExplViewControllerX stop;
    stop.updateWithBid(nullptr);
    stop.setup();
    stop.resize(stop.sizeHint());
    stop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stop));
    test::saveScreenshot(&stop, QStringLiteral("stop_panel"));
    QVXInvertNSWarningView warning;
    warning.initialize();
    warning.resize(warning.sizeHint());
    warning.show();
    QVERIFY(QTest::qWaitForWindowExposed(&warning));
    test::saveScreenshot(&warning, QStringLiteral("invert_warning"));
    QVXPopupBidsSequenceViewController popup;
    popup.setTxtTitle(L(QStringLiteral("thisTableBidSequence")));
    popup.loadDeal(std::make_shared<LiveAuction>());
    popup.resize(popup.sizeHint());
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    test::saveScreenshot(&popup, QStringLiteral("auction_popup"));
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
