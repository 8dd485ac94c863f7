/*
 * Shows a player's membership date, friend and follower counts, and description in one block. The
 * widgets come from initView, setupBlock gives them their fixed titles, fonts and colours and
 * empties the values, and updateBlock writes a player's data into them. Both later steps use the
 * widget pointers without a null check, so initView has to run before either.
 */
#include "ui/community/ProfileInformationsViewController.h"

#include "community/ProfileBlockTexts.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "ui/community/ProfileBlockParts.h"
#include "ui/kit/QVColors.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qv {

ProfileInformationsViewController::ProfileInformationsViewController(QWidget* parent)
    : ProfileBlockViewController(parent) {}

void ProfileInformationsViewController::initView() {
    QVBoxLayout* column = ProfileBlockParts::frame(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // The table holds the addresses of the member pointers, so the loop below can create each
    // label and store it in its member in one go. Row 1, for example, fills m_friendsTitle and
    // m_friendsValue and places them in grid row 1.
    QLabel** lines[3][2] = {{&m_memberSinceTitle, &m_memberSinceValue},
                            {&m_friendsTitle, &m_friendsValue},
                            {&m_followedTitle, &m_followedValue}};
    for (int row = 0; row < 3; ++row) {
        *lines[row][0] = new QLabel(this);
        *lines[row][1] = new QLabel(this);
        grid->addWidget(*lines[row][0], row, 0);
        grid->addWidget(*lines[row][1], row, 1, Qt::AlignRight);
    }
    column->addLayout(grid);
    m_description = new QTextEdit(this);
    m_description->setFrameShape(QFrame::NoFrame);
    m_description->setMinimumHeight(60);
    m_description->setAcceptRichText(false);
    // The stretch of 1 gives the description the spare height of the block, above its minimum of
    // 60.
    column->addWidget(m_description, 1);
}

void ProfileInformationsViewController::setupBlock(QVXPlayerProfileViewController* page) {
    ProfileBlockViewController::setupBlock(page);
    ProfileBlockParts::paint(this, {});
    if (titleLabel())
        titleLabel()->setText(L(QStringLiteral("MoreInfo")));
    for (QLabel* l : {m_memberSinceTitle, m_friendsTitle, m_followedTitle})
        ProfileBlockParts::style(l, blockLineFont());
    for (QLabel* l : {m_memberSinceValue, m_friendsValue, m_followedValue}) {
        ProfileBlockParts::style(l, blockLineTitleFont());
        l->clear();
    }
    m_memberSinceTitle->setText(L(QStringLiteral("memberSince")));
    m_friendsTitle->setText(L(QStringLiteral("friends")));
    m_followedTitle->setText(L(QStringLiteral("followedBy")));

    QPalette palette = m_description->palette();
    palette.setColor(QPalette::Text, QVColors::textOnBackground());
    palette.setColor(QPalette::Base, Qt::white);
    m_description->setPalette(palette);
    m_description->setFont(blockLineFont());
    m_description->clear();
    // defaultTextOption returns a copy, so the changed option has to be set back on the document.
    // Kept there, the centring also applies to text set later by updateBlock.
    QTextOption centred = m_description->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    m_description->document()->setDefaultTextOption(centred);
    m_description->setReadOnly(true);
}

// The counts come from the player record itself and are written before the profile is looked at,
// so they are right even without one. A null player leaves the texts as they are.
void ProfileInformationsViewController::updateBlock(const QVQuaPlayerPtr& player) {
    ProfileBlockViewController::updateBlock(player);
    if (!player)
        return;
    m_friendsValue->setText(formatGroupedInteger(player->numFriends()));
    m_followedValue->setText(formatGroupedInteger(player->numFollowers()));
    const ProfilePtr& profile = player->profile();
    if (!profile) {
        m_description->clear();
        return;
    }
    if (const auto created = profile->accountCreationDate())
        m_memberSinceValue->setText(ProfileBlockTexts::memberSince(*created));
    // A missing description and an empty one are treated alike: both show the
    // noDescriptionForPlayer text. Going in as plain text, any markup in a description appears as
    // typed characters.
    const QString description = profile->playerDescription().value_or(QString());
    m_description->setPlainText(description.isEmpty() ? L(QStringLiteral("noDescriptionForPlayer"))
                                                      : description);
}

} // namespace qv
