#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"
#include "session/QVMessageManager.h"

#include <QTest>

using namespace qv;

// The shared manager is made here before anything else touches the notification centre and is
// never dropped: the process must still end cleanly.
class TestMessageManagerExit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sharedManagerMadeFirstEndsCleanly() {
        QVMessageManager& manager = QVMessageManager::sharedManager();
        QVERIFY(NotificationCenter::defaultCenter().observerCount(kNotifMessageReceived) >= 1);
        QVERIFY(!manager.notifications());
    }
};

QTEST_GUILESS_MAIN(TestMessageManagerExit)
#include "tst_messagemanagerexit.moc"
