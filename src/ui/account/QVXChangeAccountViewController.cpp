/*
 * Shows the stored accounts as a column of buttons and starts the action that belongs to the one
 * clicked. The account list is read first and the buttons are built from it, so a button's
 * position and an index in m_accounts mean the same thing only until the list changes. A click on
 * a row goes through selectRow, which opens a popup or hands an account to openAccount. A click on
 * the bin goes to removeAccount, which comes back through updateAccountsWithReload to build the
 * column again.
 */
#include "ui/account/QVXChangeAccountViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/account/QVXCreateNewAccountViewController.h"
#include "ui/account/QVXSignInPopupViewController.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXPromptPasswordViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr int kRowWidth = 560;
constexpr QSize kFixedRowImage(44, 44);

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

// A plain child widget doesn't paint its palette's Window colour by itself; autoFillBackground
// turns that on, so both settings are needed for the colour to show.
void fill(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

QVXChangeAccountViewController::QVXChangeAccountViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXChangeAccountViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXChangeAccountViewController"),
                                  [] { return new QVXChangeAccountViewController(); });
}

void QVXChangeAccountViewController::initView() {
    fill(this, QVColors::lightBackground());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    fill(m_header, QVColors::darkBlue());
    m_header->setFixedHeight(60);
    auto* headerLayout = new QVBoxLayout(m_header);
    m_titleLabel = new QLabel(L(QStringLiteral("changeAccount")), m_header);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setTextFormat(Qt::PlainText);
    headerLayout->addWidget(m_titleLabel);
    outer->addWidget(m_header);

    m_tableview = new QScrollArea(this);
    m_tableview->setObjectName(QStringLiteral("tableview"));
    m_tableview->setFrameShape(QFrame::NoFrame);
    m_tableview->setWidgetResizable(true);
    m_tableview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsView = new QWidget();
    fill(m_rowsView, QVColors::lightBackground());
    auto* column = new QVBoxLayout(m_rowsView);
    column->setContentsMargins(20, 30, 20, 30);
    column->setSpacing(0);
    // The rows get a layout of their own between two stretches, which keeps them centred. The
    // stretch below in the column takes the spare height, so a short list stays at the top.
    m_rows = new QVBoxLayout();
    m_rows->setSpacing(12);
    auto* centred = new QHBoxLayout();
    centred->addStretch(1);
    centred->addLayout(m_rows, 0);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    m_tableview->setWidget(m_rowsView);
    // The viewport is watched rather than this widget because its width is what the rows must fit
    // into. Its resize events reach this class only through the filter.
    m_tableview->viewport()->installEventFilter(this);
    outer->addWidget(m_tableview, 1);

    // The list has to be filled before the rows are built, since reloadRows takes its row count
    // and contents from m_accounts.
    updateAccountsWithReload(false);
    reloadRows();
}

// Row buttons remember an index, not an account, so a call that changes the list without reloading
// must be followed by a rebuild before the next click. Before initView has run m_rows is null, and
// only the list is refreshed.
void QVXChangeAccountViewController::updateAccountsWithReload(bool reload) {
    m_accounts = AccountsManager::sharedInstance().accountsForCurrentServer();
    // The account in use is the signed-in player's; an administrator's sign-in stores none.
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    const std::optional<QString> server = AccountsManager::sharedInstance().server();
    // Without a signed-in player or a targeted server there is nothing to leave out, and the full
    // list stays. Both the player id and the server must match for an account to be dropped.
    if (player && server)
        m_accounts.removeIf([&](const AccountPtr& account) {
            return account->playerID() == player->playerID() && account->server() == *server;
        });
    if (reload && m_rows)
        reloadRows();
}

void QVXChangeAccountViewController::reloadRows() {
    // Later: a row's own click may be what asked for the reload.
    for (const QPointer<QVXRoundedButton>& button : std::as_const(m_rowButtons))
        if (button) {
            // The deletion waits for the event loop, so the old button is taken out of the layout
            // and hidden at once. Otherwise it would still be visible beside its replacement.
            m_rows->removeWidget(button);
            button->hide();
            button->deleteLater();
        }
    m_rowButtons.clear();
    // With three accounts there are five rows: 0 to 2 are the accounts, 3 signs in with an
    // existing account and 4 creates one. With no account only the last two remain, as rows 0 and
    // 1.
    for (int row = 0; row < numberOfRows(); ++row) {
        QVXRoundedButton* button = makeRow(row);
        m_rows->addWidget(button);
        m_rowButtons.append(button);
    }
}

QVXRoundedButton* QVXChangeAccountViewController::rowButton(int row) const {
    return row >= 0 && row < m_rowButtons.size() ? m_rowButtons.at(row).data() : nullptr;
}

// Narrower where the window leaves less room: the rows are never cut at the right.
int QVXChangeAccountViewController::rowWidth() const {
    const QMargins margins = m_rowsView->layout()->contentsMargins();
    // The margins are 20 on each side, so a viewport 500 wide gives rows of 460, one of 700 gives
    // 660 cut down to 560, and one narrower than 40 gives 0 instead of a negative width.
    return std::clamp(m_tableview->viewport()->width() - margins.left() - margins.right(), 0, kRowWidth);
}

