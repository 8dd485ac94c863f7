/*
 * Lays out one row for a private tournament and fills it from the model: owner, name, settings,
 * counts, and a band telling when it starts or ends. The constructor builds the widgets once;
 * setupWithTournament then refills them for whichever tournament the row is given and keeps it in
 * m_tournament. When the count-down expires, the row runs the same filling again, so the band, its
 * colour and the arrow follow the server clock. A click on the star sends the opposite favourite
 * state to the server, and the row itself changes nothing: on success it hands the result to its
 * view controller.
 */
#include "ui/private/QVXPTTournamentCell.h"

#include "calls/TournamentService.h"
#include "platform/ActivityToken.h"
#include "platform/Clock.h"
#include "private/PTTournamentRows.h"
#include "session/QVCore.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTArt.h"
#include "ui/private/QVXPTSearchViewController.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr qint64 kCategory = 15;

// A leastWidth of 0 leaves the label's own minimum alone. Plain text matters because names and
// pseudos are typed by players: any markup in them shows as typed.
QLabel* textLabel(QWidget* parent, const char* name, const QFont& font, int leastWidth = 0) {
    auto* label = new ElidedLabel(parent);
    if (leastWidth > 0)
        label->setLeastWidth(leastWidth);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

// The start or end of the row. Its text opens and closes with blanks, the first to give way where
// the row is short of room; its letters never do, the name beside it giving way instead.
class RowCountDown : public CountDownLabelX {
public:
    // Short texts keep one width from row to row.
    static constexpr int kLeastWidth = 208;

    using CountDownLabelX::CountDownLabelX;

    // Both hints return the same width, so a layout has no smaller size to squeeze the label to.
    QSize sizeHint() const override { return letters(CountDownLabelX::sizeHint()); }
    QSize minimumSizeHint() const override { return letters(CountDownLabelX::sizeHint()); }

private:
    // Takes the width of the outer blanks off the base hint, then applies the floor. With blanks
    // measuring 8, a hint of 240 gives 232, while 200 gives 192 and is raised to 208. The height
    // passes through unchanged.
    QSize letters(QSize size) const {
        const QFontMetrics metrics(font());
        const int blank = metrics.horizontalAdvance(text()) - metrics.horizontalAdvance(text().trimmed());
        return {std::max(kLeastWidth, size.width() - blank), size.height()};
    }
};

QPixmap playersPictogram() {
    QPixmap pm(QSize(18, 18) * 2);
    // Set before the painter opens, so the shapes below are given in an 18 by 18 space although
    // the pixmap holds 36 by 36 pixels.
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::textOnBackground());
    p.drawEllipse(QRectF(6, 2, 6, 6));
    p.drawRoundedRect(QRectF(3, 9, 12, 8), 4, 4);
    return pm;
}

} // namespace

