/*
 * Checks the ring a container view shows round the field inside it, the handlers that run when a
 * field is given focus, and two label cells that centre their text. The ring is 3 wide and blue
 * while the field has focus, 1 wide and grey otherwise. The focus tests first show the window and
 * wait until it is active, because Qt delivers focus only to an active window. The drawing tests
 * render single widgets and look at where they left ink.
 */
#include "ui/kit/FocusRingComboBox.h"
#include "ui/kit/FocusRingSecureTextfield.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/FocusRingView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/VerticalCenterTextFieldCell.h"
#include "ui/kit/VerticalCenteredTextFieldCell.h"

#include <QtTest>

using namespace qv;

namespace {

// Makes a field as a child of the container, which therefore owns it. A margin of 6 is left on
// each side, 200 − 12 = 188 by 40 − 12 = 28, so the 3-wide ring has room outside the field.
template <typename Field> Field* fieldIn(FocusRingView* container) {
    container->resize(200, 40);
    auto* field = new Field(container);
    field->setGeometry(6, 6, 188, 28);
    return field;
}

// Ink bounds of what the widget paints on a transparent image.
QRect inkBounds(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The window background is left out here, as it would cover the transparent image and count as
    // ink.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    // If nothing was painted this is still the null rectangle, which callers detect with isValid
    // or isEmpty.
    return ink;
}

} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringFollowsFocus();
    void hiddenAndStrayFields();
    void marginClick();
    void handlerRunsOnFocus();
    void textView();
    void centeredCell_data();
    void centeredCell();
    void centeredCellDrawing();
    void verticallyCenteredCell();
    void interfaceFont();
    void comboLeavesTheBorderToItsContainer();
};

void TestFocusRing::ringFollowsFocus() {
    QWidget window;
    window.resize(300, 200);
    auto* first = new FocusRingView(&window);
    auto* second = new FocusRingView(&window);
    auto* third = new FocusRingView(&window);
    auto* fourth = new FocusRingView(&window);
    second->move(0, 50);
    third->move(0, 100);
    fourth->move(0, 150);
    auto* a = fieldIn<FocusRingTextfield>(first);
    auto* b = fieldIn<FocusRingSecureTextfield>(second);
    auto* c = fieldIn<FocusRingComboBox>(third);
    c->setEditable(true);
    auto* d = fieldIn<FocusRingTextView>(fourth);
    // Before the window is shown the container has no border at all, not even the grey one.
    QVERIFY(!first->hasBorder());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const QList<std::pair<QWidget*, FocusRingView*>> pairs{{a, first}, {b, second}, {c, third}, {d, fourth}};
    // Gives focus to each field in turn and checks all four containers, so a ring left behind on
    // an earlier field is caught too.
    for (const auto& [field, container] : pairs) {
        field->setFocus();
        for (const auto& [other, otherContainer] : pairs) {
            if (other == field) {
                // The width is polled because the ring may change only once events have been
                // processed. The colour is read after the width has settled.
                QTRY_COMPARE(otherContainer->shownBorderWidth(), 3.0);
                QCOMPARE(otherContainer->shownBorderColor(), QVColors::BlueFocus());
            } else {
                QTRY_COMPARE(otherContainer->shownBorderWidth(), 1.0);
                QCOMPARE(otherContainer->shownBorderColor(), QVColors::outlineGrey());
            }
        }
    }
    // The text view gives its ring up as it resigns, before any redraw.
    a->setFocus();
    // A plain QCOMPARE on purpose: a polling check would give the event loop time and so hide a
    // late change.
    QCOMPARE(fourth->shownBorderWidth(), 1.0);

    // The ring is drawn over the field, inside the container's edge.
    QTRY_COMPARE(first->shownBorderWidth(), 3.0);
    const QImage shot = window.grab().toImage();
    // The first container starts at (0, 0), so x = 2 is the innermost column of its 3-wide ring.
    // The second starts at y = 50, and (0, 70) lies on its 1-wide grey edge.
    QCOMPARE(shot.pixel(2, 20), QVColors::BlueFocus().rgb());
    QCOMPARE(shot.pixel(0, 70), QVColors::outlineGrey().rgb());
}

