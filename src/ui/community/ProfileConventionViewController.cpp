/*
 * Builds and fills a profile block of two lines, one for bidding and one for card play, with a
 * separator between them. initView creates the labels, setupBlock styles them and writes the fixed
 * captions, and updateBlock turns the two profile ids of the player's record into names through
 * the catalogue held by QVCore. The last two use the labels without a null check, so initView has
 * to come first.
 */
#include "ui/community/ProfileConventionViewController.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/community/ProfileBlockParts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

ProfileConventionViewController::ProfileConventionViewController(QWidget* parent)
    : ProfileBlockViewController(parent) {}

void ProfileConventionViewController::initView() {
    QVBoxLayout* column = ProfileBlockParts::frame(this);
    auto* bids = new QWidget(this);
    // line() lays out the given widget and returns its parts. The two labels are kept because
    // setupBlock and updateBlock write to them later.
    const ProfileBlockParts::Line b = ProfileBlockParts::line(bids, QStringLiteral("bids"));
    m_bidsLabel1 = b.label1;
    m_bidsLabel2 = b.label2;
    column->addWidget(bids);
    m_separator1 = ProfileBlockParts::separator(this);
    column->addWidget(m_separator1);
    auto* cards = new QWidget(this);
    const ProfileBlockParts::Line c = ProfileBlockParts::line(cards, QStringLiteral("cards"));
    m_cardsLabel1 = c.label1;
    m_cardsLabel2 = c.label2;
    column->addWidget(cards);
    // The stretch takes the spare height, which keeps the lines together at the top of the block.
    column->addStretch(1);
}

void ProfileConventionViewController::setupBlock(QVXPlayerProfileViewController* page) {
    ProfileBlockViewController::setupBlock(page);
    ProfileBlockParts::paint(this, {m_separator1});
    // The title belongs to the base class and may be absent, hence the test; the line labels come
    // from initView.
    if (titleLabel())
        titleLabel()->setText(L(QStringLiteral("Conventions")));
    for (QLabel* l : {m_bidsLabel1, m_cardsLabel1})
        ProfileBlockParts::style(l, blockLineTitleFont());
    for (QLabel* l : {m_bidsLabel2, m_cardsLabel2}) {
        ProfileBlockParts::style(l, blockLineFont());
        // The values stay blank until updateBlock brings a player.
        l->clear();
    }
    m_bidsLabel1->setText(L(QStringLiteral("Bids")));
    m_cardsLabel1->setText(L(QStringLiteral("JeuDeLaCarte")));
}

void ProfileConventionViewController::updateBlock(const QVQuaPlayerPtr& player) {
    ProfileBlockViewController::updateBlock(player);
    // A null player leaves the names already shown in place, though the base class has been passed
    // the null.
    if (!player)
        return;
    const ConventionManager& catalogue = QVCore::sharedCore().conventions();
    // Bids and cards have separate ids and separate lookups, so an id from one must not go to the
    // other's function.
    m_bidsLabel2->setText(catalogue.getBidsConventionProfileNameWithId(player->conventionProfil()));
    m_cardsLabel2->setText(catalogue.getCardsConventionProfileNameWithId(player->cardsConventionProfil()));
}

} // namespace qv
