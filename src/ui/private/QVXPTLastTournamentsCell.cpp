/*
 * Lays out one row for a played private tournament and fills it from an archive record. The
 * constructor builds the labels, the badge and their grid once; setupWithArchive then rewrites the
 * text or number of each, so the same row can be given another archive later.
 */
#include "ui/private/QVXPTLastTournamentsCell.h"

#include "platform/Clock.h"
#include "private/PrivateTournamentTexts.h"
#include "ui/kit/AttributedLabel.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace qv {

namespace {

// Plain text keeps a name that contains markup characters as typed. Pass false for coloured when
// the caller sets its own colour, as the constructor does for the date.
template <typename Label = QLabel>
Label* text(QWidget* parent, const char* name, const QFont& font, bool coloured) {
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (coloured)
        ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

} // namespace

QVXPTLastTournamentsCell::QVXPTLastTournamentsCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_date(text(this, "date", UIDefs::fontOfSize(12), false))
    // A name longer than its column ends in an ellipsis instead of being cut through a letter.
    , m_name(text<ElidedLabel>(this, "name", UIDefs::boldFontOfSize(16), true))
    , m_result(new AttributedLabel(this))
    , m_rank(text(this, "rank", UIDefs::fontOfSize(16), true))
    , m_badge(new QVXBadgeView(this)) {
    setSeparatorColor(QVColors::outlineGrey());
    ViewUtils::setPaletteColor(m_date, QPalette::WindowText, QVColors::outlineGrey().darker(160));
    m_result->setObjectName(QStringLiteral("result"));
    m_rank->setAlignment(Qt::AlignCenter);
    m_name->setMinimumWidth(60);
    m_badge->setObjectName(QStringLiteral("badge"));
    m_badge->setNumMax(9);
    m_badge->setColor(QVColors::red());
    m_badge->setFontSize(16);
    m_badge->setFixedSize(25, 25);

    // Date and name share the left column, while result and rank span both rows and so sit centred
    // beside them. At a width of 600, margins and gaps leave 564, which the 3:1:1 stretches split
    // into about 338, 113 and 113; the minimum of 90 protects the two right columns in narrow
    // rows.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 3, 10, 3);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    // The badge follows the name, as in the rows of the player's own tournaments.
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(5);
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_badge);
    nameRow->addStretch(1);
    grid->addWidget(m_date, 0, 0);
    grid->addLayout(nameRow, 1, 0);
    grid->addWidget(m_result, 0, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(m_rank, 0, 2, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(1, 90);
    grid->setColumnMinimumWidth(2, 90);
}

void QVXPTLastTournamentsCell::setupWithArchive(const TournamentArchive& archive) {
    m_name->setText(archive.name().value_or(QString()));
    // The result is attributed text, so its colour and font travel in this format instead of being
    // set on the label as for the others.
    QTextCharFormat format;
    format.setForeground(QVColors::textOnBackground());
    format.setFont(UIDefs::fontOfSize(16));
    m_result->setText(QVXHelper::attrStringForResult(archive.result(), archive.resultType(), format, 1.0f));
    m_rank->setText(PrivateTournamentTexts::archiveRankText(archive));
    m_date->setText(PrivateTournamentTexts::archiveDateText(archive.date(), Clock::now()));
    m_badge->setNumber(archive.nbUnreadMessages());
}

} // namespace qv
