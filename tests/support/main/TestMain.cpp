#include "TestEntry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qv::test {

namespace {

struct Entry {
    std::string name;
    TestRun run;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

} // namespace

TestEntry::TestEntry(const char* file, TestRun run) {
    std::string name = file;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.starts_with("tst_"))
        name.erase(0, 4);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    entries().push_back({std::move(name), run});
}

} // namespace qv::test

// A program of one test runs it as QtTest would. A program of several runs the one its first
// argument names, under the name the test's own program would have had (test_<folder>_<name>):
// the application's name, and so its settings and data folders, stay the test's own.
int main(int argc, char** argv) {
    auto& all = qv::test::entries();
    if (all.size() == 1)
        return all.front().run(argc, argv);
    if (argc >= 2) {
        for (const auto& entry : all) {
            if (entry.name != argv[1])
                continue;
            std::string program = std::string(argv[0]) + "_" + entry.name;
            std::vector<char*> args(argv + 1, argv + argc + 1);
            args.front() = program.data();
            return entry.run(argc - 1, args.data());
        }
    }
    std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:", argc > 0 ? argv[0] : "test");
    for (const auto& entry : all)
        std::fprintf(stderr, " %s", entry.name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}
