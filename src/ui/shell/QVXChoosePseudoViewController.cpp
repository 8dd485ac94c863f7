/*
 * Shows a popup that asks for a pseudo, has the server check it while the user types, and sends
 * the validated text down one of several roads chosen by m_type. Setters store the kind, handlers
 * and Facebook data first; viewWillAppear then builds the widgets if needed and dresses them for
 * that kind. Each user edit restarts m_timer, whose timeout runs checkPseudo, and the answer
 * enables or disables the button. onValidate is reached from the button or from Enter, and does
 * not wait for that check. Server answers can arrive after the popup is gone, so callbacks hold it
 * through a QPointer and carry their own copy of the dismiss handler.
 */
#include "ui/shell/QVXChoosePseudoViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "calls/PlayerService.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

// Accounts are registered together with this host, read at the moment of registration.
QString host() {
    return QVCore::sharedCore().coreServer().server().host();
}

// The profile editor shows the new values at once.
void reloadEditProfile() {
    auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController());
    QVXViewController* current = main ? main->getCurrentViewController() : nullptr;
    if (current && current->screenClass() == QLatin1String("QVXEditProfileViewController"))
        current->showChangedData(false);
}

} // namespace

QVXChoosePseudoViewController::QVXChoosePseudoViewController(QWidget* parent)
    : AccountPopup(parent) {
    // Single shot, so one pause in typing gives one check: edits at 0, 200 and 400 ms restart the
    // delay each time and the check runs at 900 ms.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kCheckDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { checkPseudo(); });
}

// Lets the prompt be created by name from a PromptSetup. A setup without a type leaves the
// default, choose, and setTypeValue turns a number outside 0 to 4 into choose as well.
void QVXChoosePseudoViewController::registerScreen() {
    ScreenFactory::registerScreen<PromptSetup>(
        QStringLiteral("QVXChoosePseudoViewController"), [](const PromptSetup& setup) {
            auto* screen = new QVXChoosePseudoViewController();
            if (setup.type)
                screen->setTypeValue(*setup.type);
            // The handler travels as a QVariant; setDismissHandlerValue reads it back as
            // std::function<void()>, and a variant that can't convert to that type would give an
            // empty handler.
            screen->setDismissHandlerValue(QVariant::fromValue(setup.dismissHandler));
            return screen;
        });
}

QString QVXChoosePseudoViewController::cut(const QString& text, int max) {
    if (text.size() <= max)
        return text;
    QString out = text.left(max);
    // The cut may fall between the two units of one character: 31 letters and an emoji make 33
    // units, left(32) ends on the emoji's high surrogate, and dropping it leaves the 31 letters.
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    return out;
}

// Creates the widgets once, without regard to the kind; what depends on m_type is left to
// configureForType, because the kind can be set after construction.
void QVXChoosePseudoViewController::initView() {
    buildFrame();
    titleLabel()->setText(L(QStringLiteral("ChooseANickname")));
    closeBtn()->setClickHandler([this](QVXRoundedButton*) { onClose(); });

    m_explLabel = textLabel(QStringLiteral("explLabel"), 18);
    m_explLabel->setTextFormat(Qt::RichText);
    body()->addWidget(m_explLabel);

    m_pseudoTxtField = new FocusRingTextfield(this);
    m_pseudoTxtField->setObjectName(QStringLiteral("pseudoTxtField"));
    m_pseudoTxtField->setPlaceholderText(L(QStringLiteral("Pseudo")));
    m_pseudoBg = fieldRow(QStringLiteral("pseudoBg"),
                          AccountArt::named(QStringLiteral("icon-pseudo"), QSize(30, 30)), m_pseudoTxtField);
    // The cast is unchecked, so fieldRow must lay its row out with a QHBoxLayout. The spinner and
    // the check image are appended to that row, after the field.
    auto* row = static_cast<QHBoxLayout*>(m_pseudoBg->layout());
    m_activityIndicator = new QVXActivityIndicator(m_pseudoBg);
    m_activityIndicator->setObjectName(QStringLiteral("activityIndicator"));
    m_activityIndicator->setFixedSize(24, 24);
    row->addWidget(m_activityIndicator);
    m_pseudoCheckImage = new QLabel(m_pseudoBg);
    m_pseudoCheckImage->setObjectName(QStringLiteral("pseudoCheckImage"));
    m_pseudoCheckImage->setFixedSize(26, 26);
    row->addWidget(m_pseudoCheckImage);
    body()->addWidget(m_pseudoBg);
    m_pseudoTxtField->installEventFilter(this);
    // textEdited fires for user edits only, so the setText call inside textChanged does not bring
    // it back in here.
    connect(m_pseudoTxtField, &QLineEdit::textEdited, this, [this] { textChanged(); });

    m_expl2Label = textLabel(QStringLiteral("expl2Label"), 16);
    m_expl2Label->setTextFormat(Qt::RichText);
    body()->addWidget(m_expl2Label);
    showRule(std::nullopt);

    m_btn = validateButton();
    m_btn->setClickHandler([this](QVXRoundedButton*) { onValidate(); });
    body()->addSpacing(6);
    body()->addWidget(m_btn, 0, Qt::AlignHCenter);

    m_orRow = orRow();
    body()->addWidget(m_orRow);
    m_facebookLoginBtn = facebookButton();
    m_facebookLoginBtn->setClickHandler([this](QVXRoundedButton*) { onFacebookLogin(); });
    body()->addWidget(m_facebookLoginBtn);
}

