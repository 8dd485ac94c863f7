/*
 * Checks what one mouse press does to the words in a text view that can show a hint. A text equal
 * to the one given to setDescr is cleared by the press; other text stays, and without setDescr the
 * same words count as ordinary text.
 */
#include "ui/kit/QVXDescrTextView.h"

#include <QtTest>

using namespace qv;

class TestDescrTextView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void press_data();
    void press();
};

void TestDescrTextView::press_data() {
    QTest::addColumn<bool>("hasDescr");
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    const QString hint = QStringLiteral("Describe your team");
    QTest::newRow("no hint") << false << QString() << hint << hint;
    QTest::newRow("showing the hint") << true << hint << hint << "";
    QTest::newRow("one character off") << true << hint << hint + QLatin1Char('.') << hint + QLatin1Char('.');
    QTest::newRow("typed text") << true << hint << "We play on Mondays"
                                << "We play on Mondays";
    QTest::newRow("empty hint, empty view") << true << ""
                                            << ""
                                            << "";
}

void TestDescrTextView::press() {
    QFETCH(bool, hasDescr);
    QFETCH(QString, descr);
    QFETCH(QString, text);
    QVXDescrTextView view;
    view.resize(200, 80);
    if (hasDescr)
        view.setDescr(descr);
    view.setPlainText(text);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTEST(view.toPlainText(), "after");
    // In the hint row the first press has emptied the view. Text set after that must survive
    // another press, as it differs from the hint.
    view.setPlainText(QStringLiteral("typed after"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(view.toPlainText(), QStringLiteral("typed after"));
}

QTEST_MAIN(TestDescrTextView)
#include "tst_descrtextview.moc"
