#include "records/DealSettings.h"

#include "model/ConventionManager.h"
#include "platform/JsonReader.h"
#include "records/SessionHooks.h"

namespace qv {

DealSettingsPtr DealSettings::settingsWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto s = std::make_shared<DealSettings>();
    s->m_convention = SessionHooks::sessionConventions().getBidsProfile();
    s->m_selectedMode = r.text(QStringLiteral("mode")).value_or(s->m_selectedMode);
    s->m_selectedTrainingTheme = r.text(QStringLiteral("theme")).value_or(s->m_selectedTrainingTheme);
    if (const auto v = r.text(QStringLiteral("conventionValue")))
        s->m_convValue = v;
    if (const auto v = r.text(QStringLiteral("cardsConventionValue")))
        s->m_convValueCards = v;
    s->m_convention = r.int32(QStringLiteral("convention")).value_or(s->m_convention);
    s->m_conventionCards = r.int32(QStringLiteral("cardsConvention")).value_or(s->m_conventionCards);
    s->m_advancedSettings = r.object(QStringLiteral("advancedSettings"));
    return s;
}

} // namespace qv
