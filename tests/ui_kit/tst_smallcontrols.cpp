/*
 * Exercises the small controls of the kit: date picker, multiline field, clickable image, nested
 * scroll view, player pseudo, elided label and series picture. Most tests are tables, whose rows
 * give the settings and the expected result, while the test builds a new control, drives it
 * through its setters or synthetic mouse and wheel events, and reads back its state. Where a
 * result needs layout or the event loop, the test shows the widget and waits. The one thing shared
 * between tests is the installed KitShell, which is taken away again after every row.
 */
#include "FakeSources.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVXClickImageView.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPopupDatePicker.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/QVXSerieView.h"

#include <QCalendarWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;

namespace {

// Midnight UTC of the given day, the form in which the picker's dates are passed in and read back
// here.
QDateTime utc(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// A tall, wide document that both areas can scroll.
QWidget* document(QWidget* parent = nullptr) {
    // Without a parent the widget belongs to no one until QScrollArea::setWidget takes ownership
    // of it.
    auto* w = new QWidget(parent);
    w->setFixedSize(2000, 2000);
    return w;
}

// Sends the event straight to the viewport and returns once it has been handled, so offsets can be
// read right after. The delta is an angle delta, 120 being one notch of a common wheel; negative
// values scroll right or down. The areas start at 0, so a positive delta would move nothing.
void wheel(QWidget* viewport, QPoint delta) {
    QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

// Horizontal and vertical scroll positions; (0, 0) means that the area has not moved.
QPoint offsets(const QAbstractScrollArea& area) {
    return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()};
}

} // namespace

class TestSmallControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this after each test function and each data row, also after a failed one, so a
    // shell installed by one row is not left for the next.
    void cleanup() { KitShell::install(nullptr); }

    void datePickerLimits_data();
    void datePickerLimits();
    void datePickerHandlerOnce();
    void multilineClick_data();
    void multilineClick();
    void multilineWrapWidth();
    void multilineTruncatesLastLine_data();
    void multilineTruncatesLastLine();
    void clickImageView();
    void wheelRouting_data();
    void wheelRouting();
    void wheelReachesTheRightArea_data();
    void wheelReachesTheRightArea();
    void pseudoClick_data();
    void pseudoClick();
    void longPseudoIsElided();
    void elidedLabelTip_data();
    void elidedLabelTip();
    void elidedLabelLeastWidth_data();
    void elidedLabelLeastWidth();
    void captainMark();
    void serieView();
};

// An invalid QDateTime in a row stands for a limit that is not set. The missing maximum is taken
// from a plain QCalendarWidget, so the row follows Qt's own default instead of a fixed date.
void TestSmallControls::datePickerLimits_data() {
    QTest::addColumn<QDateTime>("minDate");
    QTest::addColumn<QDateTime>("maxDate");
    QTest::addColumn<QDate>("expectedMin");
    QTest::addColumn<QDate>("expectedMax");
    QCalendarWidget plain;
    QTest::newRow("no limits: from 1900, no maximum")
        << QDateTime() << QDateTime() << QDate(1900, 1, 1) << plain.maximumDate();
    QTest::newRow("both set") << utc(1950, 6, 1) << utc(2020, 12, 31) << QDate(1950, 6, 1)
                              << QDate(2020, 12, 31);
    // 23:30 one hour east of UTC is still the 1st of March in UTC.
    QTest::newRow("read in UTC") << QDateTime(QDate(2000, 3, 2), QTime(0, 30), QTimeZone(3600)) << QDateTime()
                                 << QDate(2000, 3, 1) << plain.maximumDate();
}

