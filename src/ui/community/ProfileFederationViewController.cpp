/*
 * Builds and fills a profile block with a federation line and a club line. initView makes the
 * widgets, setupBlock sets the title and styles and empties the texts, and updateBlock fills both
 * lines from the player's record, with fallback texts where federation or club is null. The club's
 * second label takes styled text, because a flag picture stands among the words; valueFormat gives
 * that text the look that style() gives the plain labels.
 */
#include "ui/community/ProfileFederationViewController.h"

#include "model/LocaleText.h"
#include "platform/Localization.h"
#include "ui/community/AttributedTextLabel.h"
#include "ui/community/ProfileBlockParts.h"
#include "ui/kit/FederationLogoPicture.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

ProfileFederationViewController::ProfileFederationViewController(QWidget* parent)
    : ProfileBlockViewController(parent) {}

void ProfileFederationViewController::initView() {
    QVBoxLayout* column = ProfileBlockParts::frame(this);
    auto* federation = new QWidget(this);
    const ProfileBlockParts::Line fede = ProfileBlockParts::line(federation, QString());
    // This line gets its own icon label, inserted at index 0 ahead of the texts, because
    // updateBlock swaps its picture between a federation logo and a stock icon.
    m_federationIcon = new QLabel(federation);
    m_federationIcon->setFixedSize(ProfileBlockParts::kIconSide + 8, ProfileBlockParts::kIconSide + 8);
    m_federationIcon->setAlignment(Qt::AlignCenter);
    fede.row->insertWidget(0, m_federationIcon, 0, Qt::AlignVCenter);
    m_federationLabel1 = fede.label1;
    m_federationLabel2 = fede.label2;
    column->addWidget(federation);
    m_separator1 = ProfileBlockParts::separator(this);
    column->addWidget(m_separator1);

    auto* club = new QWidget(this);
    // The second line carries a flag: a styled label.
    m_clubLabel2 = new AttributedTextLabel(club);
    const ProfileBlockParts::Line row = ProfileBlockParts::line(club, QStringLiteral("club"), m_clubLabel2);
    // The same box as the federation icon, so the texts of both lines start at the same distance
    // from the icon's edge.
    row.icon->setFixedSize(ProfileBlockParts::kIconSide + 8, ProfileBlockParts::kIconSide + 8);
    row.icon->setAlignment(Qt::AlignCenter);
    m_clubLabel1 = row.label1;
    column->addWidget(club);
    column->addStretch(1);
}

void ProfileFederationViewController::setupBlock(QVXPlayerProfileViewController* page) {
    ProfileBlockViewController::setupBlock(page);
    ProfileBlockParts::paint(this, {m_separator1});
    if (titleLabel())
        titleLabel()->setText(L(QStringLiteral("federationAndClub")));
    for (QLabel* l : {m_federationLabel1, m_clubLabel1})
        ProfileBlockParts::style(l, blockLineTitleFont());
    // The club's second label is left out here: its font and colour travel with the text through
    // valueFormat.
    ProfileBlockParts::style(m_federationLabel2, blockLineFont());
    for (QLabel* l : {m_federationLabel1, m_clubLabel1, m_federationLabel2})
        l->clear();
    m_clubLabel2->setAttributedText({});
}

void ProfileFederationViewController::updateBlock(const QVQuaPlayerPtr& player) {
    ProfileBlockViewController::updateBlock(player);
    if (!player)
        return;
    if (const FederationPtr& federation = player->federation()) {
        // The logo is drawn at the full side of the icon box set in initView, so the two sizes
        // must change together.
        const qreal side = ProfileBlockParts::kIconSide + 8;
        m_federationIcon->setPixmap(FederationLogoPicture::pixmap(*federation, QSizeF(side, side)));
        // Clearing the name keeps a stale "icon-no-fede" from surviving when a player without a
        // federation is followed by one who has one.
        m_federationIconName.clear();
        // A federation that lacks a name gives an empty line; "not specified" is kept for a
        // missing federation.
        m_federationLabel1->setText(federation->name().value_or(QString()));
        m_federationLabel2->setText(federation->shortName().value_or(QString()));
    } else {
        m_federationIconName = QStringLiteral("icon-no-fede");
        ProfileBlockParts::setIcon(m_federationIcon, m_federationIconName);
        m_federationLabel1->setText(L(QStringLiteral("federation")));
        m_federationLabel2->setText(L(QStringLiteral("not specified")));
    }

    const ClubPtr& club = player->club();
    // Without a club the caption falls back to the generic word, and the return skips the city and
    // country, which are read from the club.
    if (!club) {
        m_clubLabel1->setText(L(QStringLiteral("club")));
        m_clubLabel2->setAttributedText(AttributedText(L(QStringLiteral("not specified")), valueFormat()));
        return;
    }
    m_clubLabel1->setText(club->name().value_or(QString()));
    // For the city "Lyon" and the code "FR" the line reads "Lyon ", the flag, a space, then the
    // country's name. Without a city it starts at the flag.
    AttributedText second;
    const QString city = club->city().value_or(QString());
    if (!city.isEmpty()) {
        second.append(city, valueFormat());
        second.append(QStringLiteral(" "));
    }
    const QString code = club->countryCode().value_or(QString());
    // The code "00" is handled like an empty one: neither flag nor country name is added.
    if (!code.isEmpty() && code != QLatin1String("00")) {
        const QPixmap flag = FlagViewX::imageForCountry(code);
        // A code without a picture can still have a name, so the flag and the name are tested
        // separately.
        if (!flag.isNull())
            second.appendCenteredImage(flag, QSizeF(20, 14));
        if (const auto name = LocaleText::countryName(code)) {
            second.append(QStringLiteral(" "));
            second.append(*name, valueFormat());
        }
    }
    m_clubLabel2->setAttributedText(second);
}

// The format is built anew at each call, so it picks up the font blockLineFont() returns at that
// moment.
QTextCharFormat ProfileFederationViewController::valueFormat() const {
    QTextCharFormat format;
    format.setFont(blockLineFont());
    format.setForeground(QVColors::textOnBackground());
    return format;
}

} // namespace qv
