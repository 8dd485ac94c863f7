/*
 * Lays out a centred title over three column legends on a white background. The labels come from
 * one helper, which applies the name, font, colour and translation, and a grid then sets the
 * proportions of the columns.
 */
#include "ui/private/QVXPTHeaderLastTournamentCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QGridLayout>
#include <QLabel>

namespace qv {

namespace {

// The key is translated here, and plain text format keeps markup in a translation from being
// interpreted.
QLabel* text(QWidget* parent, const char* name, const QString& key, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    label->setText(L(key));
    return label;
}

} // namespace

QVXPTHeaderLastTournamentCell::QVXPTHeaderLastTournamentCell(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(
          text(this, "titleLabel", QStringLiteral("VosDerniersTournois"), UIDefs::boldFontOfSize(16)))
    , m_lgdTour(text(this, "lgdTour", QStringLiteral("Tournament"), UIDefs::legendFont()))
    , m_lgdResult(text(this, "lgdResult", QStringLiteral("Result"), UIDefs::legendFont()))
    , m_lgdRank(text(this, "lgdRank", QStringLiteral("Rank"), UIDefs::legendFont())) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    m_lgdResult->setAlignment(Qt::AlignCenter);
    m_lgdRank->setAlignment(Qt::AlignCenter);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_titleLabel, 0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(m_lgdTour, 1, 0);
    grid->addWidget(m_lgdResult, 1, 1);
    grid->addWidget(m_lgdRank, 1, 2);
    // The legends stand over the columns of the rows below them.
    grid->setColumnStretch(0, 3);
    // Stretches of 3, 1 and 1 split the width, with 90 as the floor for the narrow columns.
    // Ignoring spacing, a width of 600 leaves 580 after margins, giving 348, 116 and 116; at 400
    // the narrow columns stay at 90 and the first gets 200.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(1, 90);
    grid->setColumnMinimumWidth(2, 90);
}

} // namespace qv