void TestSmallControls::datePickerLimits() {
    QFETCH(QDateTime, minDate);
    QFETCH(QDateTime, maxDate);
    QFETCH(QDate, expectedMin);
    QFETCH(QDate, expectedMax);
    QVXPopupDatePicker popup;
    // Limits are set before the calendar is first asked for.
    if (minDate.isValid())
        popup.setMinDate(minDate);
    if (maxDate.isValid())
        popup.setMaxDate(maxDate);
    QCalendarWidget* picker = popup.datePicker();
    QCOMPARE(picker->minimumDate(), expectedMin);
    QCOMPARE(picker->maximumDate(), expectedMax);
    // 1850 lies before the minimum of every row, so the selection must not end up there.
    picker->setSelectedDate(QDate(1850, 1, 1));
    QVERIFY(picker->selectedDate() >= expectedMin);
}

// The handler hears the first change of date and no later one, while the popup's value goes on
// following the calendar. Merely fetching the calendar, which already shows the preset date, must
// not use up that one call.
void TestSmallControls::datePickerHandlerOnce() {
    QVXPopupDatePicker popup;
    popup.setPickerDateValue(utc(1980, 5, 17));
    popup.setMaxDate(utc(2025, 1, 1));
    QList<QDate> heard;
    popup.setHandler([&heard](QCalendarWidget* picker) { heard << picker->selectedDate(); });
    // Setting up the picker with the shown date is no change.
    QCOMPARE(popup.datePicker()->selectedDate(), QDate(1980, 5, 17));
    QVERIFY(heard.isEmpty());
    // Two different dates, since QCalendarWidget signals nothing when the selected date is set
    // again.
    popup.datePicker()->setSelectedDate(QDate(1981, 2, 3));
    popup.datePicker()->setSelectedDate(QDate(1982, 2, 3));
    QCOMPARE(heard, QList<QDate>{QDate(1981, 2, 3)});
    // The second pick went unheard but still became the value, as midnight UTC of that day.
    QCOMPARE(popup.dateValue(), utc(1982, 2, 3));
}

void TestSmallControls::multilineClick_data() {
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("calls");
    QTest::newRow("link") << true << true << 1;
    QTest::newRow("disabled: a plain field") << true << false << 0;
    QTest::newRow("no handler") << false << true << 0;
}

// A click counts only with a handler on an enabled field. The text looks like markup to show that
// the field keeps it as plain text, with or without a handler.
void TestSmallControls::multilineClick() {
    QFETCH(bool, withHandler);
    QFETCH(bool, enabled);
    QFETCH(int, calls);
    QVXMultilineTextField field;
    field.setText(QStringLiteral("<b>not markup</b>"));
    field.resize(200, 40);
    int count = 0;
    if (withHandler)
        field.setClickHandler([&count] { ++count; });
    field.setEnabled(enabled);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(count, calls);
    QCOMPARE(field.textFormat(), Qt::PlainText);
}

// The layout gives the field its width only once the host is shown, and the wrap width follows as
// the width less 4, hence the wait. After that a narrower width has to ask for more height.
void TestSmallControls::multilineWrapWidth() {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* field = new QVXMultilineTextField;
    field->setText(QStringLiteral("A long description that wraps onto several lines when it is narrow."));
    layout->addWidget(field);
    host.resize(160, 300);
    host.show();
    QTRY_COMPARE(field->preferredMaxLayoutWidth(), field->width() - 4);
    const int narrow = field->heightForWidth(150);
    QVERIFY(narrow > field->heightForWidth(600));
}

// Lines as many as the height holds; a text that goes on ends the last of them with an ellipsis,
// and what shows is the text's beginning.
void TestSmallControls::multilineTruncatesLastLine_data() {
    // A line count of -1 is worked out in the test from the font. "cut" tells whether the last
    // shown line must end with an ellipsis.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    const QString request = QString(QStringLiteral("Shall we play a few deals tonight? ")).repeated(14);
    QTest::newRow("fits") << QStringLiteral("Hello Alice") << QSize(110, 60) << 1 << false;
    QTest::newRow("request of 500 characters") << request.left(500) << QSize(110, 60) << -1 << true;
    QTest::newRow("lines of its own") << QStringLiteral("One\nTwo") << QSize(110, 60) << 2 << false;
    // "Two" is left out for want of height, yet no ellipsis is expected, as "One" fits its own
    // line.
    QTest::newRow("lines of its own, one shown")
        << QStringLiteral("One\nTwo") << QSize(110, 14) << 1 << false;
    QTest::newRow("one long word") << QString(200, QLatin1Char('x')) << QSize(110, 30) << -1 << true;
    // 4 pixels hold no line of this font, but one is shown all the same, cut.
    QTest::newRow("no room") << request << QSize(110, 4) << 1 << true;
}