QVXPTTournamentCell::QVXPTTournamentCell(QWidget* parent)
    : QVXTableViewCell(parent)
    , m_avatar(new QVXAvatarView(this))
    , m_flag(new FlagViewX(this))
    , m_icon(new QLabel(this))
    , m_iconPlayers(new QLabel(this))
    // Its own width when there is room, less (ending in "…") when there is not; the name gives way
    // before its owner, whose pseudo keeps its first letters.
    , m_lblTourName(textLabel(this, "lblTourName", UIDefs::boldFontOfSize(16), 60))
    , m_lblOwnerName(textLabel(this, "lblOwnerName", UIDefs::fontOfSize(16), 90))
    , m_lbl2(textLabel(this, "lbl2", UIDefs::fontOfSize(16)))
    , m_lblStar(textLabel(this, "lblStar", UIDefs::fontOfSize(16)))
    , m_lblPlayers(textLabel(this, "lblPlayers", UIDefs::fontOfSize(16)))
    , m_vLabelBand(new QFrame(this))
    , m_vLabel(new RowCountDown(m_vLabelBand))
    , m_favBtn(new QPushButton(this))
    , m_arrow(new QLabel(this)) {
    setSeparatorLineColor(QVColors::outlineGrey());
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setFixedSize(50, 50);
    m_flag->setObjectName(QStringLiteral("flag"));
    m_flag->setFixedSize(24, 16);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(22, 22);
    m_iconPlayers->setPixmap(playersPictogram());

    m_vLabel->setObjectName(QStringLiteral("vLabel"));
    m_vLabel->setTextFormat(Qt::PlainText);
    m_vLabel->setFont(UIDefs::fontOfSize(14));
    m_vLabel->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(m_vLabel, QPalette::WindowText, Qt::white);
    // Expiry comes back through countDownExpired, which refills the row.
    m_vLabel->setCountDownDelegate(this);
    // The count-down draws no background of its own: a rounded band carries the colour.
    m_vLabelBand->setObjectName(QStringLiteral("vLabelBand"));
    m_vLabelBand->setFixedHeight(26);
    auto* band = new QHBoxLayout(m_vLabelBand);
    band->setContentsMargins(6, 0, 6, 0);
    band->addWidget(m_vLabel);

    m_favBtn->setObjectName(QStringLiteral("favBtn"));
    m_favBtn->setFlat(true);
    m_favBtn->setCursor(Qt::PointingHandCursor);
    m_favBtn->setIconSize(QSize(22, 22));
    m_favBtn->setFixedSize(26, 26);
    m_favBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_favBtn, &QPushButton::clicked, this, &QVXPTTournamentCell::onFavorite);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setPixmap(ListTable::chevron(16, 2));
    m_arrow->setFixedWidth(16);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    row->addWidget(m_avatar);

    // Name and owner beside the start or end, the settings beside the favourites and players: each
    // line's texts give way only to what stands on their own line, first on a narrow window.
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* line1 = new QHBoxLayout;
    line1->setSpacing(6);
    line1->addWidget(m_flag);
    line1->addWidget(m_lblTourName);
    line1->addWidget(m_lblOwnerName);
    // The stretch takes the spare width, which keeps the band at the right edge however short the
    // names are.
    line1->addStretch(1);
    line1->addSpacing(4);
    line1->addWidget(m_vLabelBand);
    text->addLayout(line1);
    auto* line2 = new QHBoxLayout;
    line2->setSpacing(6);
    line2->addWidget(m_lbl2);
    line2->addWidget(m_icon);
    line2->addStretch(1);
    // A layout of its own lets each number sit closer to its picture, 4 against the line's 6, with
    // a wider gap between the favourites and the players.
    auto* counts = new QHBoxLayout;
    counts->setSpacing(4);
    counts->addWidget(m_lblStar);
    counts->addWidget(m_favBtn);
    counts->addSpacing(12);
    counts->addWidget(m_lblPlayers);
    counts->addWidget(m_iconPlayers);
    line2->addLayout(counts);
    text->addLayout(line2);
    // Only the text column has a stretch factor, so it takes the extra width while the avatar and
    // the arrow keep theirs.
    row->addLayout(text, 1);
    row->addWidget(m_arrow);
    m_arrow->setVisible(false);
    setVLabelBackground(QVColors::buttonGrey());
}

// The style rule selects by object name, so it needs the name given in the constructor and doesn't
// reach the label inside the band. color.name() yields #rrggbb, which drops any transparency.
void QVXPTTournamentCell::setVLabelBackground(const QColor& color) {
    m_vLabelBackground = color;
    m_vLabelBand->setStyleSheet(
        QStringLiteral("#vLabelBand { background: %1; border-radius: 5px; }").arg(color.name()));
}

