#pragma once

#include <QString>

#include <optional>

namespace qv {

// The lesson course's own texts, held in code in the course languages rather than in the
// localisation tables.
class LinHelper {
public:
    LinHelper() = delete;

    // One-book courses: "FR", "EN" and "TR", compared exactly.
    static bool isNewInitiation(const std::optional<QString>& language);
    // The course title; "Introduktion" for a language outside the course's.
    static QString stringIntroduktion(const QString& language);
    // The course's subtitle in the game-mode chooser; English for a language outside the course's.
    static QString stringGameMode1(const QString& language);
};

} // namespace qv