void QVXChoosePseudoViewController::viewWillAppear() {
    // The widgets must exist before configureForType, which dereferences them without a test.
    loadViewIfNeeded();
    configureForType();
}

void QVXChoosePseudoViewController::configureForType() {
    setCloseVisible(m_showCloseBtn);
    // Both tables are indexed by the value of ChoosePseudoType, so a new kind needs an entry in
    // each, in enum order. For example facebookPseudoInvalid is 3 and gets "Warning" with
    // "InvalidNicknameFormat".
    static const char* titles[] = {"ChooseANickname", "changemypseudo", "Warning", "Warning", "Warning"};
    static const char* explanations[] = {"choosePseudoExpl", "", "NickNameAlreadyUsed",
                                         "InvalidNicknameFormat", "NickNameAlreadyUsed"};
    const int kind = int(m_type);
    titleLabel()->setText(L(QString::fromLatin1(titles[kind])));
    // An empty key means no explanation: for change the label is emptied and hidden rather than
    // sent through the translation.
    const QString expl = QString::fromLatin1(explanations[kind]);
    m_explLabel->setText(expl.isEmpty() ? QString() : boldMarkupHtml(L(expl)));
    m_explLabel->setVisible(!expl.isEmpty());
    // Facebook is offered only to a player choosing a first pseudo, and only where it is set up.
    const bool facebook = m_type == ChoosePseudoType::choose && FacebookSignIn::available();
    m_orRow->setVisible(facebook);
    m_facebookLoginBtn->setVisible(facebook);
    m_facebookLoginBtn->setEnabled(facebook);
}

void QVXChoosePseudoViewController::viewDidAppear() {
    m_pseudoTxtField->becomeFirstResponder();
}

void QVXChoosePseudoViewController::viewWillDisappear() {
    // A check still waiting for its delay is dropped with the popup. The profile is reloaded
    // however the prompt was closed, also when nothing was sent.
    m_timer.stop();
    reloadEditProfile();
}

bool QVXChoosePseudoViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pseudoTxtField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the keypad one. Returning true below consumes
        // the press, so the field itself does not see it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Validates without waiting for the check: the server has the last word.
            onValidate();
            return true;
        }
    }
    return AccountPopup::eventFilter(watched, event);
}

// Drops the verdict on the previous text: the pending check stops, the image is cleared and the
// button stays disabled until checkPseudo finds the new text free.
void QVXChoosePseudoViewController::textChanged() {
    m_timer.stop();
    const QString text = m_pseudoTxtField->text();
    const QString kept = cut(text, kMaxLength);
    // The field is written only when something was cut, since setText moves the cursor to the end
    // and would disturb typing in the middle of the text.
    if (kept != text)
        m_pseudoTxtField->setText(kept);
    setCheckImage(QString());
    m_btn->setEnabled(false);
    // The check starts from four UTF-16 units. A shorter text is not sent, and showRule takes away
    // an error left from an earlier check.
    if (kept.size() > 3)
        m_timer.start();
    else
        showRule(std::nullopt);
}

bool QVXChoosePseudoViewController::fireTimer() {
    // Returns whether a check was pending. The timer is stopped before the check, so the timeout
    // can't run the same one a second time.
    if (!m_timer.isActive())
        return false;
    m_timer.stop();
    checkPseudo();
    return true;
}

void QVXChoosePseudoViewController::setCheckImage(const QString& name) {
    // The name is kept beside the pixmap because checkImageName reports it; an empty name clears
    // the image.
    m_checkImageName = name;
    m_pseudoCheckImage->setPixmap(name.isEmpty() ? QPixmap() : AccountArt::named(name, QSize(26, 26)));
}

