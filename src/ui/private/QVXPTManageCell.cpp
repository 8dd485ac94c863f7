/*
 * Shows one of the player's own tournament settings and runs the two actions offered on it,
 * deletion and a change of password. setupWithProperties stores the record and decides which
 * buttons show; a click then opens a popup, whose confirmation sends the call and whose reply ends
 * in an error or an information popup. The callbacks work on their own copy of the record, because
 * the row may be given another one or be destroyed while a popup or a call is pending. After a
 * deletion the owning screen, if it still exists, is told to read its list again.
 */
#include "ui/private/QVXPTManageCell.h"

#include "calls/TournamentService.h"
#include "platform/ActivityToken.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "private/PTTournamentRows.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTArt.h"
#include "ui/private/QVXPTManageViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace qv {

namespace {

// Plain text, because label1 shows a tournament's name and any markup in it has to appear as
// typed.
QLabel* textLabel(QWidget* parent, const char* name, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

// The key is a localization key, resolved once when the button is built. Two buttons at the
// minimum of 170 with the gap of 16 need 356, to which the cell adds 40 of side margins.
QVXRoundedButton* actionButton(QWidget* parent, const char* name, const QString& key, const QColor& color) {
    auto* b = new QVXRoundedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setTitle(L(key));
    b->setColor(color);
    b->setFont(UIDefs::buttonFontMedium());
    b->setTitleColor(Qt::white);
    b->setCommon(true);
    // As wide as the row allows, up to 260.
    b->setMinimumWidth(170);
    b->setMaximumWidth(260);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// A record without a name gives an empty string, both in the row and in the popup texts.
QString nameOf(const PrivateTournamentProperties& p) {
    return p.name().value_or(QString());
}

} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// m_buttons has to stay declared before the two buttons, which take it as their parent.
QVXPTManageCell::QVXPTManageCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_label1(textLabel(this, "label1", UIDefs::boldFontOfSize(16)))
    , m_label2(textLabel(this, "label2", UIDefs::fontOfSize(16)))
    , m_passwordIcon(new QLabel(this))
    , m_favLabel(textLabel(this, "favLabel", UIDefs::fontOfSize(16)))
    , m_favStar(new QLabel(this))
    , m_buttons(new QWidget(this))
    , m_btnPassword(
          actionButton(m_buttons, "btnPassword", QStringLiteral("changePassword"), QVColors::buttonGrey()))
    , m_btnDelete(actionButton(m_buttons, "btnDelete", QStringLiteral("deleteTournament"), QVColors::red()))
    , m_topSpace(new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed)) {
    setSeparatorColor(QVColors::outlineGrey());
    m_label2->setWordWrap(true);
    m_passwordIcon->setObjectName(QStringLiteral("passwordIcon"));
    m_passwordIcon->setFixedSize(22, 22);
    m_favStar->setPixmap(PTArt::named(QStringLiteral("star-on"), QSizeF(20, 20)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(4);
    auto* line1 = new QHBoxLayout;
    line1->setSpacing(8);
    line1->addWidget(m_label1);
    line1->addWidget(m_passwordIcon);
    line1->addStretch(1);
    line1->addWidget(m_favLabel);
    line1->addWidget(m_favStar);
    column->addLayout(line1);
    column->addWidget(m_label2);
    // The layout owns the spacer from here on. The cell keeps the pointer to resize it in
    // setupWithProperties and must not delete it.
    column->addItem(m_topSpace);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_btnPassword);
    buttons->addWidget(m_btnDelete);
    buttons->addStretch(1);
    column->addWidget(m_buttons);

    // The handlers hold the cell weakly, so a call that comes after its destruction does nothing.
    const QPointer<QVXPTManageCell> self(this);
    m_btnDelete->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->onDelete();
    });
    m_btnPassword->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->onChangePassword();
    });
}

