/*
 * Shows one private tournament as a table row and keeps it current while a count-down runs.
 * setupWithTournament takes a row state computed for the present server time, hands it to the
 * labels, badge, star and arrow, and then fitTexts chooses between one line and two. An expired
 * count-down runs the same setup again and asks the list screen to reload. A click on the star
 * goes to the server first, and the row changes only through the reload that follows success.
 */
#include "ui/private/QVXPTMyTournamentsCell.h"

#include "calls/TournamentService.h"
#include "platform/ActivityToken.h"
#include "platform/Clock.h"
#include "private/MyTournamentRowState.h"
#include "session/QVCore.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTArt.h"
#include "ui/private/PTListScreen.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

namespace qv {

// Star and arrow start hidden and the badge has no room, so the row shows none of them before
// setupWithTournament decides.
QVXPTMyTournamentsCell::QVXPTMyTournamentsCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_favIcon(new QPushButton(this))
    , m_label1(new QLabel(this))
    , m_label2(new CountDownLabelX(this))
    , m_badge(new QVXBadgeView(this))
    , m_arrow(new QLabel(this))
    , m_row(new QHBoxLayout(this))
    , m_texts(new QBoxLayout(QBoxLayout::LeftToRight))
    , m_badgeSpace(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)) {
    setSeparatorColor(QVColors::outlineGrey());
    m_favIcon->setObjectName(QStringLiteral("favIcon"));
    m_favIcon->setFlat(true);
    m_favIcon->setCursor(Qt::PointingHandCursor);
    m_favIcon->setIcon(PTArt::named(QStringLiteral("star-on"), QSizeF(24, 24)));
    m_favIcon->setIconSize(QSize(24, 24));
    m_favIcon->setFixedSize(30, 30);
    m_favIcon->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_favIcon, &QPushButton::clicked, this, &QVXPTMyTournamentsCell::onFavorite);
    // The cast gives both list entries one type. Plain text keeps markup characters in a
    // tournament's name visible as typed.
    for (QLabel* label : {m_label1, static_cast<QLabel*>(m_label2)}) {
        label->setTextFormat(Qt::PlainText);
        ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    }
    m_label1->setObjectName(QStringLiteral("label1"));
    m_label1->setFont(UIDefs::boldFontOfSize(16));
    m_label2->setObjectName(QStringLiteral("label2"));
    m_label2->setFont(UIDefs::fontOfSize(16));
    m_label2->setCountDownDelegate(this);
    m_badge->setObjectName(QStringLiteral("badge"));
    m_badge->setNumMax(9);
    m_badge->setColor(QVColors::red());
    m_badge->setFontSize(16);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setPixmap(ListTable::chevron(16, 2));

    m_row->setContentsMargins(10, 0, 10, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_favIcon);
    m_row->addSpacing(6);
    m_texts->setSpacing(0);
    m_texts->addWidget(m_label1);
    m_texts->addWidget(m_label2);
    m_row->addLayout(m_texts);
    m_row->addItem(m_badgeSpace);
    m_row->addWidget(m_badge);
    m_row->addStretch(1);
    m_row->addWidget(m_arrow);
    setBadgeRoom(0, 0);
    m_favIcon->setVisible(false);
    m_arrow->setVisible(false);
}

PTListScreen* QVXPTMyTournamentsCell::vc() const {
    return m_vcGuard ? m_vc : nullptr;
}

// The screen is kept as a raw pointer beside a QPointer to the same object. When the screen is
// destroyed the QPointer turns null and vc() returns null. A screen that is not a QObject leaves
// the guard null from the start.
void QVXPTMyTournamentsCell::setVc(PTListScreen* vc) {
    m_vc = vc;
    m_vcGuard = dynamic_cast<QObject*>(vc);
}

