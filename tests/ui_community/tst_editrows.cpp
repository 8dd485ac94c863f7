/*
 * Checks the form's rows by themselves, with no server, session or main window. RecordingHost
 * takes the place of the screen: a row is tied to it with setParentVC() and then reports changes
 * and asks for saves through the EditProfileHost interface, and the tests read what was recorded
 * from its public fields. These calls arrive directly, so results are compared at once; only focus
 * changes are polled.
 */
#include "community/ProfileFormRules.h"
#include "records/PlayerProfile.h"
#include "ui/community/EditProfileTextfieldComboField.h"
#include "ui/community/EditProfileTextviewField.h"
#include "ui/kit/EditProfileHost.h"
#include "ui/kit/EditProfileTextfieldField.h"
#include "ui/kit/FocusRingComboBox.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;

namespace {

// A host that records what the rows ask of it.
class RecordingHost : public QObject, public EditProfileHost {
public:
    // The limit can be set because rows take it from their host: limits() tries the profile's 45
    // as well as 64 for a chat name.
    explicit RecordingHost(qsizetype limit = ProfileFormRules::kSingleLineLimit)
        : m_limit(limit) {}
    PlayerProfilePtr editedProfile() const override { return profile; }
    void setNeedsSave(bool on) override { needsSave = on; }
    // Rows have to ask for a save without an activity display and without a completion. A failed
    // check returns before the count goes up, so the caller's comparison of saves fails too.
    void saveProfile(bool showActivity, std::function<void()> completion) override {
        QVERIFY(!showActivity);
        QVERIFY(!completion);
        ++saves;
    }
    qsizetype singleLineLimit() const override { return m_limit; }
    void chatNameChanged(const QString& trimmed, bool flag) override {
        QVERIFY(!flag);
        names << trimmed;
    }

    // Null unless a test sets it; only countryList() does, as the row there writes into it.
    PlayerProfilePtr profile;
    bool needsSave = false;
    int saves = 0;
    QStringList names;

private:
    qsizetype m_limit;
};

} // namespace

