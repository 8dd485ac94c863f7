/*
 * Lays out one team request as a row and fills it from the record. The constructor builds the
 * fixed parts, with the flag at the left, the name above the captain and member count, and the
 * base class's buttons at the end. setRequest then supplies the texts and gives the base class the
 * request id, the screen and the joined message that its answers work with.
 */
#include "ui/teams/QVXTCInvitePlayerCell.h"

#include "platform/Localization.h"
#include "teams/TeamInviteRows.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

// The answers flag goes straight to the base class, which picks the buttons by it; the rest of the
// row is the same either way.
QVXTCInvitePlayerCell::QVXTCInvitePlayerCell(bool answers, QWidget* parent)
    : QVXTCInviteCellBase(answers, parent)
    , m_country(new FlagViewX(this))
    , m_teamName(new ElidedLabel(this))
    , m_captain(PlainWidgets::label(this, UIDefs::fontOfSize(16), QVColors::textOnBackground(),
                                    Qt::AlignLeft | Qt::AlignVCenter))
    , m_members(PlainWidgets::label(this, UIDefs::fontOfSize(14), QVColors::textOnBackground(),
                                    Qt::AlignLeft | Qt::AlignVCenter)) {
    m_teamName->setFont(UIDefs::boldFontOfSize(16));
    ViewUtils::setPaletteColor(m_teamName, QPalette::WindowText, QVColors::textOnBackground());
    m_country->setBorder(true);
    m_country->setFixedSize(30, 21);
    // The cast gives the braced list a single element type, QLabel*, without which the loop would
    // not compile. The minimum of 40 lets long texts shrink instead of widening the row.
    for (QLabel* label : {static_cast<QLabel*>(m_teamName), m_captain, m_members})
        label->setMinimumWidth(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 6, 15, 6);
    row->setSpacing(12);
    row->addWidget(m_country, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(m_teamName, 1);
    texts->addLayout(top);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(m_captain);
    bottom->addWidget(m_members);
    // Takes up the spare width, so the captain and member count stay together at the left.
    bottom->addStretch(1);
    texts->addLayout(bottom);
    row->addLayout(texts, 1);
    // Called last because the buttons are appended to the row and belong after the texts.
    addButtons(row);
}

// The request is optional: a null one is stored and the screen is set, then the method returns
// before reading any field.
void QVXTCInvitePlayerCell::setRequest(const PlayerRequestPtr& request,
                                       QVXTeamInvitesViewController* screen) {
    m_request = request;
    setParentController(screen);
    if (!request)
        return;
    setRequestID(request->ID());
    // Prepared now, while the name is at hand, since the base class knows only the id and this
    // word. A request without a name puts an empty string into the message.
    setJoinedWord(
        Localization::format(L(QStringLiteral("teamJoined")), {request->name().value_or(QString())}));
    m_teamName->setText(request->name().value_or(QString()));
    m_country->setFlag(request->countryCode().value_or(QString()));
    m_captain->setText(request->captainPseudo().value_or(QString()));
    m_members->setText(TeamInviteRows::membersText(request->nbPlayers()));
}

} // namespace qv