void QVXPTTournamentCell::setupWithTournament(const PrivateTournamentPtr& tournament) {
    m_tournament = tournament;
    // A row can be filled again while its previous count-down runs, so that one is stopped and its
    // texts cleared before anything new is set. A null tournament leaves the band's text empty and
    // the other widgets untouched.
    m_vLabel->stop();
    m_vLabel->setPrefix(std::nullopt);
    m_vLabel->setSuffix(std::nullopt);
    m_vLabel->setTextPattern(std::nullopt);
    m_vLabel->setFixedText(std::nullopt);
    m_vLabel->setDisplayType(3);
    m_vLabel->clear();
    if (!tournament)
        return;
    // Stands in for absent properties, so the reads below need no null checks. It must live as
    // long as p, which may refer to it.
    const PrivateTournamentProperties blank;
    const PrivateTournamentProperties& p = tournament->properties() ? *tournament->properties() : blank;
    const QVPlayerLightPtr& owner = tournament->owner();
    // The owner may be null too: the row then shows no player, not connected, with an empty owner
    // name and flag.
    m_avatar->setPlayerID(owner ? owner->playerID() : QVXAvatarView::kNoPlayer, owner && owner->avatar());
    m_avatar->setConnected(owner && owner->connected());
    m_lblTourName->setText(p.name().value_or(QString()));
    m_lblOwnerName->setText(owner ? PTTournamentRows::ownerText(owner->pseudo().value_or(QString()))
                                  : QString());
    m_lbl2->setText(PTTournamentRows::dealsLine(p));
    m_lock = PTTournamentRows::showsLock(p.accessRule());
    m_icon->setPixmap(m_lock ? PTArt::named(QStringLiteral("icon-cadenas-tp"), QSizeF(22, 22)) : QPixmap());
    m_flag->setFlag(owner ? owner->countryCode().value_or(QString()) : QString());
    m_lblStar->setText(PTTournamentRows::countWithFriends(p.nbPlayersFavorite(), p.nbFriendsFavorite()));
    m_lblPlayers->setText(
        PTTournamentRows::countWithFriends(tournament->nbPlayers(), tournament->nbFriends()));
    updateFavoriteButton();

    const PTTournamentRows::CountDown c =
        PTTournamentRows::countDown(*tournament, Clock::serverNow(), Clock::hasServerContext());
    m_arrow->setVisible(c.started);
    // The colour is dereferenced unchecked, so kCategory must be one for which UIDefs has a
    // colour.
    setVLabelBackground(c.started ? *UIDefs::colorForCategory(kCategory, false) : QVColors::buttonGrey());
    m_vLabel->setPrefix(c.prefix);
    m_vLabel->setSuffix(c.suffix);
    m_vLabel->setTextPattern(c.textPattern);
    if (c.fixedText)
        m_vLabel->setText(*c.fixedText);
    // Without a valid date the count-down stays stopped and a fixed text, if there is one, remains
    // as set. The end date goes in before the start.
    if (c.countDownTo.isValid()) {
        m_vLabel->setEndDate(c.countDownTo);
        m_vLabel->start();
    }
}

// Refilling from the stored tournament recomputes everything that depends on the time, not just
// the band.
void QVXPTTournamentCell::refresh() {
    if (m_tournament)
        setupWithTournament(m_tournament);
}

// Without a tournament the button shows the same picture as for one that is not a favourite.
void QVXPTTournamentCell::updateFavoriteButton() {
    m_favImage =
        m_tournament && m_tournament->favorite() ? QStringLiteral("star-on") : QStringLiteral("star-plus");
    m_favBtn->setIcon(PTArt::named(m_favImage, QSizeF(24, 24)));
}

void QVXPTTournamentCell::countDownExpired() {
    refresh();
}

void QVXPTTournamentCell::onFavorite() {
    QVCore& core = QVCore::sharedCore();
    const auto player = core.playerInfo();
    if (!player || !m_tournament)
        return;
    const QVPlayerLightPtr& owner = m_tournament->owner();
    // Owners can't mark their own tournament: the click ends here, with no request sent.
    if (owner && owner->playerID() == player->playerID())
        return;
    const auto& properties = m_tournament->properties();
    const QString propertiesID = properties ? properties->propertiesID().value_or(QString()) : QString();
    // The wanted state and the ID are captured by value, so the reply reports what was asked even
    // if the row has since been given another tournament.
    const bool favorite = !m_tournament->favorite();
    // Shared with the callback, which keeps the activity held after this method returns and
    // releases it on success and failure alike.
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    // The row may be destroyed before the reply arrives; the pointer then reads null and the
    // update is skipped, while an error is still reported.
    const QPointer<QVXPTTournamentCell> self(this);
    TournamentService(core.coreServer())
        .setPrivateTournamentFavoriteWithPropertiesID(
            propertiesID, favorite, [self, busy, favorite, propertiesID](bool result, const ErrorPtr& error) {
                busy->release();
                if (!result) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                if (self && self->m_vc)
                    self->m_vc->updateFavorite(favorite, propertiesID);
            });
}

} // namespace qv