// The rows of the profile form with a recording host: limits, what they show, the country list and
// the description's keys.
class TestEditRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // countryList() switches the default locale to French. Putting it back here works even when
    // that test stops early at a failed check.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Typing past the host's limit cuts the text at once; the chat host hears each change trimmed.
    void limits_data() {
        QTest::addColumn<int>("limit");
        QTest::newRow("profile") << 45;
        QTest::newRow("chat name") << 64;
    }
    void limits() {
        QFETCH(int, limit);
        RecordingHost host(limit);
        EditProfileTextfieldField row;
        // One object serves for both arguments, since the host is a QObject as well as an
        // EditProfileHost.
        row.setParentVC(&host, &host);
        row.show();
        // With a limit of 45 this is 50 key presses. The text stops at 45, yet the host hears all
        // 50 changes, the last ones with the text already cut.
        QTest::keyClicks(row.textfield(), QString(limit + 5, u'a'));
        QCOMPARE(row.textfield()->text().size(), limit);
        QCOMPARE(host.names.size(), limit + 5);
        QCOMPARE(host.names.last(), QString(limit, u'a'));
        // Filling the row is no change.
        row.setTitleString(QStringLiteral("Town"));
        row.showValue(QStringLiteral("  Lyon "));
        QCOMPARE(host.names.size(), limit + 5);
        // Emitted by hand in place of leaving the field; it must lead to exactly one save.
        Q_EMIT row.textfield()->editingFinished();
        QCOMPARE(host.saves, 1);
    }

    // Title and value are QVariant so that a missing one differs from an empty one: without a
    // title setTitleString() is not called, and without a value the row gets nullopt.
    void showValue_data() {
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("filled");
        QTest::newRow("value") << QVariant("Town") << QVariant("Lyon") << false << "Lyon" << true;
        QTest::newRow("password") << QVariant("Password") << QVariant("pw") << true << "********" << true;
        QTest::newRow("empty password") << QVariant("Password") << QVariant("") << true << "" << false;
        QTest::newRow("no value") << QVariant("Town") << QVariant() << false << "" << false;
        // A value given before the title is not shown, and the row counts as unfilled.
        QTest::newRow("no title yet") << QVariant() << QVariant("Lyon") << false << "" << false;
    }
    void showValue() {
        QFETCH(QVariant, title);
        QFETCH(QVariant, value);
        QFETCH(bool, hide);
        QFETCH(QString, shown);
        QFETCH(bool, filled);
        EditProfileTextfieldField row;
        row.setHideText(hide);
        if (title.isValid())
            row.setTitleString(title.toString());
        row.showValue(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
        QCOMPARE(row.textfield()->text(), shown);
        // A filled row makes room for its small title above the text, 14 high with a margin of 2.
        // An unfilled one has 12 and 0, and its title appears only as the placeholder.
        QCOMPARE(row.titleHeight(), filled ? 14 : 12);
        QCOMPARE(row.titleTopMargin(), filled ? 2 : 0);
        QCOMPARE(row.title()->text(), filled ? title.toString() : QString());
        if (title.isValid())
            QCOMPARE(row.textfield()->placeholderText(), title.toString());
    }

    void showCountry_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("filled");
        QTest::newRow("no country") << "00"
                                    << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("France") << "FR"
                                << "France" << true;
        // A code without a known name still counts as filled, though it shows neither text nor
        // flag; only "00" and an empty code mean no country.
        QTest::newRow("unknown code") << "QQ"
                                      << "" << true;
    }
    void showCountry() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(bool, filled);
        EditProfileTextfieldField row;
        row.setTitleString(QStringLiteral("Country"));
        row.showCountry(code);
        QCOMPARE(row.textfield()->text(), shown);
        QCOMPARE(row.titleHeight(), filled ? 14 : 12);
        QCOMPARE(row.showsFlag(), code == QLatin1String("FR"));
    }

    // French names in plain character order, the locale's country selected; a choice writes the
    // profile and saves it at once.
    void countryList() {
        // Set before the list is filled, because names and sort order follow the default locale.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        RecordingHost host;
        host.profile = PlayerProfile::fromDictionary(QJsonObject{{"countryCode", "00"}});
        EditProfileTextfieldComboField row;
        row.setParentVC(&host, &host);
        row.fillCountryList({"DE", "FR", "EG", "AE", "GB"}, QStringLiteral("FR"));
        // "Allemagne", "France", "Royaume-Uni", "Égypte", "Émirats arabes unis": É sorts after the
        // plain letters.
        QCOMPARE(row.sortedCountryCodes(), (QStringList{"DE", "FR", "GB", "EG", "AE"}));
        // FR comes second in the sorted order above, after DE.
        QCOMPARE(row.combo()->currentIndex(), 1);
        // No entry matches "00", so nothing is selected; -1 is the combo box's index for that.
        row.fillCountryList({"DE", "FR"}, QStringLiteral("00"));
        QCOMPARE(row.combo()->currentIndex(), -1);

        row.combo()->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the signal is sent by hand.
        Q_EMIT row.combo()->activated(0);
        QCOMPARE(host.profile->countryCode(), QStringLiteral("DE"));
        QCOMPARE(host.saves, 1);
        QCOMPARE(row.textfield()->text(), QStringLiteral("Allemagne"));
    }

    // Return and Tab move the focus on and insert nothing; at 256 characters a letter is refused and
    // a deletion accepted; accepted edits mark the profile to be saved; leaving the row saves it.
    void description() {
        // Declared before the window, so it is destroyed after it: the row belongs to the window
        // and keeps using the host until then.
        RecordingHost host;
        QWidget window;
        auto* row = new EditProfileTextviewField(&window);
        // Created after the row and therefore next in the focus chain; it gives Return and Tab
        // somewhere to go.
        auto* after = new QLineEdit(&window);
        row->setParentVC(&host, &host);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        row->textView()->setFocus();
        QTest::keyClicks(row->textView(), QStringLiteral("Hi"));
        QVERIFY(host.needsSave);
        QTest::keyClick(row->textView(), Qt::Key_Return);
        QCOMPARE(row->textView()->toPlainText(), QStringLiteral("Hi"));
        QTRY_VERIFY(after->hasFocus());
        // Return itself saves nothing extra: the one save comes from the row losing the focus.
        QCOMPARE(host.saves, 1);

        // Filled exactly to the limit, so that the next letter would be number 257.
        row->showText(QString(256, u'x'));
        row->textView()->setFocus();
        row->textView()->moveCursor(QTextCursor::End);
        QTest::keyClick(row->textView(), Qt::Key_A);
        QCOMPARE(row->textView()->toPlainText().size(), 256);
        QTest::keyClick(row->textView(), Qt::Key_Backspace);
        QCOMPARE(row->textView()->toPlainText().size(), 255);
        QTest::keyClick(row->textView(), Qt::Key_Tab);
        // Still 255, although there was room for one more character: Tab was not inserted.
        QCOMPARE(row->textView()->toPlainText().size(), 255);
        QTRY_VERIFY(after->hasFocus());
    }
};

QTEST_MAIN(TestEditRows)
#include "tst_editrows.moc"
