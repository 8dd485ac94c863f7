/*
 * Checks the opt-in popup, where the player ticks two choices about mails and confirms. Confirming
 * sends the choices to the server as settings text and then either runs the dismiss handler or
 * passes it to a password prompt, depending on the player's credentials. The tests read the
 * request as the local server recorded it, so they cover the whole way from click to transmitted
 * value. A second test covers how the height of a choice follows its title.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "ui/account/QVXOptinViewController.h"

#include <QJsonDocument>
#include <QLayout>

using namespace qv;
using namespace qv::test;

class TestOptin : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;

    // The handler is set before the popup shows. Activating the layout computes the sizes at once,
    // so heights() can measure without waiting for events.
    QVXOptinViewController* open(std::function<void()> dismiss) {
        auto* popup = new QVXOptinViewController();
        popup->setDismissHandler(std::move(dismiss));
        f->controller().showPopup(popup);
        popup->layout()->activate();
        return popup;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        f->player(QStringLiteral("Opti"), QStringLiteral("opti-pass"), QStringLiteral("opti@mail.fr"));
        QVERIFY(f->signIn(QStringLiteral("Opti"), QStringLiteral("opti-pass")));
    }
    void cleanup() { f.reset(); }

    // The ticked choices reach the saved settings text; a player without a password goes on to the
    // password prompt, which takes the handler; otherwise the handler runs at once.
    void validate_data() {
        QTest::addColumn<int>("clicks1");
        QTest::addColumn<int>("clicks2");
        QTest::addColumn<bool>("hasPassword");
        QTest::newRow("none") << 0 << 0 << true;
        QTest::newRow("first") << 1 << 0 << true;
        QTest::newRow("second, no password") << 0 << 1 << false;
        QTest::newRow("both") << 1 << 1 << true;
        QTest::newRow("first twice") << 2 << 0 << false;
    }
    void validate() {
        QFETCH(int, clicks1);
        QFETCH(int, clicks2);
        QFETCH(bool, hasPassword);
        // Set before the popup is used, since the credentials decide which way it goes after
        // confirming.
        QVCore::sharedCore().player()->setCredentialMask(hasPassword ? 0 : int(PlayerInfo::NoPassword));
        int dismissed = 0;
        // The handler refers to a local counter, so it has to run before this function ends; the
        // branch without a password closes the prompt for that reason too.
        auto* popup = open([&] { ++dismissed; });
        QCOMPARE(popup->radioImageName(1), QStringLiteral("icon-radio-off"));
        for (int i = 0; i < clicks1; ++i)
            QTest::mouseClick(popup->toggle1(), Qt::LeftButton);
        for (int i = 0; i < clicks2; ++i)
            QTest::mouseClick(popup->toggle2(), Qt::LeftButton);
        // An odd number of clicks means on: 1 % 2 is 1, whereas 2 % 2 is 0 for the row "first
        // twice".
        const bool first = clicks1 % 2 == 1;
        const bool second = clicks2 % 2 == 1;
        QCOMPARE(popup->radioImageName(1),
                 first ? QStringLiteral("icon-radio-on") : QStringLiteral("icon-radio-off"));
        QCOMPARE(popup->radioImageName(2),
                 second ? QStringLiteral("icon-radio-on") : QStringLiteral("icon-radio-off"));
        QTest::mouseClick(popup->btn(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(!f->local.server().requestsTo("player", "setPlayerInfoSettings").isEmpty(),
                                 5000);
        // The settings travel as JSON text inside a JSON field, so the "value" string has to be
        // parsed a second time.
        const QJsonObject saved = QJsonDocument::fromJson(f->local.server()
                                                              .requestsTo("player", "setPlayerInfoSettings")
                                                              .last()
                                                              .json()
                                                              .value("value")
                                                              .toString()
                                                              .toUtf8())
                                      .object();
        const QJsonObject notifications = saved.value("notifications").toObject();
        // A missing key reads as true. The row "none" expects false three times and therefore
        // fails unless all three keys are really written.
        QCOMPARE(notifications.value("newsletter").toBool(true), first);
        // The first choice governs two settings, the newsletter and the report; the second governs
        // the commercial mails.
        QCOMPARE(notifications.value("endOfPeriodReport").toBool(true), first);
        QCOMPARE(notifications.value("commercialEmails").toBool(true), second);

        if (hasPassword) {
            QVERIFY(!f->controller().popupShown());
            QCOMPARE(dismissed, 1);
            return;
        }
        QCOMPARE(f->popupClass(), QStringLiteral("QVXPromptPasswordViewController"));
        QCOMPARE(f->controller().currentPopup()->property("type").toInt(), 0);
        // The prompt now holds the handler, so it must not have run yet; closing the prompt takes
        // the count from 0 to 1.
        QCOMPARE(dismissed, 0);
        f->controller().closePopup();
        QTRY_COMPARE(dismissed, 1);
    }

    // A choice is as tall as its wrapped title, never lower than its image.
    void heights() {
        auto* popup = open({});
        // The image's 44 plus the offset above and below: an offset of 8 would give 60. This is
        // the least height of a choice.
        const int imageHeight = 44 + 2 * int(popup->toggle2()->imageOffset().height());
        // The first title wraps over several lines and so must push its choice beyond that
        // minimum.
        QVERIFY2(popup->toggle1()->height() > imageHeight,
                 qPrintable(QString::number(popup->toggle1()->height())));
        // The home screen's hint bubbles hold the window's size while they run.
        f->controller().disableWindowResizing(false);
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QCoreApplication::processEvents();
            saveScreenshot(f->window.get(), QStringLiteral("optin-%1").arg(size.width()));
        }
        popup->toggle2()->setTitle(QStringLiteral("Yes"));
        // One pixel more makes the size really change; resizing to the same size would send no
        // resize event, and the height would not be worked out again.
        popup->resize(popup->width(), popup->height() + 1);
        QCOMPARE(popup->toggle2()->height(), imageHeight);
    }
};

QTEST_MAIN(TestOptin)
#include "tst_optin.moc"
