/*
 * Checks the cells built by TableCells: each must hold its view in a horizontal row with the
 * requested side margins. One table of kinds and margins drives a shared test, with a small helper
 * hiding the different cell types behind plain widgets. Text cells have a further check of format
 * and alignment.
 */
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVXArrowCell.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXAvatarCell.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXFlagCell.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/kit/TableCells.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace qv;

namespace {

// The view a cell is known by, and the view its row lays out.
struct Made {
    // Owns the cell and, through Qt's parent link, the view inside it; known is a plain pointer
    // that is valid only while the cell lives.
    std::unique_ptr<QWidget> cell;
    QWidget* known = nullptr;
};

// Takes ownership of the new cell. The accessor is passed as a member pointer, so cells whose
// accessors differ in name and return type can share this code.
template <typename Cell, typename View> Made madeOf(Cell* cell, View* (Cell::*known)() const) {
    Made made;
    made.known = (cell->*known)();
    made.cell.reset(cell);
    return made;
}

Made make(const QString& kind, int margin) {
    if (kind == u"text")
        return madeOf(TableCells::textCell(Qt::AlignRight, margin), &QVXTextCell::text);
    if (kind == u"avatar")
        return madeOf(TableCells::avatarCell(margin), &QVXAvatarCell::avatar);
    if (kind == u"pseudo")
        return madeOf(TableCells::pseudoCell(margin), &QVXPseudoCell::pseudo);
    if (kind == u"arrow")
        return madeOf(TableCells::arrowCell(margin), &QVXArrowCell::arrow);
    // Every kind not matched above ends here, so a new kind in the data rows needs its own branch.
    return madeOf(TableCells::flagCell(margin), &QVXFlagCell::flag);
}

} // namespace

class TestCellFactories : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insetAndKnownView_data();
    void insetAndKnownView();
    void textIsPlainAndCentredVertically();
};

void TestCellFactories::insetAndKnownView_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("margin");
    for (const char* kind : {"text", "avatar", "pseudo", "arrow", "flag"})
        for (int margin : {6, 8})
            QTest::addRow("%s %d", kind, margin) << QString::fromLatin1(kind) << margin;
}

void TestCellFactories::insetAndKnownView() {
    QFETCH(QString, kind);
    QFETCH(int, margin);
    // The screens' margins differ, and no screen test looks at them.
    const Made made = make(kind, margin);
    // The cast gives null for any other kind of layout, which the next check reports.
    auto* row = qobject_cast<QHBoxLayout*>(made.cell->layout());
    QVERIFY(row);
    QCOMPARE(row->contentsMargins(), QMargins(margin, 0, margin, 0));
    QVERIFY(made.known);
    QCOMPARE(made.known->parentWidget(), made.cell.get());
    QCOMPARE(row->indexOf(made.known), 0);

    made.cell->resize(200, 44);
    made.cell->show();
    // The layout has placed the view once the cell is on screen; its geometry means little before
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(made.cell.get()));
    // The row's inset shows where its view sits.
    QVERIFY(made.known->geometry().left() >= margin);
    // QRect::right() is the last pixel inside, so a 200-wide cell with margin 6 allows at most
    // 193.
    QVERIFY(made.known->geometry().right() <= 200 - margin - 1);
}

void TestCellFactories::textIsPlainAndCentredVertically() {
    std::unique_ptr<QVXTextCell> cell(TableCells::textCell(Qt::AlignLeft, 6));
    QLabel* text = cell->text();
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

QTEST_MAIN(TestCellFactories)
#include "tst_cellfactories.moc"