// A width of 0 folds the badge away completely, height included; any other width gives it a height
// of 25. fitTexts subtracts both stored numbers, so call this before it.
void QVXPTMyTournamentsCell::setBadgeRoom(int width, int leading) {
    m_badgeW = width;
    m_badgeLeading = leading;
    m_badgeSpace->changeSize(leading, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_badge->setFixedSize(width, width == 0 ? 0 : 25);
    m_badge->setVisible(width > 0);
    // A spacer resized after it was added to a layout takes effect only once the layout is
    // invalidated.
    m_row->invalidate();
}

void QVXPTMyTournamentsCell::setupWithTournament(const PrivateTournamentPtr& tournament) {
    m_tournament = tournament;
    m_label2->setDisplayType(3);
    // A reused row may still be counting down for its last tournament, so that stops before the
    // new state is set.
    m_label2->stop();
    m_label2->setPrefix(std::nullopt);
    m_label2->setSuffix(std::nullopt);
    m_label2->setTextPattern(std::nullopt);
    if (!tournament) {
        m_name.clear();
        m_bareName.clear();
        m_label1->clear();
        m_background = Qt::white;
        m_arrow->setVisible(false);
        m_favIcon->setVisible(false);
        m_badge->setNumber(0);
        setBadgeRoom(0, 0);
        update();
        return;
    }
    const MyTournamentRowState s =
        MyTournamentRowState::of(*tournament, Clock::serverNow(), Clock::hasServerContext());
    m_name = s.name;
    // The name may end in a dash that leads to the status: "Club - " gives "Club" for the stacked
    // form, where nothing follows it on the line.
    m_bareName = s.name.endsWith(QStringLiteral(" - ")) ? s.name.chopped(3) : s.name;
    m_background = s.startedBackground ? *UIDefs::colorForCategory(15, true) : QColor(Qt::white);
    m_label2->setPrefix(s.prefix);
    m_label2->setTextPattern(s.textPattern);
    if (s.fixedText)
        m_label2->setText(*s.fixedText);
    // Without a valid end date the count-down stays stopped and the label keeps its fixed text, if
    // there is one.
    if (s.countDownTo.isValid()) {
        m_label2->setEndDate(s.countDownTo);
        m_label2->start();
    }
    m_arrow->setVisible(s.arrow);
    m_badge->setNumber(s.badgeNumber);
    m_favIcon->setVisible(s.star);
    setBadgeRoom(s.badgeWidth, s.badgeLeading);
    fitTexts();
    update();
}

void QVXPTMyTournamentsCell::resizeEvent(QResizeEvent* event) {
    QVXTableCellView::resizeEvent(event);
    fitTexts();
}

void QVXPTMyTournamentsCell::fitTexts() {
    // The room between the star and the arrow, with some to spare for a count-down's text that
    // grows as it ticks.
    const QMargins margins = m_row->contentsMargins();
    // With a width of 600, margins of 10 and 10, a badge of 30 after a gap of 6, a star of 30 + 6
    // and an arrow of 10 + 6, the texts get 508.
    int room = width() - margins.left() - margins.right() - m_badgeW - m_badgeLeading;
    // isVisibleTo asks whether the star would show with the row, so the sum is also right before
    // the row is on screen.
    if (m_favIcon->isVisibleTo(this))
        room -= m_favIcon->width() + 6;
    if (m_arrow->isVisibleTo(this))
        room -= m_arrow->sizeHint().width() + 6;
    const QFontMetrics nameMetrics(m_label1->font());
    const QFontMetrics statusMetrics(m_label2->font());
    const int status = statusMetrics.horizontalAdvance(m_label2->text() + QStringLiteral("00"));
    // The test uses the name with its dash, as the one-line form shows it, even while the row is
    // stacked.
    const bool stacked = nameMetrics.horizontalAdvance(m_name) + status > room;
    m_stacked = stacked;
    m_label1->setText(stacked ? m_bareName : m_name);
    m_texts->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void QVXPTMyTournamentsCell::countDownExpired() {
    if (!m_tournament)
        return;
    // Works out the row for the new time at once, without waiting for the reload below.
    setupWithTournament(m_tournament);
    if (PTListScreen* screen = vc())
        screen->loadData();
}

void QVXPTMyTournamentsCell::onFavorite() {
    QVCore& core = QVCore::sharedCore();
    const auto player = core.playerInfo();
    if (!player || !m_tournament)
        return;
    // The star does nothing on a tournament the player owns.
    const auto& owner = m_tournament->owner();
    if (owner && owner->playerID() == player->playerID())
        return;
    const auto& properties = m_tournament->properties();
    const QString propertiesID = properties ? properties->propertiesID().value_or(QString()) : QString();
    // Shared, so that copies of the callback refer to one token.
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXPTMyTournamentsCell> self(this);
    TournamentService(core.coreServer())
        .setPrivateTournamentFavoriteWithPropertiesID(
            propertiesID, !m_tournament->favorite(), [self, busy](bool result, const ErrorPtr& error) {
                // Released before the row is checked, so the activity ends even if the row was
                // deleted during the call.
                busy->release();
                if (!self)
                    return;
                if (result) {
                    if (PTListScreen* screen = self->vc())
                        screen->loadData();
                } else {
                    QVXMainWindowController::wController().handleError(error);
                }
            });
}

void QVXPTMyTournamentsCell::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before the base class paints, since a widget takes
        // only one active painter at a time.
        QPainter p(this);
        p.fillRect(rect(), m_background);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
