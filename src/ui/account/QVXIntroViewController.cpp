/*
 * Asks a player with no session whether he has an account, then offers a first deal or the lessons
 * to one who has none. One pair of buttons serves both steps, and showIntroType swaps their
 * titles, images and actions. Either offer goes through signInForOffer, which uses the stored name
 * and password or has the server create a trial account, and then through connectWith, which runs
 * the offer once signed in. An activity token passes along that chain, and the step that ends it
 * releases it.
 */
#include "ui/account/QVXIntroViewController.h"

#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "records/TableTournament.h"
#include "server/CoreServer.h"
#include "server/QVErrors.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/IntroSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr QSize kLogoSize(330, 96);
constexpr QSize kIconSize(25, 25);
constexpr int kButtonWidth = 420;
constexpr int kButtonHeight = 64;
// A trial-account answer without its texts.
constexpr qint64 kNoDataError = 10180;

std::optional<QString> textOf(const QVariant& v) {
    // A property write may wrap the value once more.
    if (v.metaType() == QMetaType::fromType<QVariant>())
        return textOf(v.value<QVariant>());
    // An invalid or null value becomes no value at all, which signInForOffer takes to mean that an
    // account has still to be created.
    return v.isValid() && !v.isNull() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Leaves out title, image and action, because showIntroType changes them with each step.
QVXRoundedButton* choiceButton(QWidget* parent, const QString& name, const QColor& imageBackground) {
    auto* b = new QVXRoundedButton(parent);
    b->setObjectName(name);
    b->setFont(UIDefs::boldFontOfSize(24));
    b->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    b->setTextOffset(QSizeF(10, 3));
    b->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    b->setImageBackgroundColor(imageBackground);
    b->setImageExtended(false);
    b->setImageSize(QSizeF(kIconSize));
    b->setColor(Qt::white);
    b->setTitleColor(QVColors::textOnBackground());
    b->setRadius(8);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    return b;
}

// A wrapped label lays its text out anew for each size asked, and the screen's layouts ask the same
// few sizes many times over as it is first shown: they are kept until something they hang on changes.
class WrappedLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // The inputs are compared before the kept hint is used, so a new text or font is measured
    // again. The first call after a change pays for the layout and later ones return the stored
    // size.
    QSize sizeHint() const override {
        refresh();
        if (!m_sizeHint)
            m_sizeHint = QLabel::sizeHint();
        return *m_sizeHint;
    }
    QSize minimumSizeHint() const override {
        refresh();
        if (!m_minimumSizeHint)
            m_minimumSizeHint = QLabel::minimumSizeHint();
        return *m_minimumSizeHint;
    }
    int heightForWidth(int width) const override {
        refresh();
        for (int i = 0; i < m_count; ++i)
            if (m_widths[i] == width)
                return m_heights[i];
        const int height = QLabel::heightForWidth(width);
        const int slot = m_next++ % kKept;
        m_widths[slot] = width;
        m_heights[slot] = height;
        m_count = std::min(m_count + 1, kKept);
        return height;
    }

private:
    // What the label's size is taken to depend on. A further property that affects the size has to
    // be added here and read in refresh, or a hint measured before its change would still be
    // returned.
    struct Inputs {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = -1;
        int frameWidth = 0;
        Qt::Alignment alignment;
        bool wordWrap = false;
        QSizePolicy policy;
        // The defaulted comparison covers each field, so a new one takes part without further
        // code.
        bool operator==(const Inputs&) const = default;
    };
    void refresh() const {
        // Filled by position, so the order here must match the order of the fields in Inputs.
        Inputs now{text(),       font(),      contentsMargins(), margin(),    indent(),
                   frameWidth(), alignment(), wordWrap(),        sizePolicy()};
        if (now == m_inputs)
            return;
        m_inputs = std::move(now);
        m_sizeHint.reset();
        m_minimumSizeHint.reset();
        m_count = 0;
    }

    static constexpr int kKept = 4;
    // Mutable because the size functions are const overrides and still have to record what they
    // measured.
    mutable Inputs m_inputs;
    // No value means not measured since the inputs last changed, which a default QSize could not
    // tell apart as plainly.
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_minimumSizeHint;
    mutable int m_widths[kKept] = {};
    mutable int m_heights[kKept] = {};
    mutable int m_count = 0;
    mutable int m_next = 0;
};

} // namespace