void QVXChoosePseudoViewController::showRule(const std::optional<QString>& error) {
    // Escaping comes before the line breaks are put in; the other way round the <br> tags would be
    // escaped and shown as text.
    const QString rule = L(QStringLiteral("formatPseudo")).toHtmlEscaped().replace(QLatin1Char('\n'), "<br>");
    QString html = QStringLiteral("<div align=\"center\">");
    // The label renders rich text, so the error is escaped too. Both values go into one arg call,
    // which fills them in a single pass, so a "%1" inside the error text is left as it is.
    if (error)
        html += QStringLiteral("<span style=\"color:%1\">%2</span><br>")
                    .arg(QVColors::red().name(), error->toHtmlEscaped());
    html += rule + QStringLiteral("</div>");
    m_expl2Label->setText(html);
}

void QVXChoosePseudoViewController::checkPseudo() {
    // The trimmed text is captured with the request and compared with the field when the answer
    // comes: if "anna" was sent and the field now holds "annab", the verdict on "anna" is ignored.
    const QString pseudo = m_pseudoTxtField->text().trimmed();
    m_activityIndicator->startAnimating();
    QPointer<QVXChoosePseudoViewController> self(this);
    PlayerService(QVCore::sharedCore().coreServer())
        .checkCredentialsWithMail(std::nullopt, pseudo, [self, pseudo](bool free, const ErrorPtr& error) {
            if (!self)
                return;
            self->m_activityIndicator->stopAnimating();
            // An answer about a text the field no longer holds would judge the wrong pseudo.
            if (self->m_pseudoTxtField->text().trimmed() != pseudo)
                return;
            if (free) {
                self->setCheckImage(QStringLiteral("check-green"));
                self->m_btn->setEnabled(true);
                self->showRule(std::nullopt);
                return;
            }
            self->setCheckImage(QStringLiteral("cross-red"));
            self->m_btn->setEnabled(false);
            // A failed request ends here as well as a refused pseudo: its own description is shown
            // if there is an error, the general text otherwise.
            self->showRule(error ? error->localizedDescription() : L(QStringLiteral("pseudo already used")));
        });
}

// Closing gives up the choice, so the dismiss handler is not called.
void QVXChoosePseudoViewController::onClose() {
    windowController().closePopup();
}

void QVXChoosePseudoViewController::onFacebookLogin() {
    // Availability is asked again at the click, as the button was set up earlier, when the popup
    // appeared. The handler is handed on to the Facebook link.
    if (FacebookSignIn* facebook = FacebookSignIn::available())
        facebook->linkToFacebook(m_dismissHandler);
}

void QVXChoosePseudoViewController::onValidate() {
    const QString pseudo = m_pseudoTxtField->text().trimmed();
    QPointer<QVXChoosePseudoViewController> self(this);
    // Copied because the answer may come after this prompt, and m_dismissHandler with it, has been
    // destroyed.
    const std::function<void()> dismiss = m_dismissHandler;
    // Closes this prompt unless another popup took its place meanwhile.
    const auto closeSelf = [self] {
        if (self && windowController().currentPopup() == self)
            windowController().closePopup();
    };
    switch (m_type) {
    case ChoosePseudoType::choose:
        PlayerService(QVCore::sharedCore().coreServer())
            .setCredentialsWithMail(
                std::nullopt, pseudo, std::nullopt,
                [self, pseudo, dismiss, closeSelf, busy = windowController().holdActivity()](
                    const PlayerInfoPtr& player, const ErrorPtr& error) mutable {
                    // Released before either outcome is handled, so the hold is over by the time
                    // an error is shown or the dismiss handler runs. Releasing a captured object
                    // is why the lambda is mutable.
                    busy.release();
                    if (!player) {
                        windowController().handleErrorOverPopup(self, error);
                        return;
                    }
                    // The core gets the new player before the account is registered and before the
                    // dismiss handler runs, so that handler already finds the new state.
                    QVCore::sharedCore().setPlayerInfo(player);
                    AccountsManager& accounts = AccountsManager::sharedInstance();
                    accounts.registerQuavindelAccount(std::optional<QString>(pseudo),
                                                      accounts.sessionPassword(), player->playerID(), host(),
                                                      player->hasPassword());
                    closeSelf();
                    if (dismiss)
                        dismiss();
                });
        break;
    case ChoosePseudoType::change:
        PlayerService(QVCore::sharedCore().coreServer())
            .changePlayerPseudoWithPseudo(
                pseudo, [self, pseudo, dismiss, busy = windowController().holdActivity()](
                            const PlayerInfoPtr& player, const ErrorPtr& error) mutable {
                    busy.release();
                    if (!player) {
                        windowController().handleErrorOverPopup(self, error);
                        return;
                    }
                    QVCore::sharedCore().setPlayerInfo(player);
                    // Posted after setPlayerInfo, so observers that read the core get the changed
                    // player.
                    NotificationCenter::defaultCenter().post(kPlayerInfoChanged);
                    AccountsManager::sharedInstance().setCurrentLogin(player->playerID(), pseudo);
                    QVXPopupManager::sharedManager().showInfoPopup(
                        L(QStringLiteral("Information")), L(QStringLiteral("yourpseudohasbeenchanged")),
                        L(QStringLiteral("Ok")), {});
                    if (dismiss)
                        dismiss();
                });
        break;
    case ChoosePseudoType::applePseudoTaken:
        if (!m_validateActionBlock)
            return;
        {
            // closeSelf may destroy the prompt and its members, so the block is copied first and
            // only locals are used after the close.
            const auto block = m_validateActionBlock;
            // Its work is done: the repeated request answers for itself, with a new prompt if need be.
            closeSelf();
            block(pseudo);
        }
        break;
    case ChoosePseudoType::facebookPseudoTaken:
    case ChoosePseudoType::facebookPseudoInvalid:
        validateFacebook(pseudo);
        break;
    }
}

