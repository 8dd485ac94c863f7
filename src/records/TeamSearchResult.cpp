#include "records/TeamSearchResult.h"

#include "records/JsonRead.h"

namespace qv {

TeamSearchResultPtr TeamSearchResult::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamSearchResult>();
    r->m_offset = json::integer(dictionary.value("offset")).value_or(0);
    r->m_totalSize = json::integer(dictionary.value("totalSize")).value_or(0);
    return r;
}

} // namespace qv