QVXIntroViewController::QVXIntroViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXIntroViewController::registerScreen() {
    ScreenFactory::registerScreen<IntroSetup>(
        QStringLiteral("QVXIntroViewController"), [](const IntroSetup& setup) {
            auto* screen = new QVXIntroViewController();
            // An absent name or password is passed as an invalid QVariant, which textOf turns back
            // into no value.
            screen->setPseudoValue(setup.pseudo ? QVariant(*setup.pseudo) : QVariant());
            screen->setPasswordValue(setup.password ? QVariant(*setup.password) : QVariant());
            return screen;
        });
}

void QVXIntroViewController::setPseudoValue(const QVariant& v) {
    m_pseudo = textOf(v);
}

void QVXIntroViewController::setPasswordValue(const QVariant& v) {
    m_password = textOf(v);
}

void QVXIntroViewController::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(0);
    // This stretch of 3 and the closing one of 4 share the spare height, so the content sits a
    // little above the middle: of 70 spare pixels, 30 go above it and 40 below.
    layout->addStretch(3);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(AccountArt::named(QStringLiteral("logo_flat_2"), kLogoSize));
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addSpacing(40);

    // The label that keeps its measured hints, used here because the message is word-wrapped.
    m_messageLabel = new WrappedLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setFont(UIDefs::boldFontOfSize(24));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setMinimumHeight(36);
    QPalette palette = m_messageLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_messageLabel->setPalette(palette);
    layout->addWidget(m_messageLabel);
    layout->addSpacing(24);

    m_buttonsBgView = new QWidget(this);
    m_buttonsBgView->setObjectName(QStringLiteral("buttonsBgView"));
    auto* buttons = new QVBoxLayout(m_buttonsBgView);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(16);
    m_btn1 = choiceButton(m_buttonsBgView, QStringLiteral("btn1"), QVColors::green());
    m_btn1->setTitle(L(QStringLiteral("PlayMyFirstDeal")));
    m_btn1->setImage(AccountArt::named(QStringLiteral("icon-play-game"), kIconSize));
    m_btn2 = choiceButton(m_buttonsBgView, QStringLiteral("btn2"), QVColors::darkBlue());
    m_btn2->setTitle(L(QStringLiteral("IHaveAnAccount")));
    m_btn2->setImage(AccountArt::named(QStringLiteral("icon-utiliser-compte"), kIconSize));
    buttons->addWidget(m_btn1, 0, Qt::AlignHCenter);
    buttons->addWidget(m_btn2, 0, Qt::AlignHCenter);
    layout->addWidget(m_buttonsBgView, 0, Qt::AlignHCenter);
    layout->addSpacing(28);

    m_cancelBtn = new QVXRoundedButton(this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setColor(QVColors::red());
    m_cancelBtn->setShadowColor(QVColors::red());
    m_cancelBtn->setTitleColor(Qt::white);
    m_cancelBtn->setTitle(L(QStringLiteral("Cancel")));
    m_cancelBtn->setFont(UIDefs::boldFontOfSize(24));
    m_cancelBtn->setRadius(8);
    m_cancelBtn->setFixedSize(200, 52);
    m_cancelBtn->setClickHandler([this](QVXRoundedButton*) { onCancel(); });
    // Keeps its place while hidden, so that the offers do not jump.
    QSizePolicy keep = m_cancelBtn->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_cancelBtn->setSizePolicy(keep);
    layout->addWidget(m_cancelBtn, 0, Qt::AlignHCenter);
    layout->addStretch(4);

    // Sets the opening step. It replaces the titles and images given above and is what first gives
    // the two offers their actions, so it must come after the widgets are made.
    showIntroType(IntroType::question);
}