// Serves both Facebook kinds. m_facebookSignInRoad decides between signing in again with the new
// pseudo and linking the current session's player.
void QVXChoosePseudoViewController::validateFacebook(const QString& pseudo) {
    FacebookSignIn* facebook = FacebookSignIn::installed();
    const std::optional<QString> token = facebook ? facebook->authenticationToken() : std::nullopt;
    const QJsonValue idValue = m_facebookDatas ? m_facebookDatas->value(QLatin1String("id")) : QJsonValue();
    // A single isString test covers absent data, a missing "id" and an id of another type, since
    // all of them give a value that is not a string.
    if (!token || token->isEmpty() || !idValue.isString())
        return;
    const QString facebookID = idValue.toString();
    QPointer<QVXChoosePseudoViewController> self(this);
    const std::function<void()> dismiss = m_dismissHandler;
    const auto closeSelf = [self] {
        if (self && windowController().currentPopup() == self)
            windowController().closePopup();
    };
    const auto taken = [self] {
        if (self)
            self->showTakenAgain();
    };
    // Success on this road stores no player and registers no account here; it just closes the
    // prompt and calls the handler. Error 10119 opens a new prompt, other errors go to
    // handleError.
    if (m_facebookSignInRoad) {
        facebook->signInAgainWithPseudo(pseudo,
                                        [dismiss, closeSelf, taken, busy = windowController().holdActivity()](
                                            bool success, const ErrorPtr& error) mutable {
                                            busy.release();
                                            if (success) {
                                                closeSelf();
                                                if (dismiss)
                                                    dismiss();
                                            } else if (error && error->code() == 10119) {
                                                taken();
                                            } else if (error) {
                                                windowController().handleError(error);
                                            }
                                        });
        return;
    }
    PlayerService(QVCore::sharedCore().coreServer())
        .linkToFacebookWithFacebookID(
            facebookID, *token, pseudo,
            [facebookID, dismiss, closeSelf, taken, busy = windowController().holdActivity()](
                const PlayerInfoPtr& player, const ErrorPtr& error) mutable {
                busy.release();
                if (player) {
                    QVCore::sharedCore().setPlayerInfo(player);
                    FacebookSignIn* now = FacebookSignIn::installed();
                    // The account takes the pseudo from the server's player rather than the typed
                    // text, and the token is read anew because it was fetched before the request
                    // was sent.
                    AccountsManager::sharedInstance().registerFacebookAccount(
                        player->pseudo(), facebookID, now ? now->authenticationToken() : std::nullopt,
                        player->playerID(), host());
                    closeSelf();
                    if (dismiss)
                        dismiss();
                } else if (error && error->code() == 10119) {
                    taken();
                } else if (error) {
                    windowController().handleError(error);
                }
            });
}

void QVXChoosePseudoViewController::showTakenAgain() {
    // Carries over what validateFacebook needs to try once more. The kind becomes
    // facebookPseudoTaken even if this prompt was opened for an invalid pseudo, and the field
    // starts empty because the refused text is not copied.
    auto* prompt = new QVXChoosePseudoViewController();
    prompt->setType(ChoosePseudoType::facebookPseudoTaken);
    prompt->setFacebookDatas(m_facebookDatas);
    prompt->setDismissHandler(m_dismissHandler);
    prompt->setFacebookSignInRoad(m_facebookSignInRoad);
    windowController().showPopup(prompt);
}

} // namespace qv