void TestSmallControls::multilineTruncatesLastLine() {
    QFETCH(QString, text);
    QFETCH(QSize, room);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    QFont font = QApplication::font();
    // A fixed pixel size ties the line height to the row's room, whatever the default font size
    // is.
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    // -1: as many as the height holds.
    if (lines < 0)
        lines = room.height() / metrics.lineSpacing();
    const QStringList shown = QVXMultilineTextField::truncatedLines(text, font, room.width(), room.height());
    QCOMPARE(shown.size(), lines);
    QCOMPARE(shown.last().endsWith(QChar(0x2026)), cut);
    // Rebuilds the beginning of the text from the lines: joined by spaces, and without the
    // ellipsis if there is one.
    QString start = shown.join(QLatin1Char(' '));
    if (cut)
        start.chop(1);
    for (const QString& line : shown)
        QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
    // Simplifying turns line breaks into spaces, so "One\nTwo" matches the joined "One Two". A
    // long word broken over lines gains spaces that the text never had; for that case both sides
    // are also compared without any spaces.
    QVERIFY2(text.simplified().startsWith(start.simplified()) ||
                 text.simplified().remove(u' ').startsWith(start.simplified().remove(u' ')),
             qPrintable(start));

    // The field draws those lines.
    QVXMultilineTextField field;
    field.setFont(font);
    // With no margins the field has exactly the row's room for its text, as the direct call above
    // had.
    field.setContentsMargins(0, 0, 0, 0);
    field.setTruncatesLastVisibleLine(true);
    field.setText(text);
    field.resize(room);
    QCOMPARE(field.shownLines(), shown);
}

// A full click, press and release, must reach the handler once, not twice.
void TestSmallControls::clickImageView() {
    QWidget parent;
    int presses = 0;
    auto* view = new QVXClickImageView(&parent);
    view->setGeometry(0, 0, 40, 40);
    view->setHandler([&presses] { ++presses; });
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(presses, 1);
}

void TestSmallControls::wheelRouting_data() {
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("superX");
    QTest::addColumn<bool>("superY");
    QTest::addColumn<bool>("noHorizontal");
    QTest::addColumn<bool>("noVertical");
    QTest::addColumn<bool>("withSuper");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("route");
    // Routes travel as ints in the table: Self scrolls the view, Super passes the wheel to the
    // enclosing area, Drop does neither.
    const int super = int(QVXScrollView::Route::Super), self = int(QVXScrollView::Route::Self),
              drop = int(QVXScrollView::Route::Drop);
    QTest::newRow("locked goes up") << true << false << false << false << false << true << QPoint(0, -120)
                                    << super;
    // A locked view with no enclosing area keeps the wheel for itself, whereas superX and a
    // missing vertical scroller drop theirs in that case.
    QTest::newRow("locked without super scrolls itself")
        << true << false << false << false << false << false << QPoint(0, -120) << self;
    QTest::newRow("both scrollers: itself")
        << false << false << false << false << false << true << QPoint(-120, 0) << self;
    QTest::newRow("no horizontal: sideways goes up")
        << false << false << false << true << false << true << QPoint(-120, 0) << super;
    QTest::newRow("no horizontal: vertical itself")
        << false << false << false << true << false << true << QPoint(0, -120) << self;
    QTest::newRow("superX: sideways without super dropped")
        << false << true << false << false << false << false << QPoint(-120, 0) << drop;
    // Any sideways part is enough: with superX set, the whole diagonal move goes up, not just its
    // horizontal half.
    QTest::newRow("superX: diagonal goes up")
        << false << true << false << false << false << true << QPoint(-60, -60) << super;
    QTest::newRow("superY: vertical goes up")
        << false << false << true << false << false << true << QPoint(0, -120) << super;
    QTest::newRow("no vertical: sideways itself")
        << false << false << false << false << true << true << QPoint(-120, 0) << self;
    QTest::newRow("no vertical: vertical without super dropped")
        << false << false << false << false << true << false << QPoint(0, -120) << drop;
    // With both set only superX counts, so a purely vertical move stays with the view, where
    // superY alone would send it up.
    QTest::newRow("superX wins over superY")
        << false << true << true << false << false << true << QPoint(0, -120) << self;
}

