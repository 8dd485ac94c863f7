/*
 * Fills a profile block with two badge-and-text lines, one for the player's current series and one
 * for the best reached, and a button that opens the history popup. initView creates the widgets
 * without texts, setupBlock gives them their localized titles, fonts and colours, and updateBlock
 * puts in the values of one player. onHistory asks for the player again when the button is
 * clicked, so the history is not kept in a member here.
 */
#include "ui/community/ProfileSeriesViewController.h"

#include "community/ProfileBlockTexts.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "ui/community/ProfileBlockParts.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/CornerRadius.h"
#include "ui/kit/FederationCellFont.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXSerieView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SeriesHistorySetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Both badges get the same square, eight pixels larger than the common icon side, so that the
// texts beside them line up.
QVXSerieView* badge(QWidget* parent) {
    auto* view = new QVXSerieView(parent);
    view->setFixedSize(ProfileBlockParts::kIconSide + 8, ProfileBlockParts::kIconSide + 8);
    return view;
}

} // namespace

ProfileSeriesViewController::ProfileSeriesViewController(QWidget* parent)
    : ProfileBlockViewController(parent) {}

void ProfileSeriesViewController::initView() {
    QVBoxLayout* column = ProfileBlockParts::frame(this);
    auto* current = new QWidget(this);
    const ProfileBlockParts::Line now = ProfileBlockParts::line(current, QString());
    m_currentResultIcon = badge(current);
    // Index 0 puts the badge ahead of whatever line() has already placed in the row.
    now.row->insertWidget(0, m_currentResultIcon, 0, Qt::AlignVCenter);
    m_currentResultLabel1 = now.label1;
    m_currentResultLabel2 = now.label2;
    column->addWidget(current);
    m_separator1 = ProfileBlockParts::separator(this);
    column->addWidget(m_separator1);

    auto* best = new QWidget(this);
    const ProfileBlockParts::Line top = ProfileBlockParts::line(best, QString());
    m_bestResultIcon = badge(best);
    top.row->insertWidget(0, m_bestResultIcon, 0, Qt::AlignVCenter);
    m_bestResultLabel1 = top.label1;
    m_bestResultLabel2 = top.label2;
    column->addWidget(best);

    m_historyBtn = new QPushButton(this);
    m_historyBtn->setCursor(Qt::PointingHandCursor);
    m_historyBtn->setMinimumHeight(30);
    // Stays hidden until updateBlock finds a history with entries.
    m_historyBtn->hide();
    connect(m_historyBtn, &QPushButton::clicked, this, &ProfileSeriesViewController::onHistory);
    column->addWidget(m_historyBtn, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void ProfileSeriesViewController::setupBlock(QVXPlayerProfileViewController* page) {
    ProfileBlockViewController::setupBlock(page);
    ProfileBlockParts::paint(this, {m_separator1});
    if (titleLabel())
        titleLabel()->setText(L(QStringLiteral("Serie")));
    for (QLabel* l : {m_currentResultLabel1, m_bestResultLabel1})
        ProfileBlockParts::style(l, blockLineTitleFont());
    // The value labels are emptied as well as styled, so no earlier player's text stays in them
    // until updateBlock runs.
    for (QLabel* l : {m_currentResultLabel2, m_bestResultLabel2}) {
        ProfileBlockParts::style(l, blockLineFont());
        l->clear();
    }
    m_currentResultLabel1->setText(L(QStringLiteral("actually")));
    m_bestResultLabel1->setText(L(QStringLiteral("bestResult")));

    m_historyBtn->setText(L(QStringLiteral("seeHistory")));
    m_historyBtn->setFont(federationCellFont());
    m_historyBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background-color: %1; border: none;"
                       " border-radius: %2px; padding: 4px 16px; }")
            .arg(QVColors::buttonGrey().name())
            .arg(int(defaultCornerRadius)));
}

void ProfileSeriesViewController::updateBlock(const QVQuaPlayerPtr& player) {
    ProfileBlockViewController::updateBlock(player);
    // A null player leaves the icons, texts and button as they were.
    if (!player)
        return;
    const SeriesStatusPtr& status = player->serieStatus();
    // Covers both a missing status and a status without a series, because serie() is dereferenced
    // below wherever this is true.
    const bool hasSerie = status && status->serie();
    if (hasSerie)
        m_currentResultIcon->displaySerie(*status->serie());
    else
        m_currentResultIcon->setPixmap(QPixmap());
    m_currentResultLabel2->setText(
        ProfileBlockTexts::currentSerieText(status.get(), &QVXPlayerProfileViewController::rankText));

    // A missing best series and an empty one are treated alike. The badge then falls back to the
    // current series, and to an empty picture if there is none either. The text below is still
    // made from serieBest() itself, not from that fallback.
    const QString best = player->serieBest().value_or(QString());
    if (!best.isEmpty()) {
        m_bestResultIcon->displaySerie(best);
        m_bestResultIcon->show();
    } else if (hasSerie) {
        m_bestResultIcon->displaySerie(*status->serie());
    } else {
        m_bestResultIcon->setPixmap(QPixmap());
    }
    m_bestResultLabel2->setText(
        ProfileBlockTexts::bestSerieText(player->serieBest(), formatOrdinal(player->serieBestRank())));
    m_historyBtn->setVisible(status && !status->history().isEmpty());
}

// With no player or no status the popup is still requested, with the history a new
// SeriesHistorySetup holds. If the factory returns null, nothing opens.
void ProfileSeriesViewController::onHistory() {
    SeriesHistorySetup setup;
    if (player() && player()->serieStatus())
        setup.history = player()->serieStatus()->history();
    if (QVXViewController* popup =
            ScreenFactory::create(QStringLiteral("QVXSeriesHistoryViewController"), setup))
        QVXMainWindowController::wController().showPopup(popup);
}

} // namespace qv
