/*
 * Checks how KernelSecretStore behaves once the kernel turns its key calls down. A seccomp filter
 * that cannot be taken back is put on the process first, then one store gets a write, a read and a
 * remove, whose callbacks fill local variables from the event loop. The filter must be in place
 * before the store makes its first request, and it stays for the life of the process, so tests
 * that need a working keyring belong in another program.
 */
#include "keyring/KernelSecretStore.h"

#include <QtTest>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>

using namespace qv;

namespace {

// Refuses the key calls as a container's sandbox does, for the rest of this process.
bool refuseKeyCalls() {
    // The jump counts skip that many instructions on a match: SYS_keyctl skips two and SYS_add_key
    // one, so both land on the EPERM return. Other system calls fall through to ALLOW. A line
    // added or moved here needs the counts worked out again.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_keyctl, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_add_key, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // The kernel takes a filter from an unprivileged process only after no_new_privs is set, so
    // this order matters.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace

// Where the kernel refuses its keyring, the store is one without a keyring: each request answers
// once and later, as a failure, and a warning says why without the secret.
class TestKernelRefused : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRequestFails() {
        if (!refuseKeyCalls())
            QSKIP("no seccomp filter can be set here");
        QStringList warnings;
        KernelSecretStore store(QStringLiteral("org.quavindel.tests"), QStringLiteral("/tests/refused"),
                                [&](const QString& message) { warnings << message; });
        int answers = 0;
        // Each result starts as the opposite of what is expected, so a callback that leaves it
        // untouched fails the checks below.
        bool written = true;
        bool removed = true;
        std::optional<QString> read = QStringLiteral("unset");
        store.write(QStringLiteral("k"), QStringLiteral("the-secret"), [&](bool ok) {
            written = ok;
            ++answers;
        });
        store.read(QStringLiteral("k"), [&](const std::optional<QString>& value) {
            read = value;
            ++answers;
        });
        store.remove(QStringLiteral("k"), [&](bool ok) {
            removed = ok;
            ++answers;
        });
        QCOMPARE(answers, 0);
        QTRY_COMPARE(answers, 3);
        // One more round of events gives a second answer to the same request the chance to show up
        // as a fourth.
        QCoreApplication::processEvents();
        QCOMPARE(answers, 3);
        QVERIFY(!written);
        QVERIFY(!removed);
        QCOMPARE(read, std::nullopt);
        QCOMPARE(warnings.size(), 3);
        for (const QString& warning : std::as_const(warnings)) {
            QVERIFY2(warning.contains(qt_error_string(EPERM)), qPrintable(warning));
            QVERIFY(!warning.contains(QLatin1String("the-secret")));
        }
    }
};

QTEST_GUILESS_MAIN(TestKernelRefused)
#include "tst_kernelrefused.moc"