// Asks the view for its decision only; no event is sent and nothing is shown. The enclosing area
// is declared before the view that gets its address, so it is destroyed after it.
void TestSmallControls::wheelRouting() {
    QFETCH(bool, lock);
    QFETCH(bool, superX);
    QFETCH(bool, superY);
    QFETCH(bool, noHorizontal);
    QFETCH(bool, noVertical);
    QFETCH(bool, withSuper);
    QFETCH(QPoint, delta);
    QFETCH(int, route);
    QScrollArea outer;
    QVXScrollView view;
    view.setLockScroll(lock);
    view.setSuperScrollX(superX);
    view.setSuperScrollY(superY);
    // "No horizontal" is told to the view by nothing but the scroll bar policy.
    if (noHorizontal)
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (noVertical)
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (withSuper)
        view.setSuperScrollView(&outer);
    QCOMPARE(int(view.route(delta.x(), delta.y())), route);
}

// The settled route as seen from outside: exactly one of the two areas moves in each row. The
// inner area has no horizontal scroller, which is why the sideways wheel goes to the outer one.
void TestSmallControls::wheelReachesTheRightArea_data() {
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("outerMoves");
    QTest::addColumn<bool>("innerMoves");
    QTest::newRow("locked: only the enclosing area") << true << QPoint(0, -120) << true << false;
    QTest::newRow("sideways: the enclosing area") << false << QPoint(-120, 0) << true << false;
    QTest::newRow("vertical: the inner area") << false << QPoint(0, -120) << false << true;
}

void TestSmallControls::wheelReachesTheRightArea() {
    QFETCH(bool, lock);
    QFETCH(QPoint, delta);
    QFETCH(bool, outerMoves);
    QFETCH(bool, innerMoves);
    // The inner area sits in a plain widget inside the outer one: Qt's own propagation would not
    // reach the outer area's scroll bars.
    QScrollArea outer;
    auto* page = document();
    auto* inner = new QVXScrollView(page);
    inner->setGeometry(0, 0, 200, 200);
    inner->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both documents are 2000 square, far larger than the areas of 200 and 400, so either area
    // could move and one standing still is a matter of routing. Each area owns its document, and
    // the page owns the inner area, so all go with the outer one.
    inner->setWidget(document());
    inner->setLockScroll(lock);
    inner->setSuperScrollView(&outer);
    outer.setWidget(page);
    outer.resize(400, 400);
    outer.show();
    // The scroll bars get their ranges when the areas are laid out; a wheel sent earlier might
    // find nothing to scroll.
    QVERIFY(QTest::qWaitForWindowExposed(&outer));
    wheel(inner->viewport(), delta);
    // Only whether an area moved is compared, not how far.
    QCOMPARE(offsets(outer) != QPoint(), outerMoves);
    QCOMPARE(offsets(*inner) != QPoint(), innerMoves);
}

// An empty expected string means that the shell was not called at all. An id of -1 stands for no
// player.
void TestSmallControls::pseudoClick_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("player") << qint64(12) << true << "profile 12";
    QTest::newRow("no player") << qint64(-1) << true << "";
    QTest::newRow("not clickable") << qint64(12) << false << "";
}

