#pragma once

#include <QtGlobal>

namespace qv {

// A number attached to any view without subclassing it (see ViewUtils::viewDatas).
class ViewDatas {
public:
    explicit ViewDatas(qint64 id = 0)
        : m_id(id) {}

    qint64 ID() const { return m_id; }
    void setID(qint64 id) { m_id = id; }

private:
    qint64 m_id;
};

} // namespace qv
