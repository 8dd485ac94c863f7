/*
 * Builds ready-styled widgets for the live panels. The functions keep no state: each call makes
 * new objects under the given parent, and callers fill in the text, rows and connections. Both
 * label makers go through one styling helper, so a plain label and an eliding one differ only in
 * their class and least width.
 */
#include "ui/live/LivePanelKit.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXSelectionTableRowView.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveTableHeaderView.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* styled(QLabel* l, float size, const QColor& color, bool bold, Qt::Alignment alignment) {
    l->setTextFormat(Qt::PlainText);
    l->setFont(bold ? UIDefs::boldFontOfSize(size) : UIDefs::fontOfSize(size));
    // Vertical centring is added to whatever the caller passes, so AlignLeft alone is enough for a
    // name in a row.
    l->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

} // namespace

QLabel* LivePanelKit::label(QWidget* parent, float size, const QColor& color, bool bold,
                            Qt::Alignment alignment) {
    return styled(new QLabel(parent), size, color, bold, alignment);
}

QLabel* LivePanelKit::nameLabel(QWidget* parent, float size, const QColor& color, bool bold,
                                Qt::Alignment alignment) {
    auto* name = new ElidedLabel(parent);
    // Gives way wholly to the scores beside it.
    name->setLeastWidth(0);
    return styled(name, size, color, bold, alignment);
}

QPushButton* LivePanelKit::stepButton(QWidget* parent, bool forward, const QString& toolTip) {
    constexpr int kSide = 28;
    // 56 by 56 pixels at a ratio of 2, so the painter below works in a square of 28 by 28.
    QPixmap pixmap(QSize(kSide, kSide) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied into the icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QVColors::textOnBackground(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The two chevrons mirror each other about 14, the middle of 28: forward runs from 11 to
        // its tip at 17, back from 17 to 11.
        const qreal x = forward ? 11 : 17;
        const qreal tip = forward ? 17 : 11;
        p.drawPolyline(QPolygonF({QPointF(x, 8), QPointF(tip, 14), QPointF(x, 20)}));
    }
    auto* b = new QPushButton(parent);
    b->setIcon(QIcon(pixmap));
    b->setIconSize(QSize(kSide, kSide));
    b->setFixedSize(kSide + 8, kSide + 4);
    b->setFlat(true);
    // A flat button usually paints no background until it is pressed; the automatic fill makes the
    // light palette colour below visible.
    b->setAutoFillBackground(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(toolTip);
    // The title stays centred when a step button hides.
    QSizePolicy policy = b->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    b->setSizePolicy(policy);
    QPalette palette = b->palette();
    palette.setColor(QPalette::Button, QVColors::lightBackground());
    palette.setColor(QPalette::Window, QVColors::lightBackground());
    b->setPalette(palette);
    return b;
}

QTableWidget* LivePanelKit::table(QWidget* parent, int columns, int rowHeight, LiveTableHeaderView* header) {
    auto* t = new QTableWidget(0, columns, parent);
    // The table takes ownership of the header, so each table needs its own instance.
    if (header)
        t->setHorizontalHeader(header);
    else
        t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(rowHeight);
    t->setShowGrid(false);
    t->setFrameShape(QFrame::NoFrame);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setTabKeyNavigation(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setItemDelegate does not take ownership; having the table as parent is what frees the
    // delegate.
    t->setItemDelegate(new QVXSelectionTableRowView(t));
    QPalette palette = t->palette();
    palette.setColor(QPalette::Base, Qt::white);
    t->setPalette(palette);
    return t;
}

// The new layout is installed on the panel itself, so the panel must not have one already.
QVBoxLayout* LivePanelKit::panelLayout(QWidget* panel) {
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(6);
    return layout;
}

QVXMultilineTextField* LivePanelKit::titleField(QWidget* parent) {
    auto* field = new QVXMultilineTextField(parent);
    field->setTextFormat(Qt::PlainText);
    field->setFont(UIDefs::fontOfSize(16));
    field->setAlignment(Qt::AlignCenter);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    field->setPalette(palette);
    return field;
}

} // namespace qv