void TestSmallControls::pseudoClick() {
    QFETCH(qint64, id);
    QFETCH(bool, clickable);
    QFETCH(QString, expected);
    // The test keeps its own handle on the shell to read the recorded calls afterwards.
    auto shell = std::make_shared<test::FakeKitShell>();
    KitShell::install(shell);
    QVXPlayerPseudo pseudo;
    pseudo.setText(QStringLiteral("North"));
    pseudo.resize(100, 20);
    pseudo.setPlayerID(id);
    pseudo.setClickable(clickable);
    QTest::mouseClick(&pseudo, Qt::LeftButton, {}, QPoint(5, 5));
    // All calls are joined, so a second or different call fails the row too.
    QCOMPARE(shell->calls.join(u','), expected);
}

// At its hinted size the pseudo shows whole; at half that width it must end with an ellipsis and
// still fit.
void TestSmallControls::longPseudoIsElided() {
    QVXPlayerPseudo pseudo;
    pseudo.setText(QStringLiteral("LucaRubber74"));
    pseudo.resize(pseudo.sizeHint());
    QCOMPARE(pseudo.shownText(), QStringLiteral("LucaRubber74"));
    pseudo.resize(pseudo.sizeHint().width() / 2, pseudo.sizeHint().height());
    QVERIFY(pseudo.shownText().endsWith(QChar(0x2026)));
    QVERIFY(pseudo.fontMetrics().horizontalAdvance(pseudo.shownText()) <= pseudo.width());
    // Grabbing renders the widget without a window, so the painting of the cut text runs too.
    QVERIFY(!pseudo.grab().isNull());
}

void TestSmallControls::elidedLabelTip_data() {
    QTest::addColumn<bool>("throughQLabel");
    QTest::addColumn<bool>("fits");
    QTest::newRow("fits") << false << true;
    QTest::newRow("cut") << false << false;
    QTest::newRow("fits, set as a plain label") << true << true;
    QTest::newRow("cut, set as a plain label") << true << false;
}

// Whichever way its text is set, a cut text is whole in the tooltip and a whole one has none.
void TestSmallControls::elidedLabelTip() {
    QFETCH(bool, throughQLabel);
    QFETCH(bool, fits);
    // Greek, accents, an apostrophe and an ampersand have to come back unchanged from both the
    // text and the tooltip.
    const QString text = QStringLiteral("Ελλάδα équipe d'été & Co-op 12");
    ElidedLabel label(QStringLiteral("Short"));
    const int whole = label.fontMetrics().horizontalAdvance(text);
    // Measured in the label's own font, so a row fits or is cut whatever font the platform
    // supplies.
    label.resize(fits ? whole + 10 : whole / 2, 30);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // QLabel::setText is not virtual: called through the base, it bypasses any setText of
    // ElidedLabel, and the label has to notice the new text by other means.
    if (throughQLabel)
        static_cast<QLabel&>(label).setText(text);
    else
        label.setText(text);
    // The tooltip may follow only after events have run, so it is waited for.
    QTRY_COMPARE(label.toolTip(), fits ? QString() : text);
    QCOMPARE(label.text(), text);
    QCOMPARE(label.shownText() == text, fits);
    QCOMPARE(label.shownText().endsWith(QChar(0x2026)), !fits);
    QVERIFY(label.fontMetrics().horizontalAdvance(label.shownText()) <= label.contentsRect().width());
    // Widening the label until the text fits must take away the tooltip that a cut row had.
    label.resize(whole + 10, 30);
    QTRY_COMPARE(label.toolTip(), QString());
}

