#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// One possible value of a convention; its index in the convention's list is the digit stored in
// selection strings.
class ConventionValue {
public:
    ConventionValue() = default;
    ConventionValue(std::optional<QString> name, std::optional<QString> desc)
        : m_name(std::move(name))
        , m_desc(std::move(desc)) {}

    const std::optional<QString>& name() const { return m_name; }
    const std::optional<QString>& desc() const { return m_desc; }

    QJsonObject toJson() const;

private:
    std::optional<QString> m_name;
    std::optional<QString> m_desc;
};

} // namespace qv
