/*
 * Pins down the rules of the account creation form: what the nickname field keeps while typing,
 * how the e-mail and password rows react, and when the form may be sent. The rules are called
 * directly with plain values, without any window or server. Live feedback and final validation
 * differ on purpose in the tables: blanks count towards the live nickname check but are trimmed
 * before validation, and an overlong password keeps its normal hint but blocks the form.
 */
#include "accounts/NewAccountRules.h"

#include <QtTest>

using namespace qv;

class TestNewAccountRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What stays in the nickname field, and whether it is long enough to be checked.
    void liveNickname_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("check");
        // Three characters remain after cleaning, one too few to be checked; the four of "  ab"
        // below are enough.
        QTest::newRow("disallowed removed") << "ab!c*"
                                            << "abc" << false;
        // The cut to 32 comes before the cleaning: 30 letters and "!!" remain, then the marks go
        // and 30 are left. Cleaning first would have let two of the b's in.
        QTest::newRow("paste cut then cleaned")
            << QString(30, u'a') + "!!!!bbbbbb" << QString(30, u'a') << true;
        QTest::newRow("blanks count untrimmed") << "  ab"
                                                << "  ab" << true;
        // The last two characters are an accented letter and a separate combining accent; both are
        // kept.
        QTest::newRow("allowed punctuation and marks") << "Jo-e_ #.\u00e9\u0301"
                                                       << "Jo-e_ #.\u00e9\u0301" << true;
        // The last character takes two UTF-16 units, making 33 in all. A cut at 32 would leave
        // half of it, so the whole character is dropped and 31 units stay.
        QTest::newRow("pair never split")
            << QString(31, u'a') + QString::fromUcs4(U"\U0001D400") << QString(31, u'a') << true;
    }
    void liveNickname() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, check);
        QCOMPARE(NewAccountRules::liveNickname(typed), kept);
        // Takes the cleaned text, not the typed one: "ab!c*" has five characters, but only the
        // three that are kept count.
        QCOMPARE(NewAccountRules::wantsCheck(kept), check);
    }

    void emailState_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("gap");
        // Blanks alone count as empty. An empty field gets the same gap as a valid address, so
        // only an invalid one moves the password row.
        QTest::newRow("empty") << "   " << int(NewAccountRules::EmailState::Empty) << -5;
        QTest::newRow("valid with blanks")
            << "  ann@mail.fr " << int(NewAccountRules::EmailState::Valid) << -5;
        QTest::newRow("invalid") << "ann@" << int(NewAccountRules::EmailState::Invalid) << 10;
    }
    void emailState() {
        QFETCH(QString, email);
        QFETCH(int, state);
        QFETCH(int, gap);
        const NewAccountRules::EmailState got = NewAccountRules::emailState(email);
        QCOMPARE(int(got), state);
        QCOMPARE(NewAccountRules::passwordRowGap(got), gap);
    }

    void passwordHint_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        // An empty field is not reported as wrong, although canValidate() needs at least four
        // characters.
        QTest::newRow("empty") << "" << true;
        // Five characters as typed, but only three once the blanks around them are trimmed.
        QTest::newRow("three") << " abc " << false;
        QTest::newRow("unclean") << "abcd!" << false;
        QTest::newRow("four") << "abcd" << true;
        // The hint has no upper limit; canValidate() is what refuses a password of more than 32.
        QTest::newRow("longer than 32 stays normal") << QString(40, u'x') << true;
    }
    void passwordHint() {
        QFETCH(QString, password);
        QFETCH(bool, valid);
        QCOMPARE(NewAccountRules::passwordHintValid(password), valid);
        QCOMPARE(NewAccountRules::passwordHintKey(password),
                 valid ? QStringLiteral("formatPassword") : QStringLiteral("InvalidPasswordFormat"));
    }

    void canValidate_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all good, trimmed") << true << " Anna "
                                           << " a@b.fr "
                                           << " abcd " << true;
        // The texts are all acceptable here, so the missing nickname check alone keeps the form
        // disabled.
        QTest::newRow("not checked") << false << "Anna"
                                     << "a@b.fr"
                                     << "abcd" << false;
        // The same text passes as four characters in the live check, but here it is trimmed to
        // two, which is too short.
        QTest::newRow("nickname of two after blanks") << true << "  ab"
                                                      << "a@b.fr"
                                                      << "abcd" << false;
        QTest::newRow("nickname 32") << true << QString(32, u'n') << "a@b.fr"
                                     << "abcd" << true;
        QTest::newRow("invalid e-mail") << true << "Anna"
                                        << "a@"
                                        << "abcd" << false;
        // 32 is the last accepted length and 33 the first refused one.
        QTest::newRow("password 32") << true << "Anna"
                                     << "a@b.fr" << QString(32, u'p') << true;
        QTest::newRow("password 33") << true << "Anna"
                                     << "a@b.fr" << QString(33, u'p') << false;
        QTest::newRow("password three") << true << "Anna"
                                        << "a@b.fr"
                                        << "abc" << false;
        // The hyphen is allowed in a nickname, as "Jo-e_" shows above, but not in a password.
        QTest::newRow("password unclean") << true << "Anna"
                                          << "a@b.fr"
                                          << "ab-cd" << false;
    }
    void canValidate() {
        QFETCH(bool, checked);
        QFETCH(QString, nickname);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        QCOMPARE(NewAccountRules::canValidate(checked, nickname, email, password), enabled);
    }
};

QTEST_GUILESS_MAIN(TestNewAccountRules)
#include "tst_newaccountrules.moc"
