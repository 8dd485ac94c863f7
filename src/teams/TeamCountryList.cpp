/*
 * Turns country codes into two parallel lists, display names and codes, so that a box entry can be
 * mapped back to its code. The constructor fills both; codeForEntry then just reads them.
 */
#include "teams/TeamCountryList.h"

#include <QMap>

#include <algorithm>

namespace qv {

TeamCountryList::TeamCountryList(const QStringList& codes, const NameForCode& nameForCode) {
    QMap<QString, QString> codeForName;
    for (const QString& code : codes)
        if (const auto name = nameForCode ? nameForCode(code) : std::nullopt)
            codeForName.insert(*name, code);
    m_names = codeForName.keys();
    // keys() comes sorted case-sensitively, and the stable sort keeps that order for names
    // differing only in case.
    std::stable_sort(m_names.begin(), m_names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& name : std::as_const(m_names))
        m_codes << codeForName.value(name);
}

std::optional<QString> TeamCountryList::codeForEntry(int index) const {
    if (index < 1 || index > m_codes.size())
        return std::nullopt;
    return m_codes.at(index - 1);
}

} // namespace qv
