/*
 * Drives the prompt that asks a player for a pseudo, in its plain, Facebook and Apple kinds,
 * against the local server and a recording Facebook object. The helpers put a prompt on display
 * and then play the user: keys in the field, the delayed availability check, and Return to send.
 * Tests compare what the prompt shows, which requests the server received, and what the session,
 * the stored accounts and the keyring hold afterwards. init makes a new server for each test and
 * each data row, so request counts start from zero. Some tests sign a player in first, while the
 * Facebook sign-in road and the Apple kind go without a session.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "accounts/AccountsManager.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/QVErrors.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/QVXChoosePseudoViewController.h"

#include <QLabel>
#include <QPointer>

using namespace qv;
using namespace qv::test;

class TestChoosePseudo : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    // Tests change it in place, by clearing its token or availability, and call the completions it
    // stored. init assigns a new value over it, so nothing carries over, and its address stays the
    // one installed.
    RecordingFacebook facebook;

    // Type, cross and handler are set before showPopup, so the prompt is configured by the time it
    // appears. By default it has neither handler nor cross. The pointer returned is plain: where
    // the prompt may be replaced, tests hold a QPointer or take the new one from currentPopup.
    QVXChoosePseudoViewController* open(ChoosePseudoType type, std::function<void()> dismiss = {},
                                        bool close = false) {
        auto* prompt = new QVXChoosePseudoViewController();
        prompt->setType(type);
        prompt->setShowCloseBtn(close);
        prompt->setDismissHandler(std::move(dismiss));
        f->controller().showPopup(prompt);
        return prompt;
    }
    // Counts what reached the server, so the number moves only after the event loop has carried
    // the request there.
    int checks() const { return int(f->local.server().requestsTo("player", "checkCredentials").size()); }
    // Goes key by key, so the prompt sees each intermediate text, and adds to what the field
    // holds: Abc followed by d gives Abcd.
    static void type(QVXChoosePseudoViewController* prompt, const QString& text) {
        QTest::keyClicks(prompt->pseudoTxtField(), text);
    }
    // Runs the pending check and waits for its answer.
    void check(QVXChoosePseudoViewController* prompt) {
        // Taken before firing, so the helper also works for a later check in the same test.
        const int before = checks();
        // Spares the test the half-second wait. A failed QVERIFY here leaves this helper only; the
        // calling test goes on to its next line.
        QVERIFY(prompt->fireTimer());
        QTRY_COMPARE_WITH_TIMEOUT(checks(), before + 1, 5000);
        // The count rises when the server receives the check, before the prompt has the answer.
        // The indicator stopping marks the answer as handled, so icon, label and button can be
        // read after this.
        QTRY_VERIFY_WITH_TIMEOUT(!prompt->activityIndicator()->isAnimating(), 5000);
    }
    // Return takes the field's road and not the button's, so it works with no check made before.
    void validate(QVXChoosePseudoViewController* prompt) {
        QTest::keyClick(prompt->pseudoTxtField(), Qt::Key_Return);
    }
    // The overlay can outlast the result a test has just polled for, so its end is awaited
    // separately.
    void waitOverlayGone() { QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000); }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        facebook = RecordingFacebook();
        FacebookSignIn::install(&facebook);
    }
    void cleanup() {
        // Screens and session are torn down while the Facebook object is still installed; only
        // then is its pointer withdrawn.
        f.reset();
        FacebookSignIn::install(nullptr);
    }

    // No check up to three characters; from the fourth one check half a second after the last key,
    // however fast the typing; a long paste keeps 32 characters.
    void checkTiming() {
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        QVXChoosePseudoViewController* prompt = open(ChoosePseudoType::change);
        type(prompt, "Abc");
        QVERIFY(!prompt->timer().isActive());
        QCOMPARE(prompt->expl2Label()->text().contains(L("formatPseudo").toHtmlEscaped()), true);
        type(prompt, "d");
        QVERIFY(prompt->timer().isActive());
        QCOMPARE(prompt->timer().interval(), 500);
        QVERIFY(prompt->timer().isSingleShot());
        type(prompt, "ef");
        check(prompt);
        // Abcd, Abcde and Abcdef each changed the text, yet a single request went out, and it
        // carries the final text.
        QCOMPARE(checks(), 1);
        QCOMPARE(f->local.server().requestsTo("player", "checkCredentials").first().json(),
                 QJsonObject({{"pseudo", "Abcdef"}}));
        QCOMPARE(prompt->checkImageName(), QStringLiteral("check-green"));
        QVERIFY(prompt->btn()->isEnabled());
        // Any change goes back to typing.
        type(prompt, "g");
        // The green answer was for Abcdef. The field now holds Abcdefg, so the button and the icon
        // of that answer both have to go.
        QVERIFY(!prompt->btn()->isEnabled());
        QCOMPARE(prompt->checkImageName(), QString());

        prompt->pseudoTxtField()->selectAll();
        // insert replaces the selection in one change, as a paste does: 40 characters arrive
        // together and 32 stay.
        prompt->pseudoTxtField()->insert(QString(40, QLatin1Char('x')));
        QCOMPARE(prompt->pseudoTxtField()->text(), QString(32, QLatin1Char('x')));
        QVERIFY(prompt->timer().isActive());
        // A pair cut in half loses its first half too.
        const QString pair = QStringLiteral("\U0001D400");
        // The letter takes two UTF-16 units, so the text is 33 units long. A plain cut at 32 would
        // end on the first half of the pair, which is no character by itself; cut drops that half
        // and returns 31.
        QCOMPARE(QVXChoosePseudoViewController::cut(QString(31, QLatin1Char('a')) + pair, 32),
                 QString(31, QLatin1Char('a')));
        // One turn of the event loop would let a queued request go. The paste has only started the
        // timer, so the count stays at the check for Abcdef.
        QTest::qWait(0);
        QCOMPARE(checks(), 1);
    }

    // The answer sets icon, message and Validate; false says "already used", an error its own text; a
    // pseudo too short once trimmed is told as badly formed.
    void checkAnswer_data() {
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<QString>("exception"); // empty: the store answers
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("message");
        QTest::newRow("free") << "Freshname"
                              << "" << true << "";
        // The stored pseudo in capitals: the server has to ignore case to call it taken.
        QTest::newRow("taken") << LocalTestAccounts::kPseudo.toUpper() << "" << false
                               << L("pseudo already used");
        // The server's exception name reaches the player as the text of error 10124.
        QTest::newRow("error") << "Freshname"
                               << "PRESENCE_BAD_FORMAT_PSEUDO" << false << QVErrors::stringForError(10124);
        // Four spaces are long enough to start the check, though nothing remains once trimmed. The
        // request still goes out, since check waits for it.
        QTest::newRow("blank") << "    "
                               << "" << false << QVErrors::stringForError(10124);
        // Six characters are typed and two remain after trimming.
        QTest::newRow("short once trimmed") << "  ab  "
                                            << "" << false << QVErrors::stringForError(10124);
    }
    void checkAnswer() {
        QFETCH(QString, pseudo);
        QFETCH(QString, exception);
        QFETCH(bool, free);
        QFETCH(QString, message);
        QVERIFY(f->signIn(LocalTestAccounts::kNoPseudoMail, LocalTestAccounts::kNoPseudoPassword));
        // Queued before the prompt can send anything, as the scripted answer stands in for the
        // store's. Rows without an exception get the store's own verdict.
        if (!exception.isEmpty())
            f->local.server().enqueueAnswer("player", "checkCredentials",
                                            ScriptedAnswer::exception(exception, "no"));
        QVXChoosePseudoViewController* prompt = open(ChoosePseudoType::choose);
        type(prompt, pseudo);
        check(prompt);
        QCOMPARE(prompt->checkImageName(),
                 free ? QStringLiteral("check-green") : QStringLiteral("cross-red"));
        QCOMPARE(prompt->btn()->isEnabled(), free);
        // The label holds rich text, so expected texts are escaped before the search; otherwise a
        // message with a quote or an ampersand would not be found.
        const QString label = prompt->expl2Label()->text();
        QVERIFY(label.contains(L("formatPseudo").toHtmlEscaped()));
        if (!free) {
            QVERIFY(label.contains(message.toHtmlEscaped()));
            QVERIFY(label.contains(QVColors::red().name()));
            // The reason for the refusal comes ahead of the format rule, which stays in the label
            // either way.
            QVERIFY(label.indexOf(message.toHtmlEscaped()) <
                    label.indexOf(L("formatPseudo").toHtmlEscaped()));
        }
        if (QTest::currentDataTag() == QLatin1String("taken"))
            saveScreenshot(f->window.get(), QStringLiteral("choosepseudo-taken"));
    }

    // Each sign the server takes in a pseudo is one the rule under the field tells of.
    void ruleTellsEverySign_data() {
        QTest::addColumn<QString>("sign");
        for (const QString& sign : {"#", ".", "-", "_"})
            QTest::newRow(qPrintable(sign)) << sign;
    }
    void ruleTellsEverySign() {
        QFETCH(QString, sign);
        QVERIFY(f->signIn(LocalTestAccounts::kNoPseudoMail, LocalTestAccounts::kNoPseudoPassword));
        QVXChoosePseudoViewController* prompt = open(ChoosePseudoType::choose);
        QVERIFY(prompt->expl2Label()->text().contains(sign));
        // Ann#ka, for example, has six characters, enough to start the check, and the sign stands
        // inside, where trimming cannot touch it.
        type(prompt, "Ann" + sign + "ka");
        check(prompt);
        QCOMPARE(prompt->checkImageName(), QStringLiteral("check-green"));
        // Looked for again because the label also depends on the answer, and the rule has to
        // outlive it.
        QVERIFY(prompt->expl2Label()->text().contains(sign));
    }

    // An answer about a pseudo the field no longer holds is dropped.
    void staleAnswerDropped() {
        QVERIFY(f->signIn(LocalTestAccounts::kNoPseudoMail, LocalTestAccounts::kNoPseudoPassword));
        QVXChoosePseudoViewController* prompt = open(ChoosePseudoType::choose);
        type(prompt, "Freshname");
        // Sends the check for Freshname. The 2 typed next turns the field into Freshname2, so the
        // answer on its way is about another text.
        QVERIFY(prompt->fireTimer());
        // On a loaded machine the new check may go before the stale answer is in: both cases below.
        type(prompt, "2");
        // Waits until a request has arrived and no check is shown as running. The timer then tells
        // which case holds: still active means that the check for Freshname2 has not left.
        QTRY_VERIFY_WITH_TIMEOUT(checks() >= 1 && !prompt->activityIndicator()->isAnimating(), 30000);
        if (prompt->timer().isActive()) {
            // The new check has not gone yet: nothing of the stale answer shows.
            QCOMPARE(checks(), 1);
            QCOMPARE(prompt->checkImageName(), QString());
            QVERIFY(!prompt->btn()->isEnabled());
        } else {
            // A slow machine let the new check go (its answer may still be on the way): only its
            // own answer shows.
            QTRY_COMPARE_WITH_TIMEOUT(prompt->checkImageName(), QStringLiteral("check-green"), 30000);
        }
    }

    // choose: Return sends at once, even while Validate is off; the account is stored on the machine
    // with the session's password, the handler runs and the prompt closes.
    void chooseStoresAccount() {
        // This account signs in by mail and has no pseudo yet, so there is a session but still a
        // name to choose.
        QVERIFY(f->signIn(LocalTestAccounts::kNoPseudoMail, LocalTestAccounts::kNoPseudoPassword));
        int dismissed = 0;
        QVXChoosePseudoViewController* prompt = open(ChoosePseudoType::choose, [&] { ++dismissed; });
        prompt->viewWillAppear();
        // isHidden reads the control's own flag, whereas isVisible would also depend on the
        // parents around it.
        QVERIFY(prompt->closeBtn()->isHidden());
        type(prompt, "  Newbie ");
        // No check has been answered yet, so Validate is off when Return is pressed below.
        QVERIFY(!prompt->btn()->isEnabled());
        saveScreenshot(f->window.get(), QStringLiteral("choosepseudo-choose"));
        f->window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(f->window.get(), QStringLiteral("choosepseudo-choose-800x600"));
        validate(prompt);
        QTRY_COMPARE_WITH_TIMEOUT(dismissed, 1, 5000);
        waitOverlayGone();
        // The spaces typed around the pseudo do not reach the server.
        QCOMPARE(f->local.server().requestsTo("player", "setCredentials").first().json(),
                 QJsonObject({{"pseudo", "Newbie"}}));
        QVERIFY(!f->controller().popupShown());
        const AccountPtr account = f->accounts().currentAccount();
        QCOMPARE(account->login(), QStringLiteral("Newbie"));
        // The prompt asks for no password; the one stored is that of the sign-in at the top of the
        // test.
        QCOMPARE(account->password(), LocalTestAccounts::kNoPseudoPassword);
        QCOMPARE(account->server(), f->host());
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), QStringLiteral("Newbie"));
        // The first values() gives the map of keys to secrets and the second its secrets alone, so
        // this searches for the password and not for a key.
        QVERIFY(f->secrets.values().values().contains(LocalTestAccounts::kNoPseudoPassword));
        // The account list is saved as text in the user defaults, where the password must not
        // appear.
        QVERIFY(!UserDefaults::standard()
                     .stringForKey(AccountsManager::kAccountsKey)
                     .value_or(QString())
                     .contains(LocalTestAccounts::kNoPseudoPassword));
    }

    // change: renames the current account, tells who listens, and the information popup replaces
    // the prompt; a taken pseudo goes to the error handler.
    void changeRenames() {
        // Both exist before the sign-in: Changer is the account to rename, Occupied supplies the
        // pseudo already in use.
        f->player(QStringLiteral("Changer"), QStringLiteral("changer-pass"),
                  QStringLiteral("changer@localhost"));
        f->player(QStringLiteral("Occupied"), QStringLiteral("occupied-pass"),
                  QStringLiteral("occ@localhost"));
        QVERIFY(f->signIn(QStringLiteral("Changer"), QStringLiteral("changer-pass")));
        int posts = 0;
        QObject context;
        // posts is declared ahead of context, so the counter outlives the object the observer is
        // registered with.
        NotificationCenter::defaultCenter().addObserver(kPlayerInfoChanged, &context,
                                                        [&](const Notification&) { ++posts; });
        QVXChoosePseudoViewController* prompt = open(ChoosePseudoType::change, {}, true);
        prompt->viewWillAppear();
        QVERIFY(!prompt->closeBtn()->isHidden());
        // Unlike the choose kind, a change of pseudo does not offer Facebook.
        QVERIFY(prompt->explLabel()->isHidden());
        QVERIFY(prompt->facebookLoginBtn()->isHidden());
        saveScreenshot(f->window.get(), QStringLiteral("choosepseudo-change"));
        type(prompt, "Occupied");
        // Sent without a check first, so the refusal comes from the rename request itself: 10119,
        // for a pseudo in use.
        validate(prompt);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10119), 5000);
        // A refused rename tells no one; the count reaches 1 only with the successful one below.
        QCOMPARE(posts, 0);

        // A new prompt is opened and the old pointer dropped, since the error popup has taken the
        // first one's place.
        prompt = open(ChoosePseudoType::change);
        type(prompt, "Changed");
        validate(prompt);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), L("yourpseudohasbeenchanged"), 5000);
        QCOMPARE(posts, 1);
        QCOMPARE(f->accounts().currentAccount()->login(), QStringLiteral("Changed"));
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), QStringLiteral("Changed"));
        waitOverlayGone();
    }

    // A refused pseudo: the error takes the prompt's place and its button brings the prompt back
    // with the pseudo as typed, which a second try sends.
    void refusedComesBack_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("call");
        // The request differs by kind, so each row names the one that has to fail.
        QTest::newRow("choose") << int(ChoosePseudoType::choose) << QStringLiteral("setCredentials");
        QTest::newRow("change") << int(ChoosePseudoType::change) << QStringLiteral("changePlayerPseudo");
    }
    void refusedComesBack() {
        QFETCH(int, kind);
        QFETCH(QString, call);
        if (ChoosePseudoType(kind) == ChoosePseudoType::choose)
            QVERIFY(f->signIn(LocalTestAccounts::kNoPseudoMail, LocalTestAccounts::kNoPseudoPassword));
        else {
            f->player(QStringLiteral("Changer"), QStringLiteral("changer-pass"),
                      QStringLiteral("changer@localhost"));
            QVERIFY(f->signIn(QStringLiteral("Changer"), QStringLiteral("changer-pass")));
        }
        QVXChoosePseudoViewController* prompt = open(ChoosePseudoType(kind), {}, true);
        // Tells whether the prompt survived while the error was on display; a raw pointer could
        // not show that.
        const QPointer<QVXChoosePseudoViewController> alive(prompt);
        type(prompt, "SecondTry");
        // One answer is scripted, so the first try fails and the second reaches the account store.
        f->local.server().enqueueAnswer("player", call,
                                        ScriptedAnswer::exception("COMMON_INTERNAL_SERVER_ERROR", "no"));
        validate(prompt);
        QTRY_VERIFY_WITH_TIMEOUT(f->controller().currentPopup() != prompt, 5000);
        waitOverlayGone();
        auto* error = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(error);
        // Presses the last static button if the popup has any, otherwise the last ordinary one, as
        // a popup may fill either list.
        QTest::mouseClick(error->btnStaticArray().isEmpty() ? error->btnArray().last()
                                                            : error->btnStaticArray().last(),
                          Qt::LeftButton);
        QVERIFY(alive);
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().currentPopup(), prompt, 5000);
        // With an empty stack, closing the prompt would bring no leftover error back.
        QCOMPARE(f->controller().countPopupStack(), 0);
        QCOMPARE(prompt->pseudoTxtField()->text(), QStringLiteral("SecondTry"));

        // Nothing is typed again: the second try sends the text the field kept.
        validate(prompt);
        QTRY_COMPARE_WITH_TIMEOUT(QVCore::sharedCore().player()->pseudo(), QStringLiteral("SecondTry"), 5000);
        waitOverlayGone();
    }

    // Facebook kinds link with the token and the "id"; the account keeps its token in the keyring
    // only; 10119 brings a new prompt with the same data; nothing to link with sends nothing.
    void facebookKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("taken") << int(ChoosePseudoType::facebookPseudoTaken);
        QTest::newRow("invalid") << int(ChoosePseudoType::facebookPseudoInvalid);
    }
    void facebookKinds() {
        QFETCH(int, kind);
        f->player(QStringLiteral("Linker"), QStringLiteral("linker-pass"),
                  QStringLiteral("linker@localhost"));
        f->player(QStringLiteral("Busy One"), QStringLiteral("busy-pass"), QStringLiteral("busy@localhost"));
        QVERIFY(f->signIn(QStringLiteral("Linker"), QStringLiteral("linker-pass")));
        // The name here differs from what is typed later, so the link request shows that the typed
        // pseudo is the one submitted.
        const QJsonObject data{{"id", "fb-42"}, {"name", "Lin O'Ker"}};
        int dismissed = 0;
        auto* prompt = open(ChoosePseudoType(kind), [&] { ++dismissed; });
        prompt->setFacebookDatas(data);
        prompt->viewWillAppear();
        saveScreenshot(f->window.get(), QStringLiteral("choosepseudo-facebook-%1").arg(kind));
        type(prompt, "Busy One");
        // Read now, because the prompt may be gone once the refusal is in.
        const QString cls = prompt->screenClass();
        const QPointer<QVXChoosePseudoViewController> first(prompt);
        validate(prompt);
        // The refused prompt and its successor share a class, so the class alone cannot tell them
        // apart. The first must also be deleted or off display. The QPointer turns null on
        // deletion, so a new prompt placed at the old address is not mistaken for the first.
        QTRY_VERIFY_WITH_TIMEOUT(
            (!first || f->controller().currentPopup() != first) && f->popupClass() == cls, 5000);
        auto* again = qobject_cast<QVXChoosePseudoViewController*>(f->controller().currentPopup());
        // Both rows end here: even a prompt opened as facebookPseudoInvalid comes back as
        // facebookPseudoTaken, since the new refusal is about a pseudo in use.
        QCOMPARE(again->type(), ChoosePseudoType::facebookPseudoTaken);
        QCOMPARE(again->facebookDatas(), data);
        // The handler has to move to the new prompt, or the caller would not hear of the link that
        // succeeds below.
        QVERIFY(again->dismissHandler());
        waitOverlayGone();

        type(again, "Lin Oker");
        validate(again);
        QTRY_COMPARE_WITH_TIMEOUT(dismissed, 1, 5000);
        const AccountPtr account = f->accounts().currentAccount();
        // Linking changes the current account itself: Linker, signed in by password, is now of the
        // Facebook type under the name Lin Oker.
        QCOMPARE(account->type(), AccountType::Facebook);
        QCOMPARE(account->fbID(), QStringLiteral("fb-42"));
        QCOMPARE(account->login(), QStringLiteral("Lin Oker"));
        // last() is needed because the refused request for Busy One came first. The token is the
        // one the recording object holds.
        QCOMPARE(f->local.server().requestsTo("player", "linkToFacebook").last().json(),
                 QJsonObject(
                     {{"facebookID", "fb-42"}, {"token", "fb-token-123"}, {"submitNickname", "Lin Oker"}}));
        QVERIFY(f->secrets.values().values().contains(QStringLiteral("fb-token-123")));
        QVERIFY(!UserDefaults::standard()
                     .stringForKey(AccountsManager::kAccountsKey)
                     .value_or(QString())
                     .contains(QStringLiteral("fb-token-123")));
        QVERIFY(!f->controller().popupShown());
    }

    void facebookWithoutData_data() {
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("token");
        // Each row takes away one of the two things a link needs and leaves the other in place.
        QTest::newRow("no data") << false << true;
        QTest::newRow("no token") << true << false;
    }
    void facebookWithoutData() {
        QFETCH(bool, data);
        QFETCH(bool, token);
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        if (!token)
            facebook.token.reset();
        auto* prompt = open(ChoosePseudoType::facebookPseudoTaken);
        if (data)
            prompt->setFacebookDatas(QJsonObject{{"id", "fb-1"}});
        type(prompt, "Somebody");
        validate(prompt);
        // Read right after Return: with no request sent, no answer would come to take an overlay
        // down.
        QVERIFY(!f->controller().activityWindow());
        QCOMPARE(f->controller().currentPopup(), prompt);
        // A turn of the event loop gives any queued request the chance to leave before the
        // server's list is read.
        QTest::qWait(0);
        QVERIFY(f->local.server().requestsTo("player", "linkToFacebook").isEmpty());
    }

    // The prompt of a refused Facebook sign-in has no session to link with: it signs in again.
    void facebookSignInRoad() {
        int dismissed = 0;
        auto* prompt = open(ChoosePseudoType::facebookPseudoTaken, [&] { ++dismissed; });
        prompt->setFacebookDatas(QJsonObject{{"id", "fb-7"}});
        prompt->setFacebookSignInRoad(true);
        type(prompt, "Roadster");
        validate(prompt);
        // The recording object only keeps the pseudo and the completion; the test plays the rest
        // of the sign-in by calling that completion.
        QCOMPARE(facebook.signInPseudos, QStringList{"Roadster"});
        QVERIFY(f->local.server().requestsTo("player", "linkToFacebook").isEmpty());
        // The refusal is handled within this call, so the new prompt is already on display on the
        // next line and nothing is polled.
        facebook.pending(false, Error::make(kErrorDomainQuavindel, 10119, QStringLiteral("taken")));
        auto* again = qobject_cast<QVXChoosePseudoViewController*>(f->controller().currentPopup());
        QVERIFY(again);
        // The flag has to carry over, or the second try would turn to linking, which needs a
        // session.
        QVERIFY(again->facebookSignInRoad());
        type(again, "Roadster2");
        validate(again);
        // pending now holds the completion of the second request, which replaced the first one.
        facebook.pending(true, nullptr);
        // The handler given to the first prompt moved along with the refusal and ran once, on
        // success.
        QCOMPARE(dismissed, 1);
        QVERIFY(!f->controller().popupShown());
        QVERIFY(!f->controller().activityWindow());
    }

    // Apple: the pseudo goes to the sign-in that asked; without anyone to hand it to, nothing.
    void applePseudo() {
        std::optional<QString> got;
        auto* prompt = open(ChoosePseudoType::applePseudoTaken);
        prompt->setValidateActionBlock([&](const std::optional<QString>& pseudo) { got = pseudo; });
        prompt->viewWillAppear();
        QVERIFY(prompt->closeBtn()->isHidden());
        saveScreenshot(f->window.get(), QStringLiteral("choosepseudo-apple"));
        type(prompt, " Pippin ");
        validate(prompt);
        // The block runs within the key press and gets the trimmed text, so got is read without
        // waiting.
        QCOMPARE(got, QStringLiteral("Pippin"));
        // The repeated request holds the overlay itself.
        QVERIFY(!f->controller().activityWindow());

        // This prompt gets no block, so Return has nowhere to hand the pseudo: the prompt stays on
        // display and no overlay covers it.
        prompt = open(ChoosePseudoType::applePseudoTaken);
        type(prompt, "Pippin");
        validate(prompt);
        QVERIFY(!f->controller().activityWindow());
        QCOMPARE(f->controller().currentPopup(), prompt);
    }

    // The close cross only closes; the Facebook button links with the prompt's handler.
    void closeAndFacebookButton() {
        int dismissed = 0;
        auto* prompt = open(
            ChoosePseudoType::choose, [&] { ++dismissed; }, true);
        prompt->viewWillAppear();
        QVERIFY(!prompt->facebookLoginBtn()->isHidden());
        QTest::mouseClick(prompt->facebookLoginBtn(), Qt::LeftButton);
        QCOMPARE(facebook.links, 1);
        // The click only recorded the request. Calling the completion plays a finished link, which
        // has to run the handler passed to open.
        facebook.linkCompletion();
        QCOMPARE(dismissed, 1);
        QTest::mouseClick(prompt->closeBtn(), Qt::LeftButton);
        QVERIFY(!f->controller().popupShown());
        // Still 1, from the link: the cross did not run the handler again.
        QCOMPARE(dismissed, 1);
        // Where Facebook is not set up, the prompt does not offer it.
        facebook.available = false;
        prompt = open(ChoosePseudoType::choose);
        prompt->viewWillAppear();
        // The first prompt was of the same kind and did show the button; Facebook's availability
        // makes the difference.
        QVERIFY(prompt->facebookLoginBtn()->isHidden());
    }
};

QTEST_MAIN(TestChoosePseudo)
#include "tst_choosepseudo.moc"