// A null record is accepted: the row is then filled from a blank one, and onDelete and
// onChangePassword return at once because m_properties is null. The blank is a local of the whole
// method since p may refer to it until the end.
void QVXPTManageCell::setupWithProperties(const PrivateTournamentPropertiesPtr& properties) {
    m_properties = properties;
    const PrivateTournamentProperties blank;
    const PrivateTournamentProperties& p = properties ? *properties : blank;
    // Which buttons show, and how high, is decided from the record and the server's time, so the
    // player's own clock has no say in it. The result is a snapshot: the row does not change by
    // itself as time passes, only when it is set up again.
    const PTTournamentRows::Buttons b = PTTournamentRows::buttons(p, Clock::serverNow());
    m_btnDelete->setVisible(b.deleteShown);
    m_btnPassword->setVisible(b.passwordShown);
    m_centerX = b.deleteCenterX;
    m_deleteH = b.deleteHeight;
    m_deleteTop = b.deleteTop;
    // A collapsed button area takes no room at all.
    m_buttons->setVisible(b.deleteHeight > 0);
    // With a deleteHeight of 50 both buttons are 50 high. With 0 the area holding them is hidden
    // and the delete button still gets a height of 1.
    m_btnDelete->setFixedHeight(qMax(b.deleteHeight, 1));
    m_btnPassword->setFixedHeight(50);
    // Resizing a spacer that is already in a layout has no effect on its own; the layout must be
    // invalidated afterwards, or the old gap stays.
    m_topSpace->changeSize(0, b.deleteTop, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (layout())
        layout()->invalidate();

    m_label1->setText(nameOf(p));
    m_label2->setText(PTTournamentRows::manageLine(p));
    m_favLabel->setText(PTTournamentRows::countWithFriends(p.nbPlayersFavorite(), p.nbFriendsFavorite()));
    m_lock = PTTournamentRows::showsLock(p.accessRule());
    // Without a lock the pixmap is emptied, which matters for a row that showed one before. The
    // label keeps its fixed 22 by 22, so the space after the name stays taken.
    m_passwordIcon->setPixmap(m_lock ? PTArt::named(QStringLiteral("icon-cadenas-tp"), QSizeF(22, 22))
                                     : QPixmap());
}

void QVXPTManageCell::onDelete() {
    if (!m_properties)
        return;
    // Copied before the popup opens: the confirmation must delete the tournament it named, even if
    // the row has since received another record. The screen is held weakly, as it may be closed
    // before the reply.
    const PrivateTournamentPropertiesPtr properties = m_properties;
    const QPointer<QVXPTManageViewController> vc(m_vc);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), LF(QStringLiteral("deleteConfirmation"), nameOf(*properties)), true,
        L(QStringLiteral("Yes")), L(QStringLiteral("Cancel")),
        [properties, vc] {
            // The token is shared because the reply callback has to be copyable. It is taken
            // before the call and released first thing in the reply, on success and failure alike,
            // so no popup opens while this hold is still on.
            auto busy =
                std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
            TournamentService(QVCore::sharedCore().coreServer())
                .removePrivateTournamentPropertiesWithPropertiesID(
                    properties->propertiesID().value_or(QString()),
                    [properties, vc, busy](bool result, const ErrorPtr& error) {
                        busy->release();
                        if (!result) {
                            QVXMainWindowController::wController().handleError(error);
                            return;
                        }
                        // The list is read again rather than having the row removed here. If the
                        // screen has gone, that step is skipped and the player still gets the
                        // confirmation.
                        if (vc)
                            vc->loadProperties();
                        QVXPopupManager::sharedManager().showInfoPopup(
                            L(QStringLiteral("Information")),
                            LF(QStringLiteral("PTDeleteTournamentMessage"), nameOf(*properties)),
                            L(QStringLiteral("Ok")), {});
                    });
        },
        {});
}

// Unlike onDelete, this keeps no pointer to the screen and asks for no new list after success. The
// mincharacters text is filled with its own 2, separate from the 2 passed before -1, so changing
// one does not change the other.
void QVXPTManageCell::onChangePassword() {
    if (!m_properties)
        return;
    const PrivateTournamentPropertiesPtr properties = m_properties;
    QVXPopupManager::sharedManager().showTextFieldPopup(
        L(QStringLiteral("new password")), QString(), L(QStringLiteral("Ok")), L(QStringLiteral("Cancel")),
        [properties] {
            // Read before the popup manager forgets it; never written anywhere.
            const QString password = QVXPopupManager::sharedManager().textFieldContent().value_or(QString());
            // Taken before the call starts, while the password popup is still the current one; by
            // the time of the reply another popup may be. It is held weakly, since it can be
            // destroyed in between.
            const QPointer<QVXViewController> asking = QVXMainWindowController::wController().currentPopup();
            auto busy =
                std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
            TournamentService(QVCore::sharedCore().coreServer())
                .changePasswordPrivateTournamentWithPropertiesID(
                    properties->propertiesID().value_or(QString()), password,
                    [properties, busy, asking, password](bool result, const ErrorPtr& error) {
                        busy->release();
                        if (!result) {
                            // Back after the error with the password in its field; Ok reads it again.
                            QVXMainWindowController::wController().handleErrorOverPopup(
                                asking, error, [password] {
                                    // The reply callback carries the password for this step alone:
                                    // after a failure the player finds the text again and need not
                                    // retype it.
                                    QVXPopupManager::sharedManager().setTextFieldContent(password);
                                });
                            return;
                        }
                        QVXPopupManager::sharedManager().showInfoPopup(
                            L(QStringLiteral("Information")),
                            LF(QStringLiteral("PTChangePasswordMessage"), nameOf(*properties)),
                            L(QStringLiteral("Ok")), {});
                    });
        },
        {}, 2, -1, LF(QStringLiteral("mincharacters"), qint64(2)), QPixmap(), QString(), true);
}

} // namespace qv
