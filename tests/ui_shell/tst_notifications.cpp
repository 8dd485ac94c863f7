#include "MainScreenFixture.h"

#include "platform/Localization.h"
#include "session/QVMessageManager.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/shell/QVXMessagesViewController.h"
#include "ui/shell/QVXNotificationsViewController.h"
#include "ui/shell/TableViewCell.h"

#include <QListWidget>

using namespace qv;
using namespace qv::test;

namespace {

QVMessagePtr message(const QString& title, const QString& body) {
    auto m = std::make_shared<QVMessage>();
    if (!title.isEmpty())
        m->setTitle(title);
    if (!body.isEmpty())
        m->setBody(body);
    m->setReceptionDate(QDateTime::currentDateTime());
    return m;
}

void postList(qint64 id, const QList<QVMessagePtr>& list) {
    NotificationCenter::defaultCenter().post(QStringLiteral("kNotifupdatedMessageForID"), nullptr,
                                             {{QStringLiteral("ID"), QVariant::fromValue(id)},
                                              {QStringLiteral("messages"), QVariant::fromValue(list)}});
}

} // namespace

class TestNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void rowText() {
        const AttributedText empty = QVXNotificationsViewController::textForMessage(*message({}, {}));
        QVERIFY(empty.isEmpty());
        QCOMPARE(TableViewCell::heightFor(empty, 600), TableViewCell::kMinHeight);
        auto full = message(QStringLiteral("Title"), QStringLiteral("<b>Body</b>"));
        full->setActionText(QStringLiteral("Open"));
        const AttributedText text = QVXNotificationsViewController::textForMessage(*full);
        QCOMPARE(text.text(), QStringLiteral("Title\n\nBody\u2028Open"));
        // Longer texts make taller rows; narrower lists too.
        auto longer = message(QStringLiteral("Title"), QString(QStringLiteral("word ")).repeated(200));
        const AttributedText wide = QVXNotificationsViewController::textForMessage(*longer);
        QVERIFY(TableViewCell::heightFor(wide, 400) > TableViewCell::heightFor(wide, 900));
        QVERIFY(TableViewCell::heightFor(wide, 900) > TableViewCell::kMinHeight);
    }

    void dates_data() {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("today") << 0 << false << "^08:05$";
        QTest::newRow("a month ago") << 31 << false << "^\\S+ 13$";
        QTest::newRow("a month ago in France") << 31 << true << "^13 \\S+$";
    }
    void dates() {
        QFETCH(int, daysBack);
        QFETCH(bool, french);
        QFETCH(QString, pattern);
        const QDateTime now(QDate(2026, 3, 16), QTime(10, 0));
        const QDateTime date(now.date().addDays(-daysBack), QTime(8, 5));
        const QString text = QVXNotificationsViewController::dateString(date, now, french);
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(text));
    }

    void listFollowsTheManager() {
        MainScreenFixture f;
        QVMessageManager::resetShared();
        f.main->showNotif();
        auto* screen = qobject_cast<QVXMessagesViewController*>(f.main->getCurrentViewController());
        QVERIFY(screen);
        QVXNotificationsViewController* list = screen->tvc();
        // Before the first fetch: loading, no placeholder.
        QVERIFY(list->isLoading());
        QVERIFY(!list->placeholder()->isVisibleTo(list));
        postList(-1, {});
        QVERIFY(list->placeholder()->isVisibleTo(list));
        postList(-1, {message(QStringLiteral("A"), {}), message(QStringLiteral("B"), QStringLiteral("b"))});
        QCOMPARE(list->tableView()->count(), 2);
        QVERIFY(!list->placeholder()->isVisibleTo(list));
        // Another sender's list changes nothing.
        postList(42, {});
        QCOMPARE(list->tableView()->count(), 2);
        // A message without an action does nothing when clicked.
        list->clickRow(0);
        list->clickRow(7);
        QCOMPARE(f.main->getCurrentViewController(), screen);
        // Shown again: the same screen is not opened twice.
        f.main->showNotif();
        QCOMPARE(f.main->getCurrentViewController(), screen);
        QVMessageManager::resetShared();
    }
};

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