void TestFocusRing::hiddenAndStrayFields() {
    QWidget window;
    window.resize(300, 200);
    auto* container = new FocusRingView(&window);
    auto* hidden = fieldIn<FocusRingTextfield>(container);
    auto* plain = new QWidget(&window);
    plain->setGeometry(0, 100, 200, 40);
    // The parent is an ordinary widget and no ring container. The field's handler must run all the
    // same.
    auto* stray = new FocusRingTextfield(plain);
    int handled = 0;
    stray->setFirstResponderHandler([&](FocusRingTextfield*) { ++handled; });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    hidden->setFocus();
    QTRY_COMPARE(container->shownBorderWidth(), 3.0);
    hidden->hide();
    stray->setFocus();
    QCOMPARE(handled, 1);
    // Gives a delayed ring update time to happen. The container of the hidden field must still
    // show the wide ring, though focus is now elsewhere.
    QTest::qWait(50);
    QCOMPARE(container->shownBorderWidth(), 3.0);
}

void TestFocusRing::marginClick() {
    QWidget window;
    window.resize(300, 200);
    auto* container = new FocusRingView(&window);
    container->resize(300, 120);
    QStringList calls;
    auto* one = new FocusRingTextfield(container);
    one->setGeometry(10, 10, 280, 25);
    one->setFirstResponderHandler([&](FocusRingTextfield*) { calls << QStringLiteral("one"); });
    auto* inert = new FocusRingTextfield(container);
    inert->setGeometry(10, 40, 280, 25);
    inert->setReadOnly(true);
    inert->setFocusPolicy(Qt::NoFocus);
    inert->setFirstResponderHandler([&](FocusRingTextfield*) { calls << QStringLiteral("inert"); });
    auto* combo = new FocusRingComboBox(container);
    combo->setGeometry(10, 70, 280, 25);
    combo->setFirstResponderHandler([&](FocusRingComboBox*) { calls << QStringLiteral("combo"); });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Activating the window may already have focused a field and run its handler; only the click
    // below is to count.
    calls.clear();
    // (3, 3) lies in the margin, as the fields start at (10, 10). The container passes the click
    // on to each field that takes focus, in order, and the inert one is skipped. The last one, the
    // combo box, keeps the focus.
    QTest::mouseClick(container, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(calls, (QStringList{QStringLiteral("one"), QStringLiteral("combo")}));
    QCOMPARE(window.focusWidget(), combo);
}

void TestFocusRing::handlerRunsOnFocus() {
    QWidget window;
    window.resize(300, 100);
    auto* container = new FocusRingView(&window);
    auto* field = fieldIn<FocusRingTextfield>(container);
    auto* other = new FocusRingTextfield(&window);
    other->setGeometry(0, 50, 100, 25);
    int handled = 0;
    field->setFirstResponderHandler([&](FocusRingTextfield* f) {
        QCOMPARE(f, field);
        ++handled;
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    // Focus has just moved away from the field, so the click brings a real focus change, and calls
    // made before it are not counted.
    handled = 0;
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(handled, 1);
    // The field already has focus here, and the handler still runs once more.
    QVERIFY(field->becomeFirstResponder());
    QCOMPARE(handled, 2);
    // Refused focus still runs the handler.
    field->setEnabled(false);
    QVERIFY(!field->becomeFirstResponder());
    QCOMPARE(handled, 3);
}

void TestFocusRing::textView() {
    // Centred both ways: (200 − 80) / 2 = 60 and (100 − 20) / 2 = 40.
    QCOMPARE(FocusRingTextView::placeholderRect(QSizeF(200, 100), QSizeF(80, 20)), QRectF(60, 40, 80, 20));

    FocusRingTextView view;
    view.setFrameShape(QFrame::NoFrame);
    view.resize(300, 120);
    view.setPlaceholder(QStringLiteral("Write to your partner"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto inkInMiddle = [&] {
        const QImage image = view.grab().toImage();
        int ink = 0;
        // This band lies round the middle of the 300 × 120 view, where the placeholder is centred.
        // The short typed text starts at the top left, outside it.
        for (int y = 50; y < 70; ++y)
            for (int x = 60; x < 240; ++x)
                ink += QColor(image.pixel(x, y)) == QColor(Qt::white) ? 0 : 1;
        return ink;
    };
    QVERIFY(inkInMiddle() > 0);
    // Spaces, tabs and line breaks alone count as empty, so the placeholder stays. A single letter
    // is enough to remove it.
    view.setPlainText(QStringLiteral("  \n \t\n "));
    QVERIFY(inkInMiddle() > 0);
    view.setPlainText(QStringLiteral("x"));
    QCOMPARE(inkInMiddle(), 0);
    view.clear();
    view.setPlaceholder(QString());
    QCOMPARE(inkInMiddle(), 0);
}

void TestFocusRing::centeredCell_data() {
    QTest::addColumn<QSizeF>("frame");
    QTest::addColumn<QSizeF>("text");
    QTest::addColumn<QRectF>("expected");
    // Half the free space goes on each side: (100 − 60) / 2 = 20 and (40 − 17) / 2 = 11.5.
    QTest::newRow("smaller") << QSizeF(100, 40) << QSizeF(60, 17) << QRectF(20, 11.5, 60, 17);
    // With text wider than the frame the same formula goes negative, (100 − 140) / 2 = −20, and is
    // not clamped to 0.
    QTest::newRow("wider: overflows on both sides")
        << QSizeF(100, 40) << QSizeF(140, 17) << QRectF(-20, 11.5, 140, 17);
    QTest::newRow("empty") << QSizeF(100, 40) << QSizeF(0, 0) << QRectF(50, 20, 0, 0);
}

void TestFocusRing::centeredCell() {
    QFETCH(QSizeF, frame);
    QFETCH(QSizeF, text);
    QFETCH(QRectF, expected);
    QCOMPARE(VerticalCenterTextFieldCell::centeredTextRect(frame, text), expected);
}

void TestFocusRing::centeredCellDrawing() {
    // This cell centres its text whatever alignment it is given: for all three the ink must sit
    // round x = 100 of 200.
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        VerticalCenterTextFieldCell cell(QStringLiteral("MMMM"));
        cell.setAlignment(alignment | Qt::AlignTop);
        cell.resize(200, 60);
        cell.setAutoFillBackground(false);
        const QRect ink = inkBounds(&cell);
        QVERIFY(ink.isValid());
        QVERIFY2(std::abs(ink.center().x() - 100) <= 2, qPrintable(QString::number(ink.center().x())));
        QVERIFY2(std::abs(ink.center().y() - 30) <= 3, qPrintable(QString::number(ink.center().y())));
    }
    VerticalCenterTextFieldCell empty;
    empty.resize(100, 30);
    QVERIFY(!inkBounds(&empty).isValid());
}

void TestFocusRing::verticallyCenteredCell() {
    // A 17-high line in a 40-high cell starts 11.5 lower and keeps its alignment across.
    QCOMPARE(
        VerticalCenteredTextFieldCell::centeredTitleRect(QRectF(0, 0, 120, 40), QRectF(2, 0, 116, 40), 17),
        QRectF(2, 11.5, 116, 28.5));
    // Unlike the cell above, this one centres only vertically, so left-aligned ink has to begin
    // near the left edge.
    VerticalCenteredTextFieldCell cell(QStringLiteral("MMMM"));
    cell.setAlignment(Qt::AlignLeft);
    cell.resize(200, 60);
    const QRect ink = inkBounds(&cell);
    QVERIFY(ink.left() < 10);
    QVERIFY2(std::abs(ink.center().y() - 30) <= 3, qPrintable(QString::number(ink.center().y())));
}

// Set with the application object, before any widget: no test calls for it.
void TestFocusRing::interfaceFont() {
    QCOMPARE(QApplication::font().family(), UIDefs::familyName());
    QCOMPARE(QApplication::font().pixelSize(), 13);
    FocusRingView container;
    auto* field = fieldIn<FocusRingTextfield>(&container);
    auto* combo = new FocusRingComboBox(&container);
    // QFontInfo reports the font actually found, whereas the family of a QFont is only the one
    // asked for. A font that failed to load would show up here.
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(combo)})
        QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("Inter"));
}

void TestFocusRing::comboLeavesTheBorderToItsContainer() {
    FocusRingView container;
    auto* combo = fieldIn<FocusRingComboBox>(&container);
    combo->addItem(QStringLiteral("France"));
    const QRect ink = inkBounds(combo);
    QVERIFY(!ink.isEmpty()); // the label and the arrow
    // right() and bottom() are the last pixels inside, hence the − 1. At 188 wide the outermost
    // column is 187, and the ink has to end before it.
    QVERIFY2(ink.left() > 0 && ink.top() > 0 && ink.right() < combo->width() - 1 &&
                 ink.bottom() < combo->height() - 1,
             "the combo box draws a frame of its own");
    // Alone it is an ordinary combo box.
    QWidget plain;
    // With an ordinary parent the combo box draws its own frame, so the ink reaches all four
    // edges.
    auto* alone = new FocusRingComboBox(&plain);
    alone->resize(188, 28);
    QCOMPARE(inkBounds(alone), alone->rect());
}

QTEST_MAIN(TestFocusRing)
#include "tst_focusring.moc"
