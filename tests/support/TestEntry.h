#pragma once

// Made part of every test program (tests/CMakeLists.txt), after Qt's test header: a test file's
// QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN registers its test instead of defining main, so
// that the tests of a folder can share one program; TestMain.cpp runs the test its program is
// asked for.
#include <QtTest/qtest.h>

namespace qv::test {

using TestRun = int (*)(int argc, char** argv);

// A test of the program, named by its file: tst_<name>.cpp.
struct TestEntry {
    TestEntry(const char* file, TestRun run);
};

} // namespace qv::test

// clang-format off
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...) \
    namespace qv_test_entry_##TestObject { \
    int run(int argc, char* argv[]) { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    } \
    const ::qv::test::TestEntry entry(__FILE__, &run); \
    }
// clang-format on