void QVXIntroViewController::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The background goes down first, so that whatever the base class paints lies over it.
    AccountArt::paintBackground(painter, rect());
    QVXViewController::paintEvent(event);
}

void QVXIntroViewController::showIntroType(IntroType type) {
    // Hidden while the titles, images and actions change, then shown again.
    const QList<QWidget*> views{m_btn1, m_btn2, m_cancelBtn, m_messageLabel};
    for (QWidget* v : views)
        v->setVisible(false);
    // Both actions are dropped before the new ones are set, so no button keeps the action of the
    // previous step.
    m_btn1->setClickHandler({});
    m_btn2->setClickHandler({});
    const bool question = type == IntroType::question;
    // The second step has no message; the label is emptied but stays in the layout with its
    // minimum height.
    m_messageLabel->setText(question ? L(QStringLiteral("alreadyHaveAnAccount")) : QString());
    m_btn1->setTitle(L(question ? QStringLiteral("Yes") : QStringLiteral("PlayMyFirstDeal")));
    m_btn2->setTitle(L(question ? QStringLiteral("No") : QStringLiteral("learnBridge")));
    if (question) {
        // The green check and the red cross are recoloured white here, since they stand on the
        // buttons' own green and dark blue.
        m_btn1->setImage(
            AccountArt::tinted(AccountArt::named(QStringLiteral("check-green"), kIconSize), Qt::white));
        m_btn2->setImage(
            AccountArt::tinted(AccountArt::named(QStringLiteral("cross-red"), kIconSize), Qt::white));
        m_btn1->setClickHandler([this](QVXRoundedButton*) { onLogin(); });
        m_btn2->setClickHandler([this](QVXRoundedButton*) { onNoAccount(); });
    } else {
        m_btn1->setImage(AccountArt::named(QStringLiteral("icon-play-game"), kIconSize));
        m_btn2->setImage(AccountArt::named(QStringLiteral("icon-initiation-small"), kIconSize));
        m_btn1->setClickHandler([this](QVXRoundedButton*) { onPlay(); });
        m_btn2->setClickHandler([this](QVXRoundedButton*) { onLearn(); });
    }
    m_btn1->setVisible(true);
    m_btn2->setVisible(true);
    m_messageLabel->setVisible(true);
    // Cancel belongs to the second step alone, where it leads back to the question.
    m_cancelBtn->setVisible(!question);
}

void QVXIntroViewController::onLogin() {
    QVXMainWindowController::wController().showViewController(
        ScreenFactory::create(QStringLiteral("QVXSignInViewController")), true);
}

void QVXIntroViewController::onNoAccount() {
    showIntroType(IntroType::noAccount);
}

void QVXIntroViewController::onCancel() {
    showIntroType(IntroType::question);
}

void QVXIntroViewController::onPlay() {
    // Signing in takes a while and the screen may be gone by then, so the continuation holds a
    // guarded pointer and starts the deal only if the screen still exists.
    QPointer<QVXIntroViewController> self(this);
    signInForOffer([self](ActivityToken busy) {
        if (self)
            self->startFirstDeal(std::move(busy));
    });
}

void QVXIntroViewController::onLearn() {
    // Needs nothing from this screen, so no pointer to it is captured. The activity ends here,
    // before the lessons are shown, whereas onPlay hands it on until the deal is ready.
    signInForOffer([](ActivityToken busy) {
        busy.release();
        QVXMainWindowController& window = QVXMainWindowController::wController();
        window.showViewController(ScreenFactory::create(QStringLiteral("QVXLinHomeViewController")), true);
    });
}

