/*
 * Builds and paints one row of a lesson list, and makes the table that holds such rows. The style
 * given at construction decides which labels exist; the setters for absent labels do nothing, so
 * callers can fill any row alike. A list comes from makeList, its rows from at, and fittingHeight
 * then tells how high a row with wrapped text must be.
 */
#include "ui/lessons/LessonRowCell.h"

#include "lessons/LinHelper.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/lessons/LessonArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kMarkSide = 22;
constexpr int kArrowSide = 16;

// Plain text format makes any markup in a title appear as typed instead of being rendered.
QLabel* text(QWidget* parent, const char* name, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

} // namespace

LessonRowCell::LessonRowCell(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 12, 6);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = text(this, "title", style == Style::Book ? UIDefs::fontOfSize(16) : UIDefs::boldFontOfSize(16));
    // Book titles stay on one line; the others wrap, which makes their row height depend on the
    // width.
    m_title->setWordWrap(style != Style::Book);
    texts->addWidget(m_title);
    if (style == Style::Chapter) {
        m_theme = text(this, "theme", UIDefs::fontOfSize(15));
        m_theme->setWordWrap(true);
        texts->addWidget(m_theme);
    }
    row->addLayout(texts, 1);
    if (style != Style::Book) {
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("status"));
        m_status->setFixedSize(kMarkSide, kMarkSide);
        row->addWidget(m_status, 0, Qt::AlignVCenter);
    }
    m_arrow = new QLabel(this);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setFixedSize(kArrowSide, kArrowSide);
    m_arrow->setPixmap(
        LessonArt::named(QStringLiteral("arrow-forward-grey"), QSizeF(kArrowSide, kArrowSide)));
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    // A book starts unchosen, so its arrow stays hidden until setChosen shows it.
    if (style == Style::Book)
        m_arrow->setVisible(false);
}

QTableWidget* LessonRowCell::makeList(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(0, 1, parent);
    table->setObjectName(QLatin1String(name));
    ListTable::setUp(table);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: white; selection-background-color: "
                                        "transparent; }"));
    return table;
}

LessonRowCell* LessonRowCell::at(QTableWidget* table, int row, Style style) {
    // An existing cell is returned as it is; the style counts only when the cell is first made.
    if (auto* cell = qobject_cast<LessonRowCell*>(table->cellWidget(row, 0)))
        return cell;
    auto* cell = new LessonRowCell(style);
    // The table takes ownership of the cell, so nobody else may delete it.
    table->setCellWidget(row, 0, cell);
    table->setRowHeight(row, kRowHeight);
    return cell;
}

void LessonRowCell::setTitle(const QString& value) {
    m_title->setText(value);
}

void LessonRowCell::setTheme(const std::optional<QString>& value) {
    if (!m_theme)
        return;
    m_theme->setText(value.value_or(QString()));
    // No value and an empty string both hide the label, so the layout leaves no line for it.
    m_theme->setVisible(value && !value->isEmpty());
}

void LessonRowCell::setStatus(qint64 value) {
    if (!m_status)
        return;
    m_statusImage = value == LinHelper::kStatusStarted    ? QStringLiteral("not-finished")
                    : value == LinHelper::kStatusFinished ? QStringLiteral("finished")
                                                          : QString();
    // The empty pixmap clears an earlier mark, while the label keeps its fixed size and the title
    // its width.
    m_status->setPixmap(
        m_statusImage.isEmpty() ? QPixmap() : LessonArt::named(m_statusImage, QSizeF(kMarkSide, kMarkSide)));
}

void LessonRowCell::setChosen(bool chosen) {
    m_chosen = chosen;
    if (m_style == Style::Book)
        m_arrow->setVisible(chosen);
    // The light ground is drawn in paintEvent for every style, so a repaint is needed even where
    // the arrow does not change.
    update();
}

int LessonRowCell::fittingHeight(int width) const {
    // With no wrapping label, as in a book row, the layout reports -1 and the plain row height
    // wins.
    return qMax(kRowHeight, layout()->totalHeightForWidth(width));
}

void LessonRowCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The ground goes first so that the hairline stays visible on a chosen row; the line starts at
    // 16, the left margin of the title.
    if (m_chosen)
        p.fillRect(rect(), QVColors::lightBackground());
    // A hairline between rows.
    p.fillRect(QRect(16, height() - 1, width() - 16, 1), QVColors::outlineGrey());
}

} // namespace qv
