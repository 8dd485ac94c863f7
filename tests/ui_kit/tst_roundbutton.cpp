/*
 * Checks the layout, badge, tag and press handling of a round button, and the padding of the
 * button used for its tag. The badge is a child of the button's parent so that it can reach past
 * the button's edge, which means positions must be converted between the two widgets and the
 * button itself has to pass on its moves, hiding and reparenting. Several tests show the parent
 * first, because visibility is only reported under a shown window.
 */
#include "ui/kit/PaddedButton.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QtTest>

using namespace qv;

class TestRoundButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometry_data();
    void geometry();
    void interspacingStaysAsBuilt();
    void newTag();
    void overhangFollows();
    void press();
    void paddedButton();
};

// The picture's inset is 0.15 of the diameter: 60 gives 9 and 45 gives 6.75.
void TestRoundButton::geometry_data() {
    QTest::addColumn<double>("diameter");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("inset");
    QTest::newRow("60") << 60.0 << 30.0 << 9.0;
    QTest::newRow("45 after construction") << 45.0 << 22.5 << 6.75;
}

void TestRoundButton::geometry() {
    QFETCH(double, diameter);
    QWidget parent;
    auto* b = new QVXHomeRoundButton(&parent);
    b->setGeometry(20, 30, 100, 100);
    b->setRoundWidth(diameter);
    const QRectF circle = b->circleRect();
    // The circle touches the top and is centred across the width of 100, so a diameter of 45
    // starts at x = 27.5.
    QCOMPARE(circle, QRectF(50 - diameter / 2, 0, diameter, diameter));
    QTEST(b->circleRadius(), "radius");
    QFETCH(qreal, inset);
    QCOMPARE(b->pictureRect(), circle.adjusted(inset, inset, -inset, -inset));
    QVXBadgeView* badge = b->rightBadge();
    QCOMPARE(badge->numMax(), qint64(9));
    QCOMPARE(badge->color(), QVColors::red());
    QCOMPARE(badge->size(), QSize(25, 25));
    QCOMPARE(badge->parentWidget(), &parent); // free to reach beyond the control
    // Takes off the button's own position, to compare the badge with the circle in button
    // coordinates.
    const QRectF inParent = QRectF(badge->geometry()).translated(-20, -30);
    // A badge 25 pixels wide has its centre on a half pixel, while its position is a whole number.
    // The added half and the tolerance accept a centre from one pixel short of the target up to
    // the target itself.
    QVERIFY(qAbs(inParent.center().x() + 0.5 - circle.right()) <= 0.5);
    QVERIFY(qAbs(inParent.center().y() + 0.5 - 6) <= 0.5); // a tenth of the first diameter
    QCOMPARE(b->label()->y(), int(circle.bottom()) + 2);
}

void TestRoundButton::interspacingStaysAsBuilt() {
    QVXHomeRoundButton b;
    b.resize(100, 100);
    b.label()->setText(QStringLiteral("Friends"));
    const int y = b.label()->y();
    // A later change of the spacing has no effect on the label, even after the resize forces a new
    // layout. The height still counts the first gap of 2.
    b.setInterspacing(12);
    b.resize(110, 100);
    QCOMPARE(b.label()->y(), y);
    QCOMPARE(b.heightForWidth(100), int(std::ceil(60 + 2 + b.label()->heightForWidth(100) + 8)));
}

void TestRoundButton::newTag() {
    QWidget parent;
    auto* b = new QVXHomeRoundButton(&parent);
    b->resize(100, 100);
    parent.show();
    // Hiding a tag that was never shown must not create one. The first request to show it does,
    // and later ones reuse that same object.
    b->setShowNew(false);
    QVERIFY(!b->newBtn());
    b->setShowNew(true);
    b->setShowNew(true);
    QCOMPARE(parent.findChildren<PaddedButton*>().size(), 1);
    PaddedButton* tag = b->newBtn();
    QVERIFY(tag->isVisible());
    QCOMPARE(tag->height(), 20);
    // QRect::bottom() is the last row inside the rectangle, so the edge is one further.
    QCOMPARE(tag->geometry().bottom() + 1, 60); // on the circle's bottom
    b->setShowNew(false);
    QVERIFY(!tag->isVisible());
    b->setShowNew(true);
    QCOMPARE(b->newBtn(), tag);
    QVERIFY(tag->isVisible());
    QCOMPARE(parent.findChildren<PaddedButton*>().size(), 1);
}

void TestRoundButton::overhangFollows() {
    QWidget parent;
    auto* b = new QVXHomeRoundButton(&parent);
    b->setGeometry(0, 40, 100, 100);
    parent.show();
    const QPoint before = b->rightBadge()->pos();
    b->move(30, 60);
    QCOMPARE(b->rightBadge()->pos(), before + QPoint(30, 20));
    b->hide();
    QVERIFY(!b->rightBadge()->isVisible());
    b->show();
    QVERIFY(b->rightBadge()->isVisible());
    QWidget other;
    // The second window now owns the button and deletes it.
    b->setParent(&other);
    QCOMPARE(b->rightBadge()->parentWidget(), &other);
}

void TestRoundButton::press() {
    QVXHomeRoundButton b;
    b.resize(100, 100);
    QTest::mouseClick(&b, Qt::LeftButton); // no handler: nothing
    int calls = 0;
    // The handler runs on the press, and the release adds no second call.
    b.setHandler([&] { ++calls; });
    QTest::mousePress(&b, Qt::LeftButton);
    QCOMPARE(calls, 1); // at the press
    QTest::mouseRelease(&b, Qt::LeftButton);
    QCOMPARE(calls, 1);
    b.setEnabled(false);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(calls, 1);
}

void TestRoundButton::paddedButton() {
    PaddedButton padded;
    QPushButton plain;
    padded.setText(QStringLiteral("NEW"));
    plain.setText(QStringLiteral("NEW"));
    QCOMPARE(padded.sizeHint(), plain.sizeHint());
    padded.setHorizontalPadding(5);
    padded.setVerticalPadding(3);
    // Each padding is added once to the whole size, not once per side.
    QCOMPARE(padded.sizeHint(), plain.sizeHint() + QSize(5, 3));
}

QTEST_MAIN(TestRoundButton)
#include "tst_roundbutton.moc"