// A least width of -1 leaves the label at its default, while 0 is a real setting. "room" is a
// sample text whose width is the expected minimum.
void TestSmallControls::elidedLabelLeastWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("least");
    // Empty: as much as the whole text needs.
    QTest::addColumn<QString>("room");
    QTest::newRow("long, a letter and the ellipsis")
        << QStringLiteral("A long tournament name") << -1 << QStringLiteral("W…");
    QTest::newRow("long, a set width") << QStringLiteral("A long tournament name") << 0 << QString();
    // An "i" needs less than a wide letter with an ellipsis, so the minimum is its own full width.
    QTest::newRow("short, never more than its text") << QStringLiteral("i") << -1 << QString();
    QTest::newRow("empty") << QString() << -1 << QString();
}

void TestSmallControls::elidedLabelLeastWidth() {
    QFETCH(QString, text);
    QFETCH(int, least);
    QFETCH(QString, room);
    ElidedLabel label(text);
    if (least >= 0)
        label.setLeastWidth(least);
    // The qualified call gets QLabel's own hint, the size for the whole text, as a measure for the
    // elided one.
    const QSize whole = label.QLabel::minimumSizeHint();
    // A set width comes first, then the full width if no sample is given, then the sample's width.
    // For the long name by default that is the width of "W…"; the height stays QLabel's
    // throughout.
    const int expected = least >= 0       ? least
                         : room.isEmpty() ? whole.width()
                                          : label.fontMetrics().horizontalAdvance(room);
    QVERIFY(expected <= whole.width());
    QCOMPARE(label.minimumSizeHint(), QSize(expected, whole.height()));
}

// Follows one pseudo through its states in order, each step building on the last: no mark, marked,
// still marked after switching off, and unmarked by a new text.
void TestSmallControls::captainMark() {
    QVXPlayerPseudo pseudo;
    pseudo.setText(QStringLiteral("<i>Bob</i>"));
    pseudo.setCaptain(false);
    QVERIFY(!pseudo.hasCaptainMark());
    pseudo.setCaptain(true);
    QVERIFY(pseudo.hasCaptainMark());
    // A copy, so the checks below do not depend on what the control holds later.
    const AttributedText marked = *pseudo.attributedText();
    // The pseudo stays plain text after the picture and a space.
    QCOMPARE(marked.text(), QString(QChar::ObjectReplacementCharacter) + QStringLiteral(" <i>Bob</i>"));
    QCOMPARE(marked.attachments().size(), 1);
    QCOMPARE(marked.attachments().first().size, QSizeF(21, 21));
    QVERIFY(marked.attachments().first().centered);
    QVERIFY(!marked.attachments().first().image.isNull());
    // The hint must leave room for the text besides the picture, which alone is 21 wide.
    QVERIFY(pseudo.sizeHint().width() > 21);
    // Off keeps the mark; a new text drops it.
    pseudo.setCaptain(false);
    QVERIFY(pseudo.hasCaptainMark());
    pseudo.setText(QStringLiteral("Bob"));
    QVERIFY(!pseudo.hasCaptainMark());
}

// Pictures are compared by cache key, which is equal when the view holds the dictionary's own
// pixmap and not just one that looks the same.
void TestSmallControls::serieView() {
    const auto& small = BridgeDisplay::seriesImageDictionary();
    const auto& large = BridgeDisplay::largeSeriesImageDictionary();
    // Without pictures there is no code to look up, so the test is skipped instead of failing.
    if (small.isEmpty() || large.isEmpty())
        QSKIP("no series pictures");
    const QString code = small.keys().first();
    QVXSerieView view;
    view.displaySerie(code);
    QCOMPARE(view.pixmap().cacheKey(), small.value(code).cacheKey());
    view.setLargeImage(true);
    // The series is displayed again after the switch; the test does not ask setLargeImage alone to
    // change the picture.
    view.displaySerie(code);
    QCOMPARE(view.pixmap().cacheKey(), large.value(code).cacheKey());
    // An unknown code leaves the last picture standing rather than clearing it.
    view.displaySerie(QStringLiteral("no such series"));
    QCOMPARE(view.pixmap().cacheKey(), large.value(code).cacheKey());
}

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSmallControls)
#include "tst_smallcontrols.moc"