// Signs in, then runs next with the activity still held; next must release it. On a failure next
// does not run and the error is shown, unless this screen has gone before the trial account
// arrives.
void QVXIntroViewController::signInForOffer(Signed next) {
    ActivityToken busy = QVXMainWindowController::wController().holdActivity();
    // Both are needed: a name without a password leads to a new trial account, as if neither were
    // known.
    if (m_pseudo && m_password) {
        connectWith(*m_pseudo, *m_password, std::move(busy), std::move(next));
        return;
    }
    QPointer<QVXIntroViewController> self(this);
    QVCore::sharedCore().coreServer().createAnonymousAccount(
        [self, next, busy](const std::optional<QJsonObject>& account, const ErrorPtr& error) mutable {
            QVXMainWindowController& window = QVXMainWindowController::wController();
            // With no account these values are undefined, so a single isString test below covers a
            // failed request, a missing field and a field that is not text.
            const QJsonValue pseudo = account ? account->value(QLatin1String("pseudo")) : QJsonValue();
            const QJsonValue password = account ? account->value(QLatin1String("password")) : QJsonValue();
            // The activity is released before any return. If the screen is gone nothing is shown,
            // as nobody is waiting for the offer.
            if (!self || !pseudo.isString() || !password.isString()) {
                busy.release();
                if (!self)
                    return;
                // A request that failed shows its own error. An answer such as one with a pseudo
                // but no password has no error to show, so kNoDataError is made up for it.
                if (!account)
                    window.handleError(error);
                else
                    window.handleError(Error::make(kErrorDomainQuavindel, kNoDataError,
                                                   QVErrors::stringForError(kNoDataError)));
                return;
            }
            // The other offer signs in with this account too: back from the lessons, the first deal
            // is played by the same player, who keeps his lesson progress.
            self->m_pseudo = pseudo.toString();
            // Stored as a pair and only after both were found to be text, so the test at the top
            // of signInForOffer finds them on the next offer and skips the creation.
            self->m_password = password.toString();
            self->connectWith(*self->m_pseudo, *self->m_password, std::move(busy), next);
        });
}

// Uses no member, so its callback works whether or not this screen still exists. Failure ends the
// chain here with release and error; success passes the token to next, which then has to release
// it.
void QVXIntroViewController::connectWith(const QString& pseudo, const QString& password, ActivityToken busy,
                                         Signed next) {
    QVCore::sharedCore().connect(pseudo, password, true,
                                 [next, busy](bool success, const ErrorPtr& error) mutable {
                                     if (!success) {
                                         busy.release();
                                         QVXMainWindowController::wController().handleError(error);
                                         return;
                                     }
                                     next(std::move(busy));
                                 });
}

void QVXIntroViewController::startFirstDeal(ActivityToken busy) {
    QVCore& core = QVCore::sharedCore();
    core.starters().playTrainingTournamentWithType(
        1, [busy](const std::optional<TableTournament>& play, const ErrorPtr& error) mutable {
            // Released once for all the outcomes below, before an error or the table is shown.
            busy.release();
            QVXMainWindowController& window = QVXMainWindowController::wController();
            if (!play) {
                window.handleError(error);
                return;
            }
            // The shell is what shows the table. Without one there is only a log entry, and the
            // player stays where he is.
            SessionShell* shell = QVCore::sharedCore().shell();
            if (!shell) {
                QVLog::warning(QStringLiteral("intro: no game table to show the first deal on"));
                return;
            }
            GameTableSetup setup;
            // The table opens from this setup alone, so all that it needs of the started play is
            // copied in before showGameTable.
            setup.deal = play->currentDeal();
            setup.table = play->table();
            setup.tournament = play->tournament();
            setup.gameID = play->gameID();
            setup.startedConventionProfile = play->conventionProfil();
            shell->showGameTable(setup);
            // Nothing leads back to the intro or the sign-in screens.
            window.clearStack();
        });
}

} // namespace qv
