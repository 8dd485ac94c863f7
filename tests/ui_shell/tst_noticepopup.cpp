/*
 * Checks what a notice popup makes of its message: header and title colours, button, body text,
 * and the action that follows the click. One case loads the popup without showing it, one shows it
 * in the main screen fixture and clicks, and one calls the static bodyText() alone. init() runs
 * before each case and each data row, so they all start from a temporary settings store and the
 * English language.
 */
#include "MainScreenFixture.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXPopupNotifViewController.h"

#include <QApplication>
#include <QJsonArray>
#include <QTextBlock>
#include <QTextDocument>

using namespace qv;
using namespace qv::test;

namespace {

// No id: the read mark has nothing to send, so nothing leaves the process.
QVMessagePtr message(const QJsonObject& fields) {
    // insert() replaces the value of a key that is already there, so the caller's fields win over
    // these defaults: a given "title" would displace "Weekend", while "titleColor" is simply
    // added.
    QJsonObject m{{"category", 4}, {"senderID", -1}, {"displayMask", 2}, {"title", "Weekend"}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        m.insert(it.key(), it.value());
    return QVMessage::fromDictionary(m);
}

QColor titleColour(QVXPopupNotifViewController* popup) {
    return popup->headerTitle()->palette().color(QPalette::WindowText);
}

} // namespace

class TestNoticePopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UIDefs::installApplicationFont(); }
    void init() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void colours_data() {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("header");
        QTest::addColumn<QColor>("titleColour");
        const QColor category = QVMessage::colorForCategory(4);
        const QColor layout = QVXPopupNotifViewController::layoutHeaderColor();
        const QColor fieldDefault = QApplication::palette().color(QPalette::WindowText);
        QTest::newRow("hex with sign") << "#7F3FFF"
                                       << "112233" << QColor(0x7f, 0x3f, 0xff) << QColor(0x11, 0x22, 0x33);
        QTest::newRow("hex without sign") << "1B7F5A"
                                          << "" << QColor(0x1b, 0x7f, 0x5a) << QColor(Qt::white);
        QTest::newRow("empty: category colour") << ""
                                                << "" << category << QColor(Qt::white);
        // Unreadable text is not treated like empty text: the header keeps the layout's colour
        // instead of the category's, and the title keeps the palette's instead of white. "purple"
        // is a colour name Qt knows, so the row also shows that names are not taken.
        QTest::newRow("invalid keeps the layout's") << "purple"
                                                    << "nope" << layout << fieldDefault;
    }
    void colours() {
        QFETCH(QString, background);
        QFETCH(QString, title);
        QFETCH(QColor, header);
        QFETCH(QColor, titleColour);
        QVXPopupNotifViewController popup;
        popup.setMessage(message({{"titleBackgroundColor", background}, {"titleColor", title}}));
        popup.loadViewIfNeeded();
        QCOMPARE(popup.headerColor(), header);
        // The fetched local hides the function of the same name, so the call needs the leading ::.
        QCOMPARE(::titleColour(&popup), titleColour);
    }

    void closeByDefaultAndActionAfterClosing() {
        MainScreenFixture f;
        QVXPopupManager::resetShared();
        const QVMessagePtr m = message(
            {{"extraFields", QJsonArray{QJsonObject{{"name", "ACTION"}, {"value", "OPEN_FRIENDS"}}}}});
        auto* popup = new QVXPopupNotifViewController;
        popup->setMessage(m);
        f.controller().showPopup(popup);
        QVERIFY(m->read());
        QCOMPARE(popup->actionBtn()->title(), L(QStringLiteral("Close")));
        QCOMPARE(popup->cornerRadius(), 20.0);
        QVERIFY(popup->bodyLabel()->text().isEmpty());
        QCOMPARE(popup->headerTitle()->text(), QStringLiteral("Weekend"));
        // One click both closes the popup and runs the ACTION field, though the button only reads
        // "Close". The popup is not touched afterwards, as it may be gone.
        QTest::mouseClick(popup->actionBtn(), Qt::LeftButton);
        QVERIFY(!f.controller().popupShown());
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXFriendsViewController"));
    }

    void bodyCentredToTheLastParagraph() {
        // Each \U escape lies outside the basic plane and takes two QChars, so the last line is 10
        // + 2 = 12 units long; a length counted in characters would stop short of the end.
        const QString rich = QStringLiteral("A <b>bold</b> start \U0001F600\U0001F389\nthen <i>more</i> "
                                            "\U0001F0A1\nlast line \U0001F600");
        const AttributedText body = QVXPopupNotifViewController::bodyText(rich);
        QVERIFY(body.text().endsWith(QStringLiteral("last line \U0001F600")));
        const auto doc = body.toDocument();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.blockFormat().alignment().testFlag(Qt::AlignHCenter), qPrintable(b.text()));
        // Without this the loop could pass on a document that had lost its last paragraph.
        QVERIFY(doc->lastBlock().text().endsWith(QStringLiteral("last line \U0001F600")));
        QVERIFY(QVXPopupNotifViewController::bodyText(std::nullopt).isEmpty());
    }
};

QTEST_MAIN(TestNoticePopup)
#include "tst_noticepopup.moc"
