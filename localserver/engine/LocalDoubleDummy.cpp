#include "engine/LocalDoubleDummy.h"

#include <bit>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace qv::local {

// Each copy of the search makes its own.
namespace baseline {
std::unique_ptr<LocalDoubleDummy::Search> makeSearch(qint64 trump);
}
#if defined(__x86_64__)
namespace popcnt {
std::unique_ptr<LocalDoubleDummy::Search> makeSearch(qint64 trump);
}
namespace bmi1 {
std::unique_ptr<LocalDoubleDummy::Search> makeSearch(qint64 trump);
}
namespace bmi2 {
std::unique_ptr<LocalDoubleDummy::Search> makeSearch(qint64 trump);
}
#endif

namespace {

bool processorHasPopcnt() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

bool processorHasBmi1() {
#if defined(__x86_64__)
    if (!processorHasPopcnt() || !__builtin_cpu_supports("bmi"))
        return false;
    // LZCNT is told by the extended leaf, not every compiler's list of features.
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001, &a, &b, &c, &d) && (c & (1u << 5));
#else
    return false;
#endif
}

bool processorHasBmi2() {
#if defined(__x86_64__)
    return processorHasBmi1() && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

// Where BMI2 runs fast: AMD's processors before family 19h run PEXT and PDEP in microcode, slower
// than the tables the baseline copy looks them up in.
bool processorRunsBmi2Fast() {
#if defined(__x86_64__)
    if (!processorHasBmi2())
        return false;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return false;
    const bool amd = b == 0x68747541; // "Auth"
    __get_cpuid(1, &a, &b, &c, &d);
    const unsigned base = (a >> 8) & 15;
    const unsigned family = base + (base == 15 ? (a >> 20) & 255 : 0);
    return !amd || family >= 0x19;
#else
    return false;
#endif
}

// The copy asked for if the processor has its instructions, or the next below it that it has.
LocalDoubleDummy::Instructions runnable(LocalDoubleDummy::Instructions copy) {
    using Instructions = LocalDoubleDummy::Instructions;
    if (copy == Instructions::Bmi2 && !processorHasBmi2())
        copy = Instructions::Bmi1;
    if (copy == Instructions::Bmi1 && !processorHasBmi1())
        copy = Instructions::Popcnt;
    if (copy == Instructions::Popcnt && !processorHasPopcnt())
        copy = Instructions::Portable;
    return copy;
}

std::atomic<LocalDoubleDummy::Instructions>& chosenCopy() {
    static std::atomic<LocalDoubleDummy::Instructions> chosen{
        runnable(processorRunsBmi2Fast() ? LocalDoubleDummy::Instructions::Bmi2
                                         : LocalDoubleDummy::Instructions::Bmi1)};
    return chosen;
}

std::unique_ptr<LocalDoubleDummy::Search> searchFor(qint64 trump) {
#if defined(__x86_64__)
    const LocalDoubleDummy::Instructions copy = chosenCopy().load(std::memory_order_relaxed);
    if (copy == LocalDoubleDummy::Instructions::Bmi2)
        return bmi2::makeSearch(trump);
    if (copy == LocalDoubleDummy::Instructions::Bmi1)
        return bmi1::makeSearch(trump);
    if (copy == LocalDoubleDummy::Instructions::Popcnt)
        return popcnt::makeSearch(trump);
#endif
    return baseline::makeSearch(trump);
}

} // namespace

LocalDoubleDummy::LocalDoubleDummy(qint64 trump)
    : m_search(searchFor(trump)) {}

LocalDoubleDummy::LocalDoubleDummy(const std::array<quint64, 4>& hands, qint64 trump)
    : LocalDoubleDummy(trump) {
    m_start = hands;
}

LocalDoubleDummy::~LocalDoubleDummy() = default;

LocalDoubleDummy::Instructions LocalDoubleDummy::instructions() {
    return chosenCopy().load(std::memory_order_relaxed);
}

QString LocalDoubleDummy::nameOf(Instructions copy) {
    switch (copy) {
    case Instructions::Portable:
        return QStringLiteral("portable");
    case Instructions::Popcnt:
        return QStringLiteral("POPCNT");
    case Instructions::Bmi1:
        return QStringLiteral("BMI1");
    case Instructions::Bmi2:
        return QStringLiteral("BMI2");
    }
    return {};
}

LocalDoubleDummy::Instructions LocalDoubleDummy::setInstructions(Instructions copy) {
    const Instructions chosen = runnable(copy);
    chosenCopy().store(chosen, std::memory_order_relaxed);
    return chosen;
}

std::optional<qint64> LocalDoubleDummy::northSouthTricks(qint64 leader, qint64 hint, qint64& budget) {
    return northSouthTricks(m_start, leader, {}, hint, budget);
}

std::optional<std::array<qint64, 4>> LocalDoubleDummy::declarerTricks(qint64& budget) {
    std::array<qint64, 4> tricks{};
    const qint64 left = std::popcount(m_start[0]);
    qint64 hint = (left + 1) / 2;
    // East and West declaring first, then North and South: partners' results are mostly alike, and
    // each search starts from the one before. In this order the slowest deals search fewest
    // positions.
    for (qint64 declarer : {1, 3, 0, 2}) {
        const std::optional<qint64> northSouth = northSouthTricks(declarer + 1, hint, budget);
        if (!northSouth)
            return std::nullopt;
        tricks[size_t(declarer)] = declarer % 2 == 0 ? *northSouth : left - *northSouth;
        hint = *northSouth;
    }
    return tricks;
}

} // namespace qv::local
