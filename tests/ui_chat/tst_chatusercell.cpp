/*
 * Checks the chat user row, its padded badge button and the participant removal screen built from
 * such rows, as bare widgets with no session or server. Slots with a `_data` partner run once for
 * each row of its table and fetch the columns by name. Row tests set a type, then configure a
 * player, then read back which child widgets are hidden, because the toggle state passed to
 * configure counts only under the type already set. The last test builds the screen from a room
 * and reads the same properties from the rows it made.
 */
#include "Screenshot.h"

#include "platform/Localization.h"
#include "records/ChatRoom.h"
#include "ui/chat/InsetButton.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/chat/QVXRemoveChatParticipantsViewController.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/shell/RemoveChatParticipantsSetup.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using Type = QVXChatUserCell::AccessoryType;

// Lets the enum travel through QVariant, as the test table's column and QFETCH need. It has to
// stand at global scope, ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(QVXChatUserCell::AccessoryType)

namespace {

QVPlayerLightPtr player(qint64 id, const QString& pseudo) {
    QVPlayerLightPtr p = QVPlayerLight::create();
    p->setPlayerID(id);
    p->setPseudo(pseudo);
    return p;
}

// A stand-in owner under the options screen's class name.
class OptionsScreen : public QVXViewController {
public:
    QString screenClass() const override { return QStringLiteral("QVXChatOptionsViewController"); }
};

} // namespace