// Only the width follows the window; the height stays as makeRow set it. The event is passed on to
// the base class, so the viewport still handles its own resize.
bool QVXChangeAccountViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && m_tableview && watched == m_tableview->viewport())
        for (const QPointer<QVXRoundedButton>& button : std::as_const(m_rowButtons))
            if (button)
                button->setFixedWidth(rowWidth());
    return QVXViewController::eventFilter(watched, event);
}

QVXRoundedButton* QVXChangeAccountViewController::makeRow(int row) {
    auto* btn = new QVXRoundedButton(m_rowsView);
    btn->setObjectName(QStringLiteral("row%1").arg(row));
    btn->setFixedSize(rowWidth(), kRowHeight);
    btn->setColor(Qt::white);
    btn->setShadowColor(Qt::transparent);
    btn->setDrawShadow(false);
    btn->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    btn->setFakeImageToCenter(false);
    btn->setBorderColor(QVColors::outlineGrey());
    btn->setBorderWidth(1);
    btn->setTextOffset(QSizeF(10, 3));
    btn->setImageBorderColor(std::nullopt);
    btn->setImageBorderWidth(0);
    btn->setBtnRightSize(QSizeF(24, 24));
    btn->setTitleColor(QVColors::textOnBackground());
    btn->setFont(UIDefs::fontOfSize(20));
    btn->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    btn->setCursor(Qt::PointingHandCursor);
    // The click carries the row number, which selectRow looks up in m_accounts at the time of the
    // click.
    btn->setClickHandler([this, row](QVXRoundedButton*) { selectRow(row); });

    const int rows = numberOfRows();
    // The two fixed rows are counted from the end, so they keep their meaning however many
    // accounts precede them. They return early, which means that past this block the row is a
    // valid index in m_accounts.
    if (row + 1 == rows || row + 2 == rows) {
        const bool creation = row + 1 == rows;
        btn->setTitle(
            L(creation ? QStringLiteral("createNewAccount") : QStringLiteral("useExistingAccount")));
        btn->setImage(AccountArt::named(creation ? QStringLiteral("icon-ajout-compte")
                                                 : QStringLiteral("icon-utiliser-compte"),
                                        kFixedRowImage));
        btn->setImageBackgroundColor(QVColors::green());
        btn->setImageExtended(false);
        btn->setImageSize(QSizeF(kFixedRowImage));
        return btn;
    }
    const AccountPtr account = m_accounts.at(row);
    btn->setImageBackgroundColor(std::nullopt);
    btn->setImageExtended(true);
    btn->setImageBorderColor(QVColors::outlineGrey());
    btn->setImageBorderWidth(1);
    btn->setBtnRightImage(AccountArt::tinted(AccountArt::named(QStringLiteral("trash_bin_2"), QSize(24, 24)),
                                             QVColors::textOnBackground()));
    btn->setBtnRightBorderColor(QVColors::outlineGrey());
    btn->setBtnRightBorderWidth(1);
    btn->setBtnRightBackgroundColor(Qt::white);
    btn->setAvatarForPlayer(account->playerID(), true);
    // Logins are shown as typed, never read as markup.
    btn->setTitle(account->login().value_or(QString()));
    // Unlike the row's click, the bin holds the account itself, so the removal concerns the
    // account shown here whatever the list has become.
    btn->setBtnRightHandler([this, account](QVXRoundedButton*) { removeAccount(account); });
    return btn;
}

// The tests run from the end of the list, as in makeRow, and the two must stay in step. A row
// outside the list does nothing. The selection is set only while the action is being started and
// is back to -1 when this returns.
void QVXChangeAccountViewController::selectRow(int row) {
    m_selectedRow = row;
    const int rows = numberOfRows();
    if (row + 1 == rows) {
        windowController().showPopup(new QVXCreateNewAccountViewController());
    } else if (row + 2 == rows) {
        windowController().showPopup(new QVXSignInPopupViewController());
    } else if (row >= 0 && row < m_accounts.size()) {
        openAccount(m_accounts.at(row));
    }
    m_selectedRow = -1;
}

// A password account asks for its password first, with the prompt told its purpose and account
// before it is shown. A Facebook account opens the Facebook dialog, or does nothing when that
// sign-in isn't available.
void QVXChangeAccountViewController::openAccount(const AccountPtr& account) {
    switch (account->type()) {
    case AccountType::Quavindel: {
        auto* prompt = new QVXPromptPasswordViewController();
        prompt->setType(PromptPasswordType::changeAccount);
        prompt->setAccount(account);
        windowController().showPopup(prompt);
        return;
    }
    case AccountType::Facebook:
        if (FacebookSignIn* facebook = FacebookSignIn::available())
            facebook->openDialogToConnect();
        return;
    case AccountType::Apple:
        // No Sign in with Apple on this system.
        return;
    }
}

// The answer comes later, when this screen may be gone, hence the guarded pointer. The callback
// keeps its own copy of the account pointer, because the reference may belong to a row's handler
// that the reload will destroy.
void QVXChangeAccountViewController::removeAccount(const AccountPtr& account) {
    QPointer<QVXChangeAccountViewController> self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("removeAccountConfirm")), L(QStringLiteral("Yes")),
        L(QStringLiteral("Cancel")),
        [self, account] {
            // The removal goes ahead even if the screen has been destroyed; only the refresh needs
            // it. The popup is closed whether or not the removal succeeded.
            if (AccountsManager::sharedInstance().removeAccount(account) && self)
                self->updateAccountsWithReload(true);
            QVXPopupManager::sharedManager().closePopup();
        },
        {});
}

} // namespace qv
