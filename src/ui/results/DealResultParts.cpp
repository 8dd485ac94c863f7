/*
 * Builds ready-styled widgets for the deal result screen; nothing is kept between calls. Each
 * builder creates its widget under the given parent, so Qt's parent ownership frees it, and sets
 * the object name by which it can be looked up. The composite builders lay out their inner widgets
 * and hand the changeable ones back through reference parameters, for the caller to fill. Labels
 * and flat backgrounds are passed on to PlainWidgets.
 */
#include "ui/results/DealResultParts.h"

#include "platform/Localization.h"
#include "ui/kit/ModelTableView.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/DealResultCellDelegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qv {

QColor DealResultParts::categoryColour(qint64 category, bool light) {
    // A null pointer means the category has no colour; the fallback is then the same whether or
    // not a light shade was asked for.
    const QColor* colour = UIDefs::colorForCategory(category, light);
    return colour ? *colour : QVColors::darkBlue();
}

QLabel* DealResultParts::plainLabel(QWidget* parent, const QFont& font, const QColor& color,
                                    Qt::Alignment alignment) {
    return PlainWidgets::label(parent, font, color, alignment);
}

void DealResultParts::paintBackground(QWidget* widget, const QColor& color) {
    PlainWidgets::paintBackground(widget, color);
}

QVXRoundedButton* DealResultParts::button(QWidget* parent, const QString& name, const QString& titleKey,
                                          const QColor& color, bool big) {
    auto* button = new QVXRoundedButton(parent);
    button->setObjectName(name);
    button->setTitle(L(titleKey));
    button->setFont(big ? UIDefs::buttonFontBig() : UIDefs::buttonFontSmall());
    button->setColor(color);
    button->setTitleColor(Qt::white);
    button->setCommon(true);
    button->setTextIsCentered(true);
    button->setMinimumHeight(big ? 50 : 40);
    // The button stretches across its layout but not in height, where the minimum of 50 or 40 set
    // above is the floor.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QWidget* DealResultParts::resultBox(QWidget* parent, const QString& name, QLabel*& title,
                                    DealFigureLabel*& result, DealFigureLabel*& rank) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the white fill and rounded corners on the box itself; a bare rule
    // would cascade to the labels inside. The name therefore has to be usable as a style sheet id.
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(name));
    auto* column = new QVBoxLayout(box);
    // No top or side margin, so the title band touches the edges of the box.
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    auto* topBand = new QWidget(box);
    paintBackground(topBand, QVColors::lightBackground());
    auto* bandRow = new QHBoxLayout(topBand);
    bandRow->setContentsMargins(8, 6, 8, 6);
    title = plainLabel(topBand, UIDefs::boldFontOfSize(18), QVColors::textOnBackground(), Qt::AlignCenter);
    bandRow->addWidget(title);
    column->addWidget(topBand);
    auto* figures = new QHBoxLayout;
    figures->setContentsMargins(8, 8, 8, 0);
    result = new DealFigureLabel(box);
    rank = new DealFigureLabel(box);
    result->setTextColor(QVColors::textOnBackground());
    rank->setTextColor(QVColors::textOnBackground());
    auto* sep = new QFrame(box);
    sep->setFixedWidth(1);
    paintBackground(sep, QVColors::lightBackground());
    // Equal stretch on both figures keeps the one-pixel line in the middle, however long either
    // figure is.
    figures->addWidget(result, 1);
    figures->addWidget(sep);
    figures->addWidget(rank, 1);
    column->addLayout(figures, 1);
    return box;
}

QWidget* DealResultParts::block(QWidget* parent, const QString& name, const QString& titleKey,
                                QLabel*& title) {
    auto* block = new QWidget(parent);
    block->setObjectName(name);
    paintBackground(block, Qt::white);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    title = plainLabel(block, UIDefs::boldFontOfSize(16), QVColors::textOnBackground(), Qt::AlignLeft);
    title->setText(L(titleKey));
    column->addWidget(title);
    // The column layout holds only the title so far; the caller adds its content through the
    // block's layout.
    return block;
}

QTextEdit* DealResultParts::textView(QWidget* parent, const QString& name) {
    auto* view = new QTextEdit(parent);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMinimumHeight(70);
    // Replaces the whole set of interaction flags, so text can be selected with the mouse but not
    // with the keyboard.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return view;
}

ModelTableView* DealResultParts::table(QWidget* parent, const QString& name, QAbstractItemModel* model,
                                       int rowHeight) {
    auto* table = new ModelTableView(parent);
    table->setObjectName(name);
    table->setModel(model);
    // Parented to the table so that the delegate is destroyed with it.
    table->setItemDelegate(new DealResultCellDelegate(table));
    table->setRowHeight(rowHeight);
    // Room for five rows plus 30 pixels: a row height of 40 gives 230.
    table->setMinimumHeight(5 * rowHeight + 30);
    table->setFont(UIDefs::fontOfSize(13));
    return table;
}

} // namespace qv