// Each slot builds its own cells on the stack, so the slots share nothing but the language and can
// be run singly.
class TestChatUserCell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots. The participant counts below are compared with English
    // literals, which would fail under another language.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void insetButtonAddsEachPaddingOnce_data() {
        QTest::addColumn<qreal>("horizontal");
        QTest::addColumn<qreal>("vertical");
        QTest::newRow("none") << 0.0 << 0.0;
        QTest::newRow("badge") << 10.0 << 0.0;
        QTest::newRow("both") << 10.0 << 6.0;
    }
    void insetButtonAddsEachPaddingOnce() {
        QFETCH(qreal, horizontal);
        QFETCH(qreal, vertical);
        InsetButton button;
        QCOMPARE(button.horizontalPadding(), 0.0);
        QCOMPARE(button.verticalPadding(), 0.0);
        button.setText(QStringLiteral("administrator"));
        const QSize bare = button.sizeHint();
        // With both paddings at zero the hint is the title's size alone, so the baseline hides no
        // margin of its own.
        QCOMPARE(bare, button.titleSize());
        button.setHorizontalPadding(horizontal);
        button.setVerticalPadding(vertical);
        // Padding is a total for the axis, not an amount per side: with 10 and 6, a bare hint of
        // 80x20 must become 90x26, not 100x32.
        QCOMPARE(button.sizeHint(), bare + QSize(int(horizontal), int(vertical)));
    }

    // The accessory follows the last type set; an earlier configure's toggle state never survives a
    // change to the toggle type, and counts only on a toggle row.
    void accessoryFollowsType_data() {
        QTest::addColumn<bool>("setType");
        QTest::addColumn<Type>("type");
        QTest::addColumn<bool>("stateBeforeType");
        QTest::addColumn<bool>("stateAfterType");
        QTest::addColumn<bool>("toggleShown");
        QTest::addColumn<bool>("toggleOn");
        QTest::addColumn<QString>("image");
        QTest::newRow("never set: the layout's own state")
            << false << Type::arrow << true << true << false << false << QString();
        QTest::newRow("none") << true << Type::none << true << true << false << false << QString();
        QTest::newRow("toggle after configure on")
            << true << Type::toggle << true << false << true << false << QString();
        QTest::newRow("toggle then configure on")
            << true << Type::toggle << false << true << true << true << QString();
        QTest::newRow("arrow ignores the state")
            << true << Type::arrow << false << true << false << false << QStringLiteral("arrow-forward-grey");
        QTest::newRow("remove") << true << Type::remove << true << true << false << false
                                << QStringLiteral("icon-redcross");
    }
    void accessoryFollowsType() {
        QFETCH(bool, setType);
        QFETCH(Type, type);
        QFETCH(bool, stateBeforeType);
        QFETCH(bool, stateAfterType);
        QFETCH(bool, toggleShown);
        QFETCH(bool, toggleOn);
        QFETCH(QString, image);
        QVXChatUserCell cell;
        // The type reads as arrow before any setType call, yet the fresh cell below shows neither
        // toggle nor image: the default reaches the widgets only through setType.
        QCOMPARE(cell.type(), Type::arrow);
        // A toggle row that was on before the type changes.
        cell.setType(Type::toggle);
        cell.configure(player(1, QStringLiteral("ann")), stateBeforeType);
        QCOMPARE(cell.toggle()->isOn(), stateBeforeType);
        if (setType) {
            cell.setType(type);
            // Setting toggle on a row that is already a toggle still clears it, so one player's
            // state cannot pass to the next. The case "toggle after configure on" enters here
            // switched on.
            if (type == Type::toggle)
                QVERIFY(!cell.toggle()->isOn());
            cell.configure(player(2, QStringLiteral("bea")), stateAfterType);
        } else {
            // The first cell has already had its type set, so the untouched layout can only be
            // seen on a new one.
            QVXChatUserCell fresh;
            fresh.configure(player(2, QStringLiteral("bea")), stateAfterType);
            QVERIFY(fresh.toggle()->isHidden());
            QVERIFY(fresh.rightImage()->isHidden());
            QVERIFY(!fresh.toggle()->isOn());
            return;
        }
        // isHidden is asked because the cell is never shown: isVisible would be false for every
        // child, whatever the type.
        QCOMPARE(!cell.toggle()->isHidden(), toggleShown);
        // A hidden toggle keeps whatever state it had.
        if (toggleShown)
            QCOMPARE(cell.toggle()->isOn(), toggleOn);
        // Only none hides the image; a toggle row leaves it unhidden beside the toggle.
        QCOMPARE(!cell.rightImage()->isHidden(), type != Type::none);
        if (!image.isEmpty()) {
            QCOMPARE(cell.rightImageName(), image);
            // A name alone would pass with a missing resource; the pixmap shows that the picture
            // loaded.
            QVERIFY(!cell.rightImage()->pixmap().isNull());
        }
        QCOMPARE(cell.player()->playerID(), 2);
        QCOMPARE(cell.pseudo()->text(), QStringLiteral("bea"));
    }

    void badgeAlignsWithAdminEdition_data() {
        QTest::addColumn<bool>("edition");
        QTest::newRow("off: centred") << false;
        QTest::newRow("on: left") << true;
    }
    void badgeAlignsWithAdminEdition() {
        QFETCH(bool, edition);
        QVXChatUserCell cell(QVXChatUserCell::Kind::administrator);
        InsetButton* badge = cell.administratorBtn();
        QVERIFY(badge);
        QCOMPARE(badge->text(), L(QStringLiteral("administrator")));
        // Set twice: the later value wins.
        cell.setEnableAdminEdition(!edition);
        cell.setEnableAdminEdition(edition);
        // The mask drops any vertical flags, so only the horizontal side is compared.
        QCOMPARE(badge->titleAlignment() & Qt::AlignHorizontal_Mask,
                 edition ? Qt::AlignLeft : Qt::AlignHCenter);
        QCOMPARE(!cell.deleteBtn()->isHidden(), edition);
        QCOMPARE(badge->sizeHint().width(), badge->titleSize().width() + 10);
        QCOMPARE(badge->sizeHint().height(), badge->titleSize().height() + int(badge->verticalPadding()));
        cell.setType(Type::toggle);
        cell.configure(player(4, QStringLiteral("dora")), true);
        cell.resize(420, QVXChatUserCell::kHeight);
        cell.show();
        test::saveScreenshot(&cell, edition ? QStringLiteral("chat_user_cell_admin_edition")
                                            : QStringLiteral("chat_user_cell_admin"));

        // The ordinary kind has neither badge nor delete button and takes the same calls.
        QVXChatUserCell ordinary;
        QVERIFY(!ordinary.administratorBtn() && !ordinary.deleteBtn());
        // There is no badge or button to update here, but the flag must still be stored.
        ordinary.setEnableAdminEdition(edition);
        QCOMPARE(ordinary.enableAdminEdition(), edition);
    }

    // Only the options screen is asked; a row of any other owner, or of none, asks nothing.
    void removeFromAdminsAsksOnlyTheOptionsScreen() {
        // Both owners are declared before the cell and so outlive it, which keeps its owner
        // pointer valid.
        OptionsScreen options;
        QVXRemoveChatParticipantsViewController removal{RemoveChatParticipantsSetup{}};
        QVXChatUserCell cell(QVXChatUserCell::Kind::administrator);
        QSignalSpy asked(&cell, &QVXChatUserCell::removeFromAdminsRequested);
        cell.configure(player(7, QStringLiteral("gus")));
        cell.setEnableAdminEdition(true);
        cell.onRemoveFromAdmins();
        cell.setParentVC(&removal);
        cell.deleteBtn()->click();
        // Covers two attempts: the direct call with no owner and the click under the removal
        // screen.
        QCOMPARE(asked.size(), 0);
        cell.setParentVC(&options);
        cell.deleteBtn()->click();
        // Exactly one: the earlier attempts are dropped, not held until a fitting owner arrives.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().value<QVPlayerLightPtr>()->playerID(), 7);
    }

    // A QLabel left on automatic format would render such a nickname as rich text. text() returns
    // the raw string in either format, so the format check is the one that guards this.
    void nicknameIsPlainText() {
        QVXChatUserCell cell;
        cell.configure(player(3, QStringLiteral("<b>x</b> <img src=a>")));
        QCOMPARE(cell.pseudo()->textFormat(), Qt::PlainText);
        QCOMPARE(cell.pseudo()->text(), QStringLiteral("<b>x</b> <img src=a>"));
    }

    // Without a room the screen shows nothing and counts 0; the kinds follow the room's administrators.
    void screenRowsFollowTheRoom() {
        QVXRemoveChatParticipantsViewController empty{RemoveChatParticipantsSetup{}};
        empty.loadViewIfNeeded();
        QCOMPARE(empty.numberOfRows(), 0);
        QCOMPARE(empty.numParticipantLabel()->text(), QStringLiteral("0 PARTICIPANTS"));
        // Row 0 does not exist here; the call only has to return without touching a missing room.
        empty.confirmRemoval(0);

        auto room = std::make_shared<ChatRoom>();
        room->setParticipants({player(1, QStringLiteral("ann")), player(2, QStringLiteral("bea"))});
        // Administrators are listed by player ID, not by row: 2 is bea, who sits in row 1.
        room->setAdministrators({2});
        QVXRemoveChatParticipantsViewController screen{RemoveChatParticipantsSetup{room}};
        screen.loadViewIfNeeded();
        QCOMPARE(screen.numberOfRows(), 2);
        QCOMPARE(screen.rowView(0)->kind(), QVXChatUserCell::Kind::ordinary);
        QCOMPARE(screen.rowView(1)->kind(), QVXChatUserCell::Kind::administrator);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(screen.rowView(row)->type(), Type::remove);
            QVERIFY(!screen.rowView(row)->enableAdminEdition());
            QCOMPARE(screen.tableview()->rowHeight(row), 50);
        }
        QCOMPARE(screen.numParticipantLabel()->text(), QStringLiteral("2 PARTICIPANTS"));
    }
};

// Supplies main with the application object that widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestChatUserCell)
#include "tst_chatusercell.moc"
