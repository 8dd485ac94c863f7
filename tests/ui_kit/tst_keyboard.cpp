#include "Screenshot.h"

#include "ui/kit/ModelTableView.h"
#include "ui/kit/QVXRoundedButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// The kit as a keyboard user meets it: Tab reaches the buttons, shows where the focus is and
// leaves a list without opening its rows; a click never takes the focus from the field typed in.
class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buttonReachedAndPressed_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void buttonReachedAndPressed() {
        QFETCH(int, key);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        auto* button = new QVXRoundedButton(&window);
        button->setTitle(QStringLiteral("Send"));
        button->setFixedHeight(40);
        int presses = 0;
        button->setClickHandler([&presses](QVXRoundedButton*) { ++presses; });
        layout->addWidget(field);
        layout->addWidget(button);
        window.resize(300, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        // A click presses it and leaves the focus in the field.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(presses, 1);
        QVERIFY(field->hasFocus());
        const QImage unfocused = button->grab().toImage();

        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        // The ring shows it.
        QVERIFY(button->grab().toImage() != unfocused);
        saveScreenshot(&window, QStringLiteral("kit_button_focus"));
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(presses, 2);
        button->setEnabled(false);
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(presses, 2);
    }

    // Tab in a list goes on to the next widget: the current row and the selection stay.
    void tabLeavesAList() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new ModelTableView(&window);
        QStandardItemModel model(3, 1);
        for (int row = 0; row < 3; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        list->setModel(&model);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        auto* after = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->setCurrentIndex(model.index(0, 0));
        int changes = 0;
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [&changes] { ++changes; });
        QTest::keyClick(list, Qt::Key_Tab);
        QTRY_VERIFY(after->hasFocus());
        QCOMPARE(changes, 0);
        QCOMPARE(list->currentIndex().row(), 0);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
