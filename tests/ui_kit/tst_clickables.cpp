/*
 * Sends mouse clicks to the clickable widgets and checks both the handler calls and what the
 * widget shows afterwards. The remaining tests cover underlining, where one widget changes its
 * font and another paints a line, and opening and closing a combo box's list. Tests that depend on
 * timers or popups wait for the expected state instead of reading it at once.
 */
#include "ui/kit/ComboBoxExtensions.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/QVXClickLabel.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/QVXClickableTextView.h"
#include "ui/kit/UnderlinedLabel.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QtTest>

using namespace qv;

class TestClickables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkToggle();
    void flashEndsAfterLastClick();
    void underlineStays();
    void clickLabel();
    void underlinedLabel();
    void comboExpanded();
    void textViewPress();
};

void TestClickables::checkToggle() {
    QVXCheckToggleButton toggle;
    toggle.resize(24, 24);
    // Pixmaps have no equality operator, so the pictures are compared as images.
    QCOMPARE(toggle.shownImage().toImage(), ImageRegistry::named(QStringLiteral("radio-off")).toImage());
    QList<bool> seen;
    // The handler reads the state back from the toggle, which shows that the state has changed
    // before the call.
    toggle.setHandler([&](QVXCheckToggleButton* t) { seen.append(t->isOn()); });
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QCOMPARE(seen, QList<bool>{true});
    QCOMPARE(toggle.shownImage().toImage(), ImageRegistry::named(QStringLiteral("radio_on")).toImage());
    // Setting the initial state changes the toggle without calling the handler, so the count below
    // stays at 1.
    toggle.setInitialState(false);
    toggle.setInitialState(true);
    QCOMPARE(seen.size(), 1);
    QVERIFY(toggle.isOn());
    toggle.setEnabled(false);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(toggle.isOn());
}

void TestClickables::flashEndsAfterLastClick() {
    QVXClickableTextField field;
    field.setText(QStringLiteral("Friends"));
    field.setFlashInterval(100);
    int clicks = 0;
    field.setClickHandler([&](QVXClickableTextField*) { ++clicks; });
    QElapsedTimer clock;
    QTest::mouseClick(&field, Qt::LeftButton);
    QCOMPARE(field.alphaValue(), 0.5);
    // The second click falls about halfway through the 100 ms flash and must start the interval
    // afresh.
    QTest::qWait(50);
    QTest::mouseClick(&field, Qt::LeftButton);
    clock.start();
    QCOMPARE(clicks, 2);
    QTRY_COMPARE_WITH_TIMEOUT(field.alphaValue(), 1.0, 2000);
    // Without a restart the flash would end about 50 ms after the second click. The limit is 95
    // rather than 100 because a coarse Qt timer may fire up to 5% early.
    QVERIFY(clock.elapsed() >= 95); // counted from the second click
    QVERIFY(!field.isFlashing());
}

void TestClickables::underlineStays() {
    QVXClickableTextField field;
    field.setText(QStringLiteral("Team"));
    QVERIFY(!field.font().underline());
    field.setUnderline(true);
    QVERIFY(field.font().underline());
    // Asking for an underline changes the font, not the value of underline(), and withdrawing the
    // request leaves the font underlined.
    QVERIFY(!field.underline());
    field.setUnderline(false);
    QVERIFY(field.font().underline());
}

void TestClickables::clickLabel() {
    QVXClickLabel label;
    label.setText(QStringLiteral("12 players"));
    int calls = 0;
    label.setClickHandler([&] { ++calls; });
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(calls, 1);
}

void TestClickables::underlinedLabel() {
    UnderlinedLabel label;
    label.resize(100, 20);
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    label.setPalette(pal);
    // The line lies two pixels above the bottom of the 20-pixel label and spans its full width.
    QCOMPARE(label.underlineLine(), QLineF(0, 18, 100, 18));
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Empty render flags leave out the window background, so the white fill stays wherever the
    // label paints nothing.
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(50, 18), QColor(Qt::white));
    label.setUnderline(true);
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(50, 18), QColor(Qt::red));
    // A pixel three rows higher stays white, so the line has not spread upwards.
    QCOMPARE(image.pixelColor(50, 15), QColor(Qt::white));
}

void TestClickables::comboExpanded() {
    QComboBox combo;
    combo.addItems({QStringLiteral("English"), QStringLiteral("French")});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QVERIFY(!ComboBoxExtensions::isExpanded(&combo));
    ComboBoxExtensions::setExpanded(&combo, true);
    // The popup may need some turns of the event loop to open or close, so the state is polled.
    QTRY_VERIFY(ComboBoxExtensions::isExpanded(&combo));
    ComboBoxExtensions::setExpanded(&combo, false);
    QTRY_VERIFY(!ComboBoxExtensions::isExpanded(&combo));
}

// One test body follows the moc include; this works because moc needs only its declaration in the
// class.
QTEST_MAIN(TestClickables)
#include "tst_clickables.moc"

// The view's own press handling (here: placing the cursor) has run when the handler is called,
// once per press; without a handler it is a plain text view.
void TestClickables::textViewPress() {
    QVXClickableTextView view;
    view.setPlainText(QStringLiteral("first line\nsecond line"));
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // cursorRect() answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the view itself.
    const QPoint second = view.cursorRect(QTextCursor(view.document()->findBlockByNumber(1))).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(view.textCursor().blockNumber(), 1);

    QList<int> blocksAtCall;
    // Records the cursor's block at the moment of the call. The cursor starts in block 1, so a
    // recorded 0 after clicking the first line proves that it moved before the handler ran.
    view.setClickHandler([&] { blocksAtCall.append(view.textCursor().blockNumber()); });
    const QPoint first = view.cursorRect(QTextCursor(view.document()->firstBlock())).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(blocksAtCall, QList<int>{0});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(blocksAtCall, (QList<int>{0, 1}));
}
